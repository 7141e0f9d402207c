// Workbooks and OpenDocument spreadsheets, zipped from XML the tests write, read as statobjects.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/progress.h"
#include "core/io/packagefiles.h"
#include "core/model/statsobject.h"
#include "tests/core/errortext.h"
#include "tests/core/packagewriters.h"
#include "tests/support/hostilefiles.h"
#include "tests/support/near.h"
#include "tests/support/tempdir.h"

namespace statorium {
namespace {

using test::errorText;
using test::TempDir;

void expectColumn(const TDataColumn& column, const std::string& name,
                  const std::vector<long double>& values, const std::vector<int32_t>& missing) {
  SCOPED_TRACE(name);
  EXPECT_EQ(column.name, name);
  ASSERT_EQ(column.values.size(), values.size());
  for (size_t i = 0; i < values.size(); ++i)
    EXPECT_NEAR_REL(column.values[i], values[i], 1e-12L) << "value " << i;
  EXPECT_EQ(column.missingRows, missing);
}

// A header of a shared, an inline and a formula string; numbers, a formula's cached value,
// booleans, a date typed as a number and as a date, an error, styled empty cells, a blank row.
const char* const kWorkbookRows =
    "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
    "<c r=\"B1\" t=\"inlineStr\"><is><r><t>wei</t></r><r><t>ght</t></r></is></c>"
    "<c r=\"C1\" t=\"s\"><v>1</v></c><c r=\"D1\" t=\"str\"><f>\"flag\"</f><v>flag</v></c>"
    "<c r=\"E1\" t=\"s\"><v>2</v></c></row>"
    "<row r=\"2\"><c r=\"A2\"><v>170.5</v></c><c r=\"B2\"><f>35*2</f><v>70</v></c>"
    "<c r=\"C2\" t=\"s\"><v>3</v></c><c r=\"D2\" t=\"b\"><v>1</v></c>"
    "<c r=\"E2\" s=\"1\"><v>45000</v></c></row>"
    "<row r=\"3\"><c r=\"A3\"><v>1.82E2</v></c><c r=\"B3\" s=\"2\"/>"
    "<c r=\"C3\" t=\"s\"><v>4</v></c><c r=\"D3\" t=\"b\"><v>0</v></c>"
    "<c r=\"E3\" t=\"d\"><v>2023-03-15T12:00:00</v></c></row>"
    "<row r=\"4\" spans=\"1:5\"><c r=\"B4\" s=\"2\"/></row>"
    "<row r=\"6\"><c r=\"A6\" t=\"e\"><v>#N/A</v></c><c r=\"B6\"><v>58.25</v></c>"
    "<c r=\"C6\" t=\"str\"><v>Tromso</v></c><c r=\"D6\" t=\"b\"><v>1</v></c></row>";

TEST(SpreadsheetFiles, AWorkbookGivesItsColumnsOfNumbers) {
  TempDir dir;
  const std::string path = dir.file("people.xlsx");
  test::writeZip(path,
                 test::workbookParts({kWorkbookRows}, {"height", "city", "day", "Oslo", "Bergen"}));
  const TDataTable table = readSpreadsheetFile(path);
  EXPECT_EQ(table.rows, 3);
  ASSERT_EQ(table.columns.size(), 4u);
  expectColumn(table.columns[0], "height", {170.5, 182}, {2});
  expectColumn(table.columns[1], "weight", {70, 58.25}, {1});
  expectColumn(table.columns[2], "flag", {1, 0, 1}, {});
  expectColumn(table.columns[3], "day", {45000, 45000.5}, {2});
  EXPECT_EQ(table.notes, ReadNotes{"Column C (\"city\") of \"" + path +
                                   "\" holds no numbers and was left out."});
}

TEST(SpreadsheetFiles, AnOpenDocumentSpreadsheetGivesItsColumnsOfNumbers) {
  // Repeated cells and rows, a covered cell, a percentage, a boolean, a date and a time, text
  // in spans, and the thousands of empty rows a spreadsheet program writes at the end.
  const std::string rows =
      "<table:table-column table:number-columns-repeated=\"4\"/>"
      "<table:table-header-rows><table:table-row>"
      "<table:table-cell office:value-type=\"string\"><text:p>ti<text:span>me</text:span></text:p>"
      "</table:table-cell>"
      "<table:table-cell office:value-type=\"string\"><text:p>share</text:p></table:table-cell>"
      "<table:table-cell office:value-type=\"string\"><text:p>ok</text:p></table:table-cell>"
      "<table:table-cell office:value-type=\"string\"><text:p>when</text:p></table:table-cell>"
      "</table:table-row></table:table-header-rows>"
      "<table:table-row table:number-rows-repeated=\"2\">"
      "<table:table-cell office:value-type=\"time\" office:time-value=\"PT06H00M00S\"/>"
      "<table:table-cell office:value-type=\"percentage\" office:value=\"0.25\"/>"
      "<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"true\"/>"
      "<table:table-cell office:value-type=\"date\" office:date-value=\"2023-03-15\"/>"
      "</table:table-row>"
      "<table:table-row><table:table-cell table:number-columns-repeated=\"2\"/>"
      "<table:covered-table-cell office:value-type=\"float\" office:value=\"7\" "
      "table:number-columns-repeated=\"2\"/>"
      "<table:table-cell table:number-columns-repeated=\"16380\"/></table:table-row>"
      "<table:table-row table:number-rows-repeated=\"1048572\">"
      "<table:table-cell table:number-columns-repeated=\"16384\"/></table:table-row>";
  TempDir dir;
  const std::string path = dir.file("times.ods");
  test::writeZip(path, test::odsParts({rows, "<table:table-row/>"}));
  const TDataTable table = readSpreadsheetFile(path);
  EXPECT_EQ(table.rows, 3);
  ASSERT_EQ(table.columns.size(), 4u);
  expectColumn(table.columns[0], "time", {0.25, 0.25}, {2});
  expectColumn(table.columns[1], "share", {0.25, 0.25}, {2});
  expectColumn(table.columns[2], "ok", {1, 1, 7}, {});
  expectColumn(table.columns[3], "when", {45000, 45000, 7}, {});
  EXPECT_EQ(table.notes, ReadNotes{"Read the first of 2 sheets of \"" + path + "\" (\"Table1\")."});
}

TEST(SpreadsheetFiles, ASheetWithoutHeaderHasUnnamedColumnsAndEveryPathReadsIt) {
  TempDir dir;
  const std::string path = dir.file("plain.XLSX");
  test::writeZip(path, test::workbookParts({"<row><c><v>1</v></c><c><v>2</v></c></row>"
                                            "<row><c><v>3</v></c><c><v>4</v></c></row>",
                                            "<row><c><v>9</v></c></row>"}));
  TStatsObject obj;
  obj.readObject(path);
  ASSERT_EQ(obj.propCount(), 2);
  EXPECT_EQ(obj.propName(0), "");
  EXPECT_EQ(obj.Prop(1).data(), (std::vector<long double>{2, 4}));
  EXPECT_EQ(obj.notes, ReadNotes{"Read the first of 2 sheets of \"" + path + "\" (\"Sheet1\")."});
  TValues first;
  first.LoadFromFile(path);
  EXPECT_EQ(first.data(), (std::vector<long double>{1, 3}));
}

// A workbook and an OpenDocument spreadsheet of two sheets, one number in the first and a named
// column of two in the second: the second is read when named by its index or when the chooser
// installed around the reading answers it, with no note about the choice; a chooser's cancel
// cancels the reading and keeps nothing; a sheet the file does not have is an error. A file of
// one sheet asks nothing.
TEST(SpreadsheetFiles, TheSheetNamedOrChosenIsRead) {
  const auto odsNumber = [](const char* v) {
    return std::string(
               "<table:table-row><table:table-cell office:value-type=\"float\" "
               "office:value=\"") +
           v + "\"/></table:table-row>";
  };
  struct Format {
    const char* file;
    std::vector<std::pair<std::string, std::string>> parts;
    std::vector<std::string> names;
    std::vector<std::pair<std::string, std::string>> oneSheet;
  };
  const Format formats[] = {
      {"two.xlsx",
       test::workbookParts({"<row><c><v>1</v></c></row>",
                            "<row><c t=\"s\"><v>0</v></c></row><row><c><v>5</v></c></row>"
                            "<row><c><v>6</v></c></row>"},
                           {"x"}),
       {"Sheet1", "Sheet2"},
       test::workbookParts({"<row><c><v>1</v></c></row>"})},
      {"two.ods",
       test::odsParts({odsNumber("1"),
                       "<table:table-row><table:table-cell "
                       "office:value-type=\"string\"><text:p>x</text:p>"
                       "</table:table-cell></table:table-row>" +
                           odsNumber("5") + odsNumber("6")}),
       {"Table1", "Table2"},
       test::odsParts({odsNumber("1")})},
  };
  TempDir dir;
  for (const Format& f : formats) {
    SCOPED_TRACE(f.file);
    const std::string path = dir.file(f.file);
    test::writeZip(path, f.parts);
    EXPECT_EQ(spreadsheetSheetNames(path), f.names);
    const auto expectSecond = [&](const TDataTable& table) {
      ASSERT_EQ(table.columns.size(), 1u);
      expectColumn(table.columns[0], "x", {5, 6}, {});
      EXPECT_EQ(table.notes, ReadNotes{});
    };
    expectSecond(readSpreadsheetSheet(path, 1));
    EXPECT_EQ(errorText([&] { readSpreadsheetSheet(path, 2); }),
              "Cannot read \"" + path + "\": it has only 2 sheets, no sheet 3.");

    std::vector<std::string> asked;
    std::optional<size_t> answer = 1;
    {
      const ScopedSheetChooser chooser([&](const std::string& fileName, const SheetList& sheets) {
        asked.push_back(fileName);
        EXPECT_EQ(sheets.names, f.names);
        return answer;
      });
      expectSecond(readTableFile(path));
      answer = std::nullopt;
      TStatsObject obj;
      EXPECT_THROW(obj.readObject(path), Cancelled);
      EXPECT_EQ(obj.propCount(), 0);
      answer = 7;
      EXPECT_EQ(errorText([&] { readTableFile(path); }),
                "Cannot read \"" + path + "\": it has only 2 sheets, no sheet 8.");
      // A file of one sheet asks nothing.
      const std::string one = dir.file(std::string("one") + f.file);
      test::writeZip(one, f.oneSheet);
      EXPECT_EQ(readTableFile(one).columns.size(), 1u);
    }
    EXPECT_EQ(asked, std::vector<std::string>(3, path));
    // Without a chooser the first sheet is read, and the note says so.
    const TDataTable first = readTableFile(path);
    EXPECT_EQ(first.notes, ReadNotes{"Read the first of 2 sheets of \"" + path + "\" (\"" +
                                     f.names[0] + "\")."});
  }
}

// A spreadsheet program keeps the part of a sheet when the sheet is moved or another deleted:
// here "Summary" was moved before "Raw", so the workbook's first sheet is the part sheet2.xml
// and its second sheet1.xml, as the relations say. Every way of reading takes the sheet the
// workbook's order names, never the part of the same number.
TEST(SpreadsheetFiles, EachSheetIsThePartItsRelationNames) {
  auto parts = test::workbookParts({"<row><c t=\"s\"><v>0</v></c></row>"
                                    "<row><c><v>1.5</v></c></row><row><c><v>2.5</v></c></row>",
                                    "<row><c t=\"s\"><v>1</v></c></row><row><c><v>4</v></c></row>"},
                                   {"raw", "total"});
  for (auto& [name, bytes] : parts)
    if (name == "xl/workbook.xml")
      bytes =
          "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
          "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
          "<sheets><sheet name=\"Summary\" sheetId=\"2\" r:id=\"rId2\"/>"
          "<sheet name=\"Raw\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
  TempDir dir;
  const std::string path = dir.file("moved.xlsx");
  test::writeZip(path, parts);
  EXPECT_EQ(spreadsheetSheetNames(path), (std::vector<std::string>{"Summary", "Raw"}));

  const TDataTable first = readSpreadsheetFile(path);
  ASSERT_EQ(first.columns.size(), 1u);
  expectColumn(first.columns[0], "total", {4}, {});
  EXPECT_EQ(first.notes,
            ReadNotes{"Read the first of 2 sheets of \"" + path + "\" (\"Summary\")."});
  const TDataTable summary = readSpreadsheetSheet(path, 0);
  ASSERT_EQ(summary.columns.size(), 1u);
  expectColumn(summary.columns[0], "total", {4}, {});
  const TDataTable raw = readSpreadsheetSheet(path, 1);
  ASSERT_EQ(raw.columns.size(), 1u);
  expectColumn(raw.columns[0], "raw", {1.5L, 2.5L}, {});
  EXPECT_EQ(raw.notes, ReadNotes{});
}

TEST(SpreadsheetFiles, DamagedOrHostileFilesFailNamingTheFile) {
  TempDir dir;
  using Parts = std::vector<std::pair<std::string, std::string>>;
  const Parts good = test::workbookParts({"<row><c><v>1</v></c></row>"});
  const auto without = [&](const std::string& name) {
    Parts parts;
    for (const auto& p : good)
      if (p.first != name) parts.push_back(p);
    return parts;
  };
  const auto replaced = [&](const std::string& name, const std::string& bytes) {
    Parts parts = without(name);
    parts.emplace_back(name, bytes);
    return parts;
  };
  const std::string sheet = "xl/worksheets/sheet1.xml";
  const std::string main = "<worksheet><sheetData>";
  // A sheet that expands to 2 MB of blanks, beyond the bound of 1 MB the reading is given.
  const std::string bomb = main + std::string(2 << 20, ' ') + "</sheetData></worksheet>";
  struct Case {
    const char* name;
    Parts parts;
    std::string error;  // after "Cannot read "FILE": "
  };
  const Case cases[] = {
      {"no workbook.xlsx", without("xl/workbook.xml"), "it has no part \"xl/workbook.xml\"."},
      {"broken.xlsx", replaced(sheet, main + "<row><c><v>1</v></sheetData>"),
       "its part \"xl/worksheets/sheet1.xml\" is damaged (Start-end tags mismatch)."},
      {"no string.xlsx",
       replaced(sheet, main + "<row><c t=\"s\"><v>5</v></c></row>" + "</sheetData></worksheet>"),
       "its sheet is damaged (a shared string that is none)."},
      {"backwards.xlsx",
       replaced(sheet,
                main + "<row r=\"2\"><c><v>1</v></c></row><row r=\"1\"/></sheetData></worksheet>"),
       "its sheet is damaged (row 1)."},
      {"bomb.xlsx", replaced(sheet, bomb),
       "its part \"xl/worksheets/sheet1.xml\" expands beyond 1 MB."},
      {"no content.ods",
       {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}},
       "it has no part \"content.xml\"."},
      {"locked.ods",
       {{"META-INF/manifest.xml", "<manifest><manifest:encryption-data/></manifest>"},
        {"content.xml", "x"}},
       "it is protected by a password."},
      {"many sheets.xlsx", test::workbookParts({"", "", ""}), "it has more than 2 sheets."},
      {"many sheets.ods", test::odsParts({"", "", ""}), "it has more than 2 sheets."},
  };
  SheetLimits limits;
  limits.partBytes = 1 << 20;
  limits.sheets = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(c.name);
    test::writeZip(path, c.parts);
    EXPECT_EQ(errorText([&] { readSpreadsheetFile(path, {}, limits); }),
              "Cannot read \"" + path + "\": " + c.error);
  }
  // Bytes that are no archive, and an archive cut short.
  test::writeZip(dir.file("good.xlsx"), good);
  const std::string bytes = TempDir::read(dir.file("good.xlsx"));
  for (const std::string& damaged :
       {std::string("height\n1\n"), bytes.substr(0, bytes.size() / 2)}) {
    const std::string path = dir.write("damaged.xlsx", damaged);
    TStatsObject obj;
    EXPECT_EQ(errorText([&] { obj.readObject(path); }),
              "Cannot read \"" + path +
                  "\": it is no spreadsheet archive (damaged, or protected by a password).");
    EXPECT_EQ(obj.propCount(), 0);
  }
}

std::string repeated(const std::string& text, size_t times) {
  std::string out;
  out.reserve(text.size() * times);
  for (size_t i = 0; i < times; ++i) out += text;
  return out;
}

// Elements nested by the ten thousand, as no spreadsheet program writes them, in the shared
// strings of a workbook, in a cell's inline string and as groups of rows of an OpenDocument
// spreadsheet: each is a damaged part, not a reading that recurses until the stack runs out.
// Groups nested a hundred deep, as outlines may be, are still read, and so is a workbook part
// of a million nested elements.
TEST(SpreadsheetFiles, ElementsNestedTooDeepAreADamagedPart) {
  const auto nested = [](const std::string& open, const std::string& close, size_t depth,
                         const std::string& inside) {
    return repeated(open, depth) + inside + repeated(close, depth);
  };
  const std::string number = "<table:table-cell office:value-type=\"float\" office:value=\"4\"/>";
  const std::string row = "<table:table-row>" + number + "</table:table-row>";
  using Parts = std::vector<std::pair<std::string, std::string>>;
  Parts deepString = test::workbookParts({"<row><c t=\"s\"><v>0</v></c></row>"}, {"x"});
  for (auto& [name, bytes] : deepString)
    if (name == "xl/sharedStrings.xml")
      bytes.replace(bytes.find("x</t>"), 1, nested("<a>", "</a>", 50000, "x"));
  // The workbook's part is read whole, as a tree, but walked without recursion.
  Parts deepWorkbook = test::workbookParts({"<row><c><v>4</v></c></row>"});
  for (auto& [name, bytes] : deepWorkbook)
    if (name == "xl/workbook.xml")
      bytes.insert(bytes.find("<sheets>"), nested("<a>", "</a>", 1000000, ""));
  struct Case {
    const char* name;
    Parts parts;
    std::string error;  // after "Cannot read "FILE": ", or "" for a table of one number, 4
  };
  const Case cases[] = {
      {"deep string.xlsx", deepString,
       "its part \"xl/sharedStrings.xml\" is damaged (elements nested deeper than 256)."},
      {"deep inline.xlsx",
       test::workbookParts({"<row><c><v>4</v></c><c t=\"inlineStr\"><is>" +
                            nested("<r>", "</r>", 50000, "") + "</is></c></row>"}),
       "its part \"xl/worksheets/sheet1.xml\" is damaged (elements nested deeper than 256)."},
      {"deep groups.ods",
       test::odsParts({nested("<table:table-row-group>", "</table:table-row-group>", 80000, row)}),
       "its part \"content.xml\" is damaged (elements nested deeper than 256)."},
      {"outline.ods",
       test::odsParts({nested("<table:table-row-group>", "</table:table-row-group>", 100, row)}),
       ""},
      {"deep workbook.xlsx", deepWorkbook, ""},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(c.name);
    test::writeZip(path, c.parts);
    if (c.error.empty()) {
      const TDataTable table = readSpreadsheetFile(path);
      ASSERT_EQ(table.columns.size(), 1u);
      expectColumn(table.columns[0], "", {4}, {});
      continue;
    }
    TStatsObject obj;
    EXPECT_EQ(errorText([&] { obj.readObject(path); }), "Cannot read \"" + path + "\": " + c.error);
    EXPECT_EQ(obj.propCount(), 0);
  }
}

// The parser holds a tag or a comment whole until it ends: one of more than 16 MB, which no
// spreadsheet program writes, makes a damaged part rather than a buffer as long as the part.
// Declared entities, which serve only to expand a few bytes into gigabytes, make one too.
TEST(SpreadsheetFiles, ATagTooLongOrADeclaredEntityIsADamagedPart) {
  const std::string huge(17 << 20, 'c');
  const std::string tooLong = "a tag longer than 16 MB";
  TempDir dir;
  using Parts = std::vector<std::pair<std::string, std::string>>;
  Parts entities = test::workbookParts({"<row><c t=\"s\"><v>0</v></c></row>"}, {"&b;"});
  for (auto& [name, bytes] : entities)
    if (name == "xl/sharedStrings.xml")
      bytes.insert(bytes.find("<sst"),
                   "<!DOCTYPE sst [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>");
  const struct {
    const char* name;
    Parts parts;
    std::string error;  // after "Cannot read "FILE": its part "
  } cases[] = {
      {"comment.ods", test::odsParts({"<!--" + huge + "-->"}),
       "content.xml\" is damaged (" + tooLong},
      {"attribute.ods", test::odsParts({"<table:table-row table:style-name=\"" + huge + "\"/>"}),
       "content.xml\" is damaged (" + tooLong},
      {"entities.xlsx", entities, "xl/sharedStrings.xml\" is damaged (it declares entities"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(c.name);
    test::writeZip(path, c.parts);
    EXPECT_EQ(errorText([&] { readSpreadsheetFile(path); }),
              "Cannot read \"" + path + "\": its part \"" + c.error + ").");
  }
}

// Lowers the limit of the process's address space to `headroom` bytes beyond what it maps now,
// while it lives: an allocation beyond fails as on a machine out of memory.
class AddressSpaceLimit {
 public:
  explicit AddressSpaceLimit(rlim_t headroom) {
    ::getrlimit(RLIMIT_AS, &m_saved);
    unsigned long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
      std::fclose(statm);
    }
    rlimit lower = m_saved;
    lower.rlim_cur =
        static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + headroom;
    if (pages > 0 && lower.rlim_cur < m_saved.rlim_cur) ::setrlimit(RLIMIT_AS, &lower);
  }
  ~AddressSpaceLimit() { ::setrlimit(RLIMIT_AS, &m_saved); }
  AddressSpaceLimit(const AddressSpaceLimit&) = delete;
  AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

 private:
  rlimit m_saved;
};

// A part of 8 MB of empty elements in the few kilobytes of an archive, in the content of an
// OpenDocument spreadsheet, in a workbook's shared strings (1.6 million strings without text)
// and among a sheet's rows: the elements keep nothing, so each file reads to its one number
// within 64 MB more than the process had, where a tree of the elements takes some 130 MB.
TEST(SpreadsheetFiles, AFloodOfElementsIsReadInBoundedMemory) {
  if (test::underSanitizer()) GTEST_SKIP() << "the sanitizers reserve the address space";
  constexpr size_t kElements = 2 << 20;
  const std::string flood = repeated("<a/>", kElements);
  const std::string number = "<table:table-cell office:value-type=\"float\" office:value=\"4\"/>";
  using Parts = std::vector<std::pair<std::string, std::string>>;
  Parts strings =
      test::workbookParts({"<row><c><v>4</v></c><c t=\"s\"><v>1</v></c></row>"}, {"x", "y"});
  for (auto& [name, bytes] : strings)
    if (name == "xl/sharedStrings.xml")
      bytes.insert(bytes.find("<si>"), repeated("<si/>", kElements * 4 / 5));
  const std::pair<const char*, Parts> cases[] = {
      {"flood.ods", test::odsParts({"<table:table-row>" + number + "</table:table-row>" + flood})},
      {"strings.xlsx", strings},
      {"rows.xlsx", test::workbookParts({"<row><c><v>4</v></c></row>" + flood})},
  };
  TempDir dir;
  for (const auto& [name, parts] : cases) {
    SCOPED_TRACE(name);
    const std::string path = dir.file(name);
    test::writeZip(path, parts);
    std::optional<TDataTable> table;
    {
      const AddressSpaceLimit limit(64 << 20);
      try {
        table = readSpreadsheetFile(path);
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
      }
    }
    ASSERT_TRUE(table);
    ASSERT_EQ(table->columns.size(), 1u);
    expectColumn(table->columns[0], "", {4}, {});
  }
}

// The first row of a workbook with something in it names the columns, whichever row it is and
// wherever its strings are among the shared ones, here after one of a megabyte; shared strings
// without text, in it and below, are empty cells, and those with text below it are missing ones.
TEST(SpreadsheetFiles, TheHeaderTakesItsSharedStringsFromTheFirstRowWithText) {
  const std::string rows =
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
      "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>4</v></c><c r=\"B2\" t=\"s\"><v>2</v></c>"
      "<c r=\"C2\" t=\"s\"><v>0</v></c><c r=\"D2\" t=\"s\"><v>3</v></c></row>"
      "<row r=\"3\"><c r=\"A3\"><v>1</v></c><c r=\"B3\" t=\"s\"><v>1</v></c>"
      "<c r=\"C3\" t=\"s\"><v>0</v></c><c r=\"D3\"><v>5</v></c></row>"
      "<row r=\"4\"><c r=\"A4\"><v>2</v></c><c r=\"B4\"><v>3</v></c><c r=\"D4\"><v>6</v></c></row>";
  TempDir dir;
  const std::string path = dir.file("late header.xlsx");
  test::writeZip(
      path, test::workbookParts({rows}, {"", std::string(1 << 20, 'w'), "mass", "size", "time"}));
  const TDataTable table = readSpreadsheetFile(path);
  EXPECT_EQ(table.rows, 2);
  ASSERT_EQ(table.columns.size(), 3u);
  expectColumn(table.columns[0], "time", {1, 2}, {});
  expectColumn(table.columns[1], "mass", {3}, {0});
  expectColumn(table.columns[2], "size", {5, 6}, {});
}

TEST(SpreadsheetFiles, ASheetWithoutNumbersOrTooManyCellsIsRefused) {
  TempDir dir;
  const std::string words = dir.file("words.xlsx");
  test::writeZip(words,
                 test::workbookParts({"<row><c t=\"inlineStr\"><is><t>a</t></is></c></row>"
                                      "<row><c t=\"inlineStr\"><is><t>b</t></is></c></row>"}));
  EXPECT_EQ(errorText([&] { readSpreadsheetFile(words); }),
            "The file \"" + words +
                "\" holds no numbers in its sheet \"Sheet1\": put the numbers in that sheet, one "
                "column each.");
  // Of several sheets, the one without numbers is named, whichever format holds it.
  const std::string two = dir.file("two.xlsx");
  test::writeZip(two, test::workbookParts({"<row><c><v>1</v></c></row>",
                                           "<row><c t=\"inlineStr\"><is><t>a</t></is></c></row>"}));
  const std::string twoOds = dir.file("two.ods");
  test::writeZip(twoOds, test::odsParts({"<table:table-row><table:table-cell office:value-type="
                                         "\"float\" office:value=\"1\"/></table:table-row>",
                                         ""}));
  const struct {
    std::string path, sheet;
  } cases[] = {{two, "Sheet2"}, {twoOds, "Table2"}};
  for (const auto& c : cases)
    EXPECT_EQ(errorText([&] { readSpreadsheetSheet(c.path, 1); }),
              "The file \"" + c.path + "\" holds no numbers in its sheet \"" + c.sheet +
                  "\": open it again and choose one of its 2 sheets that holds numbers.");
  // A number in the first column, then a hundred rows with one in column 16001: a million cells.
  const std::string sparse = dir.file("sparse.ods");
  const std::string number = "<table:table-cell office:value-type=\"float\" office:value=\"1\"/>";
  test::writeZip(sparse, test::odsParts({"<table:table-row>" + number +
                                         "</table:table-row><table:table-row "
                                         "table:number-rows-repeated=\"100\"><table:table-cell "
                                         "table:number-columns-repeated=\"16000\"/>" +
                                         number + "</table:table-row>"}));
  SheetLimits limits;
  limits.cells = 1 << 20;
  EXPECT_EQ(errorText([&] { readSpreadsheetFile(sparse, {}, limits); }),
            "Cannot read \"" + sparse + "\": its sheet has more than 1048576 cells.");
}

// The workbooks that programs wrote for the tests (tests/data/exports/sheets/make.sh).
std::string exported(const std::string& name) {
  return std::string(STATORIUM_SOURCE_DIR) + "/tests/data/exports/sheets/" + name;
}

// A workbook of the 1904 date system, as openpyxl and LibreOffice save one (and LibreOffice's
// spreadsheet of it): its dates read as the same day numbers as in any other workbook, 45000 for
// 15 March 2023; its times and plain numbers, 1462 among them, as they are.
TEST(SpreadsheetFiles, A1904WorkbookGivesTheDayNumbersOfEveryOther) {
  for (const char* file :
       {"mac1904-openpyxl.xlsx", "mac1904-libreoffice.xlsx", "mac1904-libreoffice.ods"}) {
    SCOPED_TRACE(file);
    const TDataTable table = readSpreadsheetFile(exported(file));
    ASSERT_EQ(table.columns.size(), 3u);
    expectColumn(table.columns[0], "day", {45000, 45000.5L, 1463}, {});
    expectColumn(table.columns[1], "clock", {0.5L, 0.25L, 0.75L}, {});
    expectColumn(table.columns[2], "count", {12.5L, 3, 1462}, {});
  }
}

// Which formats show dates in a 1904 workbook, by its styles: built-in and custom date formats
// move a cell's number, times, durations, numbers and text in quotes do not; nor does any
// format in a workbook of the 1900 system.
TEST(SpreadsheetFiles, Only1904DateFormatsMoveTheirCells) {
  const struct {
    const char* format;  // custom format code, or "" for the built-in format of `id`
    int id;
    bool date;
  } formats[] = {
      {"", 14, true},
      {"", 22, true},
      {"", 20, false},
      {"", 2, false},
      {"yyyy\\-mm\\-dd", 164, true},
      {"[$-409]d\\-mmm\\-yy;@", 165, true},
      {"mmmm", 166, true},
      {"h:mm:ss", 167, false},
      {"[h]:mm", 168, false},
      {"0.00\" days\"", 169, false},
      {"General", 172, false},
      {"[mm]", 173, false},
      {"[Red]0.0;[Blue]-0.0", 170, false},
      {"mm:ss.0", 171, false},
  };
  std::string numFmts, xfs, row;
  for (size_t i = 0; i < std::size(formats); ++i) {
    const auto& f = formats[i];
    if (*f.format) {
      std::string code;
      for (const char* c = f.format; *c; ++c)
        code += *c == '"' ? std::string("&quot;") : std::string(1, *c);
      numFmts += "<numFmt numFmtId=\"" + std::to_string(f.id) + "\" formatCode=\"" + code + "\"/>";
    }
    xfs += "<xf numFmtId=\"" + std::to_string(f.id) + "\"/>";
    row += "<c s=\"" + std::to_string(i) + "\"><v>43538</v></c>";
  }
  for (const bool mac : {true, false}) {
    SCOPED_TRACE(mac);
    auto parts = test::workbookParts({"<row>" + row + "</row>"});
    for (auto& [name, bytes] : parts)
      if (name == "xl/workbook.xml" && mac)
        bytes.replace(bytes.find("<sheets>"), 0, "<workbookPr date1904=\"true\"/>");
    parts.emplace_back("xl/styles.xml",
                       "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/"
                       "main\"><numFmts>" +
                           numFmts + "</numFmts><cellXfs>" + xfs + "</cellXfs></styleSheet>");
    TempDir dir;
    const std::string path = dir.file("mac.xlsx");
    test::writeZip(path, parts);
    const TDataTable table = readSpreadsheetFile(path);
    ASSERT_EQ(table.columns.size(), std::size(formats));
    for (size_t i = 0; i < std::size(formats); ++i) {
      SCOPED_TRACE(formats[i].id);
      EXPECT_EQ(table.columns[i].values,
                (std::vector<long double>{mac && formats[i].date ? 45000.0L : 43538.0L}));
    }
  }
}

// A workbook whose first sheet is hidden and whose second is the one it opens on, as openpyxl
// and Gnumeric save one and LibreOffice keeps it: the second is read, and the note says which;
// the chooser is told which sheets are hidden and which one the workbook opens on.
TEST(SpreadsheetFiles, TheSheetReadIsTheOneTheWorkbookOpensOn) {
  const struct {
    const char* file;
    std::vector<bool> hidden;
  } files[] = {
      {"hidden-openpyxl.xlsx", {true, false, false}},
      {"hidden-gnumeric.ods", {true, false, false}},
      {"hidden-libreoffice.ods", {true, false, false}},
      // Gnumeric's workbook keeps only which sheet is active.
      {"hidden-gnumeric.xlsx", {false, false, false}},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    const std::string path = exported(f.file);
    const TDataTable table = readSpreadsheetFile(path);
    ASSERT_EQ(table.columns.size(), 1u);
    expectColumn(table.columns[0], "height", {170.5L, 182.25L, 165, 158.75L, 190, 176.5L}, {});
    EXPECT_EQ(table.notes, ReadNotes{"Read sheet 2 of 3 sheets of \"" + path +
                                     "\" (\"shown\"), the one it opens on."});
    const SheetList sheets = spreadsheetSheets(path);
    EXPECT_EQ(sheets.names, (std::vector<std::string>{"raw", "shown", "notes"}));
    EXPECT_EQ(sheets.hidden, f.hidden);
    EXPECT_EQ(sheets.shown, 1u);
    std::optional<SheetList> told;
    {
      const ScopedSheetChooser chooser([&](const std::string&, const SheetList& list) {
        told = list;
        return std::optional<size_t>(0);
      });
      const TDataTable raw = readSpreadsheetFile(path);
      ASSERT_EQ(raw.columns.size(), 1u);
      expectColumn(raw.columns[0], "weight", {1, 2, 3, 4, 5}, {});
    }
    ASSERT_TRUE(told);
    EXPECT_EQ(told->hidden, f.hidden);
    EXPECT_EQ(told->shown, 1u);
  }
}

// The sheet a workbook opens on, by what it says: its active sheet when visible, else its first
// visible one; a workbook that names no active sheet opens on its first visible one.
TEST(SpreadsheetFiles, AHiddenOrUnnamedActiveSheetGivesTheFirstVisibleOne) {
  const struct {
    std::string states;  // per sheet: 'v' visible, 'h' hidden, 'V' very hidden
    std::string active;  // activeTab, "" for none
    size_t shown;
  } cases[] = {
      {"vvv", "", 0},  {"hvv", "", 1},  {"vhv", "1", 0}, {"hhv", "1", 2},
      {"Vhv", "0", 2}, {"vvv", "2", 2}, {"vvv", "9", 0}, {"hh", "1", 1},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.states + "/" + c.active);
    std::vector<std::string> data;
    std::string sheets;
    for (size_t i = 0; i < c.states.size(); ++i) {
      data.push_back("<row><c><v>" + std::to_string(i + 1) + "</v></c></row>");
      const std::string n = std::to_string(i + 1);
      const char* state = c.states[i] == 'h'   ? " state=\"hidden\""
                          : c.states[i] == 'V' ? " state=\"veryHidden\""
                                               : "";
      sheets +=
          "<sheet name=\"S" + n + "\" sheetId=\"" + n + "\"" + state + " r:id=\"rId" + n + "\"/>";
    }
    auto parts = test::workbookParts(data);
    for (auto& [name, bytes] : parts)
      if (name == "xl/workbook.xml") {
        const size_t from = bytes.find("<sheets>"), to = bytes.find("</sheets>");
        bytes.replace(from, to - from, "<sheets>" + sheets);
        if (!c.active.empty())
          bytes.replace(from, 0,
                        "<bookViews><workbookView activeTab=\"" + c.active + "\"/></bookViews>");
      }
    const std::string path = dir.file("views.xlsx");
    test::writeZip(path, parts);
    EXPECT_EQ(spreadsheetSheets(path).shown, c.shown);
    const TDataTable table = readSpreadsheetFile(path);
    ASSERT_EQ(table.columns.size(), 1u);
    EXPECT_EQ(table.columns[0].values, (std::vector<long double>{c.shown + 1.0L}));
  }
}

// Old Excel workbooks (.xls) as Gnumeric and LibreOffice save a CSV file: read as any other
// workbook, its dates as day numbers; damaged bytes and a text file named .xls are refused
// with a message naming the file.
TEST(SpreadsheetFiles, AnOldExcelWorkbookIsRead) {
  for (const char* file : {"people-gnumeric.xls", "people-libreoffice.xls"}) {
    SCOPED_TRACE(file);
    const std::string path = exported(file);
    const TDataTable table = readTableFile(path);
    ASSERT_EQ(table.columns.size(), 3u);
    expectColumn(table.columns[0], "height", {170.5L, 182, 165.25L, 158, 190.5L, 176}, {});
    expectColumn(table.columns[1], "weight", {70, 58.5L, 61, 88.25L, 72}, {1});
    expectColumn(table.columns[2], "day", {45000, 45001, 45002, 45003, 45004, 45005}, {});
    EXPECT_EQ(table.notes, ReadNotes{});
    EXPECT_EQ(spreadsheetSheetNames(path).size(), 1u);
  }
  TempDir dir;
  const std::string text = dir.write("table.xls", "height\n170.5\n182\n");
  EXPECT_EQ(errorText([&] { readTableFile(text); }).rfind("Cannot read \"" + text + "\": it is", 0),
            0u);
  std::ifstream in(exported("people-gnumeric.xls"), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 4096u);
  bytes.resize(bytes.size() / 2);  // cut short, as an interrupted download is
  const std::string damaged = dir.write("damaged.xls", bytes);
  const std::string why = errorText([&] { readTableFile(damaged); });
  EXPECT_EQ(why.rfind("Cannot read \"" + damaged + "\": ", 0), 0u) << why;
}

// An .xls file of six rows whose sheet declares 65,536 x 256 places (made from LibreOffice's by
// changing its DIMENSION record): FreeXL would make all 16 million cells as it opens it, so the
// declared places are bounded before, as the cells of other workbooks are.
TEST(SpreadsheetFiles, AnOldWorkbookIsBoundedByTheSizeItDeclares) {
  const std::string path =
      std::string(STATORIUM_SOURCE_DIR) + "/tests/fuzz/corpus/spreadsheet/hostile-dimensions.xls";
  SheetLimits limits;
  limits.cells = 1 << 20;
  EXPECT_EQ(errorText([&] { readSpreadsheetFile(path, {}, limits); }),
            "Cannot read \"" + path + "\": its sheets declare more than 1048576 cells.");
  limits.cells = 1 << 24;
  EXPECT_EQ(readSpreadsheetFile(path, {}, limits).columns.size(), 3u);
}

// What a reading of a workbook's sheet gives, written out whole: the table, exactly, or the error.
std::string readingOf(const std::string& path, size_t sheet, const SheetLimits& limits) {
  try {
    const TDataTable table = readSpreadsheetSheet(path, sheet, {}, limits);
    std::string out = std::to_string(table.rows) + " rows, names " +
                      (table.layout.namesRow ? std::to_string(*table.layout.namesRow) : "none");
    for (const std::string& note : table.notes) out += "\nnote: " + note;
    for (const TDataColumn& c : table.columns) {
      out += "\n" + c.name + ":";
      char number[64];
      for (long double v : c.values) {
        std::snprintf(number, sizeof number, " %La", v);
        out += number;
      }
      out += " missing";
      for (int32_t r : c.missingRows) out += " " + std::to_string(r);
    }
    return out;
  } catch (const std::exception& e) {
    return std::string("error: ") + e.what();
  }
}

// The readings with the general parser only, and with the quick reader of sheets in blocks of
// the usual size and in blocks so small that nearly every token is cut by their ends.
// A token cut into `small` blocks is read again from its start with each, so a long one is cut
// into larger blocks.
void expectReadAlike(const std::string& path, size_t sheet, size_t small = 3) {
  SheetLimits general;
  general.quickSheets = false;
  const std::string expected = readingOf(path, sheet, general);
  SheetLimits tiny;
  tiny.blockBytes = small;
  EXPECT_EQ(readingOf(path, sheet, {}), expected);
  EXPECT_EQ(readingOf(path, sheet, tiny), expected);
}

// Every workbook among the test files, made by LibreOffice, Gnumeric, openpyxl or damaged on
// purpose: each of its sheets reads the same, to the last bit and the last word of its notes and
// errors, whether its part goes through the quick reader of sheets or the general parser.
TEST(SpreadsheetFiles, EveryWorkbookReadsAlikeByEitherParser) {
  const std::filesystem::path source = STATORIUM_SOURCE_DIR;
  int sheets = 0;
  for (const char* folder : {"tests/data", "tests/fuzz/corpus"})
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source / folder)) {
      if (entry.path().extension() != ".xlsx") continue;
      const std::string path = entry.path().string();
      SCOPED_TRACE(path);
      size_t count = 1;
      try {
        count = spreadsheetSheetNames(path).size();
      } catch (const std::exception&) {
      }
      for (size_t sheet = 0; sheet < count; ++sheet, ++sheets) expectReadAlike(path, sheet);
    }
  EXPECT_GE(sheets, 15);
}

// Sheets written by three programs from one workbook of names with markup characters and
// letters beyond ASCII, inline and shared strings, booleans, dates, formulas, a hidden row, merged
// cells, styled empty cells and a comment: each program lays its XML out in its own way (one
// line, or indented; references of characters, or UTF-8), and each reads to the same columns.
TEST(SpreadsheetFiles, TheCellsOfThreeProgramsSheetsAreReadAlike) {
  for (const char* program : {"libreoffice", "gnumeric", "openpyxl"}) {
    const std::string path = std::string(STATORIUM_SOURCE_DIR) +
                             "/tests/data/exports/sheetxml/cells-" + program + ".xlsx";
    SCOPED_TRACE(path);
    const TDataTable table = readSpreadsheetSheet(path, 0);
    EXPECT_EQ(table.rows, 7);
    ASSERT_GE(table.columns.size(), 4u);
    expectColumn(table.columns[0], "Größe \"cm\"", {170.5, 182.25, 165, 158.75, 190, 176.5}, {6});
    expectColumn(table.columns[1], "weight & <kg>", {61.25, 80, 55.5, 92.125, 70}, {2, 6});
    expectColumn(table.columns[2], "flag", {1, 0, 1, 0, 1}, {3, 6});
    expectColumn(table.columns[3], "day", {45000, 45351, 36525, 36526, 40330}, {2, 6});
  }
}

// Sheets damaged or odd in the ways the quick reader leaves to the general parser, and sheets
// whose rows the reading itself refuses: each fails with the same message, or reads the same,
// either way and whatever the blocks.
TEST(SpreadsheetFiles, ADamagedSheetFailsAsTheGeneralParserSays) {
  const std::string cells = "<row r=\"1\"><c r=\"A1\"><v>4</v></c><c r=\"B1\"><v>5</v></c></row>";
  const std::string sheet =
      "<worksheet xmlns=\"u\"><sheetData>" + cells + "</sheetData></worksheet>";
  const std::string deep = repeated("<x>", 300) + repeated("</x>", 300);
  const struct {
    const char* name;
    std::string part;
    std::string reading;  // the start of what the reading gives
  } cases[] = {
      {"mismatched tags", "<worksheet><sheetData>" + cells + "</worksheet></sheetData>",
       "error: Cannot read"},
      {"unclosed tag at the end", "<worksheet><sheetData>" + cells + "</sheetData><c r=\"",
       "error: Cannot read"},
      {"unknown entity",
       "<worksheet><sheetData><row><c><v>&nbsp;4</v></c></row></sheetData></worksheet>",
       "error: Cannot read"},
      {"declared entity",
       "<!DOCTYPE worksheet [<!ENTITY e \"4\">]><worksheet><sheetData><row><c><v>&e;</v></c></row>"
       "</sheetData></worksheet>",
       "error: Cannot read"},
      {"CDATA value",
       "<worksheet><sheetData><row><c><v><![CDATA[4]]></v></c><c><v>5</v></c></row></sheetData>"
       "</worksheet>",
       "1 rows"},
      {"too deep", "<worksheet><sheetData>" + cells + deep + "</sheetData></worksheet>",
       "error: Cannot read"},
      {"long attribute",
       "<worksheet><sheetData><row r=\"1\" x=\"" + std::string(3 << 20, 'a') +
           "\"><c r=\"A1\"><v>4</v></c></row></sheetData></worksheet>",
       "1 rows"},
      {"Latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + sheet, "1 rows"},
      {"rows out of order",
       "<worksheet><sheetData><row r=\"2\"><c><v>1</v></c></row><row r=\"1\"><c><v>2</v></c></row>"
       "</sheetData></worksheet>",
       "error: Cannot read"},
      {"after the root", sheet + "<junk", "1 rows"},
      // Given up on after rows were read: the reading starts again, with none of them.
      {"CDATA in a later row",
       "<worksheet><sheetData>" + cells +
           "<row r=\"2\"><c r=\"A2\"><v><![CDATA[6]]></v></c></row>"
           "</sheetData></worksheet>",
       "2 rows"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto parts = test::workbookParts({""});
    for (auto& [name, bytes] : parts)
      if (name == "xl/worksheets/sheet1.xml") bytes = c.part;
    const std::string path = dir.file("sheet.xlsx");
    test::writeZip(path, parts);
    SheetLimits general;
    general.quickSheets = false;
    EXPECT_EQ(readingOf(path, 0, general).rfind(c.reading, 0), 0u) << readingOf(path, 0, general);
    expectReadAlike(path, 0, c.part.size() > 100000 ? 1 << 16 : 3);
  }
}

}  // namespace
}  // namespace statorium
