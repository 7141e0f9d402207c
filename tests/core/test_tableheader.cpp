// Which row of a table names its columns: the rule on rows given directly, then the files of
// R, openpyxl, LibreOffice and Gnumeric (tests/data/exports/header) read by every table reader.

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "core/base/errors.h"
#include "core/base/numtext.h"
#include "core/io/csvfields.h"
#include "core/io/packagefiles.h"
#include "core/io/tableheader.h"
#include "core/model/propertygrid.h"
#include "core/model/statsobject.h"
#include "core/session/composition.h"
#include "core/session/sampleopening.h"
#include "tests/core/errortext.h"
#include "tests/support/near.h"
#include "tests/support/tempdir.h"

namespace statorium {
namespace {

using test::TempDir;

// Rows written as lines of a CSV file ("region,2019" / "north,1.5"), numbered from 1; a blank
// line is no row, as the readers pass none.
std::vector<THeadRow> rowsOf(const std::vector<std::string>& lines) {
  std::vector<THeadRow> rows;
  std::vector<std::string> fields;
  long long number = 0;
  for (const std::string& line : lines) {
    THeadRow row;
    row.fileRow = ++number;
    splitCsvFields(line, fields);
    if (fields.empty()) continue;
    for (size_t j = 0; j < fields.size(); ++j) {
      if (fields[j].empty()) continue;
      THeadCell cell;
      cell.column = j;
      cell.text = fields[j];
      if (parseNumberWith(fields[j], '.', cell.number))
        cell.kind = THeadCell::Kind::Number;
      else
        cell.kind = isMissingMark(fields[j]) ? THeadCell::Kind::Mark : THeadCell::Kind::Text;
      row.cells.push_back(cell);
    }
    rows.push_back(row);
  }
  return rows;
}

struct HeadCase {
  const char* what;
  std::vector<std::string> lines;
  HeaderChoice choice;
  int namesRow;        // -1 for none
  const char* notes;   // the start of each note, joined by "|"
};

std::string noteStarts(const std::vector<std::string>& notes) {
  std::string joined;
  for (const std::string& n : notes) {
    if (!joined.empty()) joined += "|";
    joined += n.substr(0, n.find(" of \"t.csv\""));
  }
  return joined;
}

TEST(TableHeader, TheRowOfNamesAndTheNotes) {
  constexpr auto kAuto = HeaderChoice::Auto;
  const std::vector<HeadCase> cases = {
      {"names over numbers", {"x,y", "1,2"}, kAuto, 0, ""},
      {"numbers only", {"1.5,2.5", "3,4"}, kAuto, -1, ""},
      {"whole numbers only", {"1,2,3", "5,12,7"}, kAuto, -1, ""},
      {"years beside a text", {"region,2019,2020,2021", "north,12.5,13.1,14"}, kAuto, 0,
       "Read row 1"},
      {"years alone", {"2019,2020,2021", "12.5,13,14"}, kAuto, 0, "Read row 1"},
      {"years over counts", {"2019,2020", "5,12", "7,3"}, kAuto, 0, "Read row 1"},
      {"years over years", {"2019,2020", "2018,2021"}, kAuto, -1, ""},
      {"a time series", {"1995,1200", "1996,1300.5", "1997,1250"}, kAuto, -1, ""},
      {"one year, no text", {"2019", "12.5"}, kAuto, -1, ""},
      {"a year twice", {"2019,2019", "1.5,2.5"}, kAuto, -1, ""},
      {"a fraction among years", {"region,2019,2020.5", "north,1.5,2.5"}, kAuto, -1, ""},
      {"titles above names",
       {"Report", "Source: office", "region,a,b", "x,1,2"}, kAuto, 2, "Read the names of the columns"},
      {"a title above years",
       {"Report,,", "region,2019,2020", "north,1.5,2.5"}, kAuto, 1,
       "Read the names of the columns|Read row 2"},
      {"a missing first value", {"group,value", "A,NA", "A,12"}, kAuto, 0, ""},
      {"a text first value", {"group,value", "A,n/a", "B,12"}, kAuto, 1,
       "Read the names of the columns"},
      {"units below the names", {"weight,height", "kg,cm", "70,170"}, kAuto, 1,
       "Read the names of the columns"},
      {"a missing first value beside its group", {"group,value", "A,", "B,12"}, kAuto, 0, ""},
      {"column numbers as names", {"subject,1,2,3", "a,5.5,6.1,7.2"}, kAuto, -1,
       "Read row 1"},
      {"a label column", {"north,12,13", "south,14,15"}, kAuto, -1, ""},
      {"a label column of fractions", {"north,12.5,13", "south,14,15.5"}, kAuto, -1, ""},
      {"a text above numbers", {"<0.1,12", "3,14"}, kAuto, -1, "Read row 1"},
      {"marks only", {"NA,-", "1,2"}, kAuto, -1, ""},
      {"names chosen over numbers", {"1,2", "3,4"}, HeaderChoice::Names, 0, ""},
      {"names chosen over years", {"2019,2020", "12.5,13"}, HeaderChoice::Names, 0, ""},
      {"names chosen below titles", {"Report", "x,y", "1,2"}, HeaderChoice::Names, 1,
       "Read the names of the columns"},
      {"values chosen under names", {"x,y", "1,2"}, HeaderChoice::Values, -1, ""},
      {"values chosen under titles", {"Report", "x,y", "1,2"}, HeaderChoice::Values, -1, ""},
  };
  for (const HeadCase& c : cases) {
    SCOPED_TRACE(c.what);
    const THeadReading reading = readTableHead(rowsOf(c.lines), c.choice, "t.csv");
    EXPECT_EQ(reading.namesRow ? static_cast<int>(*reading.namesRow) : -1, c.namesRow);
    EXPECT_EQ(noteStarts(reading.notes), c.notes);
  }
}

TEST(TableHeader, TheNotesSayWhatWasRead) {
  const THeadReading years =
      readTableHead(rowsOf({"Report,,", "", "region,2019,2020,2021,2022", "north,1.5,2,3,4"}),
                    HeaderChoice::Auto, "w.csv");
  ASSERT_EQ(years.notes.size(), 2u);
  EXPECT_EQ(years.notes[0],
            "Read the names of the columns of \"w.csv\" from row 3 and left out the row above it "
            "(\"Report\").");
  EXPECT_EQ(years.notes[1],
            "Read row 3 of \"w.csv\" (\"region\", \"2019\", \"2020\", \"2021\", ...) as the names "
            "of the columns: its numbers look like years, unlike the numbers below them.");
  const THeadReading values =
      readTableHead(rowsOf({"subject,1,2", "a,5.5,6.5"}), HeaderChoice::Auto, "s.csv");
  EXPECT_EQ(values.notes, (std::vector<std::string>{
                              "Read row 1 of \"s.csv\" (\"subject\", \"1\", \"2\") as values, "
                              "though it may name the columns."}));
}

// ---- Files written by the programs users have ----

const std::filesystem::path kExports =
    std::filesystem::path(STATORIUM_SOURCE_DIR) / "tests" / "data" / "exports" / "header";

std::string exported(const char* name) {
  return (kExports / name).string();
}

// The year columns of years-r.csv as R's read.csv gives them: 20, 20 and 18 values (rows 3 and
// 11 of 2021 missing), with these means.
struct YearColumn {
  const char* name;
  size_t count;
  long double mean;
  std::vector<int32_t> missing;
};
const std::vector<YearColumn> kYears = {{"2019", 20, 25.6515L, {}},
                                        {"2020", 20, 29.8375L, {}},
                                        {"2021", 18, 29.5861111111L, {2, 10}}};

long double meanOf(const std::vector<long double>& v) {
  return std::accumulate(v.begin(), v.end(), 0.0L) / static_cast<long double>(v.size());
}

void expectYears(const TDataTable& table) {
  ASSERT_EQ(table.columns.size(), 3u);
  EXPECT_EQ(table.rows, 20);
  for (size_t j = 0; j < 3; ++j) {
    SCOPED_TRACE(kYears[j].name);
    const TDataColumn& c = table.columns[j];
    EXPECT_EQ(c.name, kYears[j].name);
    EXPECT_EQ(c.values.size(), kYears[j].count);
    EXPECT_NEAR_REL(meanOf(c.values), kYears[j].mean, 1e-10L);
    EXPECT_EQ(c.missingRows, kYears[j].missing);
  }
  EXPECT_EQ(table.layout.namesRow, std::optional<bool>(true));
}

bool holdsNote(const TDataTable& table, const std::string& start) {
  for (const std::string& n : table.notes)
    if (n.rfind(start, 0) == 0) return true;
  return false;
}

// A wide table of years, from R (write.csv), Gnumeric (xlsx) and LibreOffice (ods): the years
// name the columns, and a note says that they were read so.
TEST(TableHeader, AHeaderOfYearsNamesTheColumns) {
  for (const char* name : {"years-r.csv", "years-gnumeric.xlsx", "years-libreoffice.ods"}) {
    SCOPED_TRACE(name);
    const std::string path = exported(name);
    const TDataTable table = readTableFile(path);
    expectYears(table);
    EXPECT_TRUE(holdsNote(table, "Read row 1 of \"" + path + "\" (\"region\", \"2019\""))
        << ::testing::PrintToString(table.notes);
  }
}

// The reading the user chooses: values take the years as a first row of data (21 rows, no
// note), names take them as names without the note.
TEST(TableHeader, TheChoiceOfTheUserDecides) {
  for (const char* name : {"years-r.csv", "years-libreoffice.ods"}) {
    SCOPED_TRACE(name);
    const std::string path = exported(name);
    {
      const ScopedHeaderChoice values(HeaderChoice::Values);
      const TDataTable table = readTableFile(path);
      EXPECT_EQ(table.rows, 21);
      ASSERT_EQ(table.columns.size(), 3u);
      EXPECT_EQ(table.columns[0].name, "");
      EXPECT_EQ(table.columns[0].values.front(), 2019);
      EXPECT_FALSE(holdsNote(table, "Read")) << ::testing::PrintToString(table.notes);
      EXPECT_EQ(table.layout.namesRow, std::optional<bool>(false));
    }
    const ScopedHeaderChoice names(HeaderChoice::Names);
    const TDataTable table = readTableFile(path);
    expectYears(table);
    EXPECT_FALSE(holdsNote(table, "Read")) << ::testing::PrintToString(table.notes);
  }
  EXPECT_EQ(headerChoice(), HeaderChoice::Auto);  // the scopes restore the choice before them
}

// A report: a merged title, a note, a blank row, then the names and the numbers; written by
// openpyxl, saved again by LibreOffice (xlsx, ods, csv) and converted by Gnumeric (csv).
TEST(TableHeader, TitleRowsAboveTheNamesAreLeftOut) {
  for (const char* name : {"report-openpyxl.xlsx", "report-libreoffice.xlsx",
                           "report-libreoffice.ods", "report-libreoffice.csv",
                           "report-gnumeric.csv"}) {
    SCOPED_TRACE(name);
    const std::string path = exported(name);
    const TDataTable table = readTableFile(path);
    expectYears(table);
    EXPECT_TRUE(holdsNote(table, "Read the names of the columns of \"" + path +
                                     "\" from row 4 and left out the 2 rows above it "
                                     "(\"Population growth by region\", \"Source: statistics "
                                     "office, 2023\")."))
        << ::testing::PrintToString(table.notes);
  }
}

// One column under a title: the name is the last row of text before the numbers.
TEST(TableHeader, ASampleUnderATitle) {
  const std::string path = exported("titled-column-openpyxl.xlsx");
  const TDataTable table = readTableFile(path);
  ASSERT_EQ(table.columns.size(), 1u);
  EXPECT_EQ(table.columns[0].name, "hours");
  EXPECT_EQ(table.columns[0].values,
            (std::vector<long double>{812.5L, 790.25L, 845.0L, 802.75L, 830.5L}));
  EXPECT_EQ(table.notes,
            (std::vector<std::string>{"Read the names of the columns of \"" + path +
                                      "\" from row 2 and left out the row above it (\"Lamp "
                                      "lifetimes\")."}));
}

// The file read again with the other reading of its first row, as the selection dialog asks.
TEST(TableHeader, AnObjectReadAgainTheOtherWay) {
  const std::string path = exported("report-libreoffice.ods");
  TStatsObject obj;
  obj.readObject(path);
  ASSERT_EQ(obj.layout.namesRow, std::optional<bool>(true));
  EXPECT_EQ(obj.layout.sheet, std::optional<size_t>(0));
  const TStatsObject values = readObjectAgain(path, obj.layout, false);
  EXPECT_EQ(values.layout.namesRow, std::optional<bool>(false));
  ASSERT_EQ(values.propCount(), 3);
  EXPECT_EQ(values.propName(0), "");
  // Every row is data: the title, the note and the names are missing cells above 2019.
  EXPECT_EQ(values.missingCount(0), 2);
  EXPECT_EQ(values.Prop(0).data().front(), 2019);
  const TStatsObject names = readObjectAgain(path, values.layout, true);
  EXPECT_EQ(names.propName(0), "2019");
  EXPECT_EQ(names.Prop(0).count(), 20);
}

// ---- The property given by digits ----

TEST(TableHeader, DigitsNameAPropertyOrNumberIt) {
  TempDir dir;
  const std::string years = exported("years-r.csv");
  ReadNotes notes;
  const TValues v2021 = openProperty({years, 2020, "2021"}, &notes);
  EXPECT_EQ(v2021.count(), 18);
  EXPECT_EQ(openProperty({years, 1, "2"}).count(), 20);  // no name "2": property number 2
  EXPECT_EQ(openProperty({years, 0, "01"}).count(), 20);
  EXPECT_EQ(test::errorText([&] { openProperty({years, 2017, "2018"}); }),
            "The file \"" + years + "\" has no property 2018");
  // "2" numbers the second property and names the third: neither is taken.
  const std::string both = dir.write("both.csv", "subject,1,2\n4,5,6\n7,8,9\n");
  const std::string same = dir.write("same.csv", "x,2\n4,5\n7,8\n");
  {
    const ScopedHeaderChoice names(HeaderChoice::Names);
    EXPECT_EQ(test::errorText([&] { openProperty({both, 1, "2"}); }),
              "In \"" + both + "\", \"2\" is property number 2 and the name of property number 3.");
    EXPECT_EQ(openProperty({same, 1, "2"}).data().front(), 5);  // one property either way
  }
  const std::string sample = dir.write("s.txt", "1\n2\n");
  EXPECT_EQ(openProperty({sample, 0, "1"}).count(), 2);
}

// ---- The preview of a table with missing cells ----

TEST(TableHeader, ThePreviewKeepsTheRowsOfTheFile) {
  TempDir dir;
  TStatsObject obj;
  obj.readObject(dir.write("gaps.csv", "a,b\n1,10\n2,\n,30\n4,40\n"));
  ASSERT_EQ(propertyGridRows(obj), 4);
  std::vector<std::string> a, b;
  for (int r = 0; r < 5; ++r) {
    a.push_back(propertyCellText(obj, r, 0));
    b.push_back(propertyCellText(obj, r, 1));
  }
  EXPECT_EQ(a, (std::vector<std::string>{"1.0000", "2.0000", "", "4.0000", ""}));
  EXPECT_EQ(b, (std::vector<std::string>{"10.0000", "", "30.0000", "40.0000", ""}));
}

}  // namespace
}  // namespace statorium
