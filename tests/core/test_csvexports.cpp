// Delimited tables as spreadsheets and statistics programs export them: digit groupings, quoted
// line breaks, decimal signs that differ between columns, Windows-1252 text, .tsv and .tab
// files; the files under tests/data/exports/csv were written by the programs themselves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/numtext.h"
#include "core/io/datatable.h"
#include "core/io/packagefiles.h"
#include "core/session/sampleopening.h"
#include "tests/core/errortext.h"
#include "tests/support/tempdir.h"

namespace statorium {
namespace {

using test::errorText;
using test::TempDir;
using Values = std::vector<long double>;

std::string exportFile(const std::string& name) {
  return std::string(STATORIUM_SOURCE_DIR) + "/tests/data/exports/csv/" + name;
}

std::vector<std::string> namesOf(const TDataTable& table) {
  std::vector<std::string> names;
  for (const TDataColumn& c : table.columns) names.push_back(c.name);
  return names;
}

std::vector<Values> valuesOf(const TDataTable& table) {
  std::vector<Values> values;
  for (const TDataColumn& c : table.columns) values.push_back(c.values);
  return values;
}

std::string leftOut(size_t column, const std::string& name, const std::string& path) {
  return "Column " + std::to_string(column) + " (\"" + name + "\") of \"" + path +
         "\" holds no numbers and was left out.";
}

const Values kIncome = {12400, 950, 1234567, 8001, 310, 45000};
const Values kShare = {0.126L, 0.5L, 0.031L, 0.25L, 0.875L, 0.1L};
const Values kAmount = {1234.56L, 98.5L, 1000000.25L, 7.75L, 54321, 0.5L};
const Values kWeight = {70.5L, 81.25L, 66, 90.75L, 58.5L, 77};
const Values kHeight = {170.5L, 181, 165.25L, 190, 160.5L, 175.75L};

// Every export reads as the numbers the sheet holds, whatever the decimal separator in use.
TEST(CsvExports, EveryProgramsExportReadsAsTheSheetHoldsIt) {
  const struct {
    const char* file;
    std::vector<std::string> names;
    std::vector<Values> values;
    size_t textColumn;  // the column left out for its text
    const char* textName;
  } cases[] = {
      // "12,400" beside "0.126" and "1,234,567": the comma groups digits.
      {"lo-grouping-en.csv", {"income", "share", "amount"}, {kIncome, kShare, kAmount}, 1,
       "region"},
      {"gnumeric-grouping-en.csv", {"income", "share", "amount"}, {kIncome, kShare, kAmount}, 1,
       "region"},
      {"r-grouping-en.csv", {"income", "share", "amount"}, {kIncome, kShare, kAmount}, 1,
       "region"},
      // "12.400" beside "0,126" and "1.234.567": the point groups digits.
      {"lo-grouping-de.csv", {"income", "share", "amount"}, {kIncome, kShare, kAmount}, 1,
       "region"},
      {"r-grouping-de.csv", {"income", "share", "amount"}, {kIncome, kShare, kAmount}, 1,
       "region"},
      // "12 400" with a no-break space.
      {"lo-grouping-fr.csv", {"income", "share", "amount"}, {kIncome, kShare, kAmount}, 1,
       "region"},
      {"r-grouping-fr.csv", {"income", "share", "amount"}, {kIncome, kShare, kAmount}, 1,
       "region"},
      // Notes of several lines: each record stays one row, the heights in their column.
      {"lo-linebreaks.csv", {"weight", "height"}, {kWeight, kHeight}, 2, "note"},
      {"gnumeric-linebreaks.csv", {"weight", "height"}, {kWeight, kHeight}, 2, "note"},
      {"r-linebreaks.csv", {"weight", "height"}, {kWeight, kHeight}, 2, "note"},
      {"lo-notes.tsv", {"weight", "height"}, {kWeight, kHeight}, 2, "note"},
      {"gnumeric-notes.tsv", {"weight", "height"}, {kWeight, kHeight}, 2, "note"},
      {"r-notes.tsv", {"weight", "height"}, {kWeight, kHeight}, 0, ""},
      {"pspp-body.tab",
       {"weight", "height"},
       {{70.5L, 81.25L, 66, 90.75L}, {170.5L, 181, 165.25L, 190}},
       3,
       "group"},
      // Windows-1252 names; points in one column, commas in the next, a text column's "16.0".
      {"lo-mixed-cp1252.csv",
       {"Größe", "Gewicht", "Bemerkung"},
       {{1, 2.5L, 3, 4.5L}, {8.21L, 9.5L, 10, 12.75L}, {16}},
       0,
       ""},
      {"r-mixed-cp1252.csv",
       {"Größe", "Gewicht", "Bemerkung"},
       {{1, 2.5L, 3, 4.5L}, {8.21L, 9.5L, 10, 12.75L}, {16}},
       0,
       ""},
      {"gnumeric-mixed-cp1252.csv",
       {"Größe", "Gewicht", "Bemerkung"},
       {{1, 2.5L, 3, 4.5L}, {8.21L, 9.5L, 10, 12.75L}, {16}},
       0,
       ""},
  };
  for (char separator : {'.', ','}) {
    DecimalSeparatorScope scope(separator);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.file) + " with separator " + separator);
      const std::string path = exportFile(c.file);
      const TDataTable table = readTableFile(path);
      EXPECT_EQ(namesOf(table), c.names);
      EXPECT_EQ(valuesOf(table), c.values);
      EXPECT_EQ(table.notes, c.textColumn ? ReadNotes{leftOut(c.textColumn, c.textName, path)}
                                          : ReadNotes{});
    }
  }
}

// A .tab or .tsv file is a table with a header, as a .csv file is: its second column can be
// chosen, which a one-column sample text file would not have.
TEST(CsvExports, TabAndTsvFilesAreTables) {
  for (const char* file : {"pspp-body.tab", "r-notes.tsv", "lo-notes.tsv"}) {
    SCOPED_TRACE(file);
    EXPECT_TRUE(isObjectFile(exportFile(file)));
    const TValues height = openValues(exportFile(file), [](const TStatsObject&) { return 1; });
    EXPECT_EQ(height.data()[0], 170.5L);
  }
  EXPECT_TRUE(isObjectFile("DATA.TSV"));
  EXPECT_FALSE(isObjectFile("data.txt"));
  // Named tab-separated, a file is so even where a short row holds no tab.
  TempDir dir;
  const std::string content = "town\tx\nNew York\t1\nBoston\nSan Jose\t3\n";
  const TDataTable towns = readTableFile(dir.write("towns.TSV", content));
  EXPECT_EQ(namesOf(towns), (std::vector<std::string>{"x"}));
  EXPECT_EQ(valuesOf(towns), (std::vector<Values>{{1, 3}}));
}

class CsvDecisions : public ::testing::Test {
 protected:
  TempDir dir;
};

// Where a cell such as "12,400" cannot tell its own reading, its column decides, then the
// numeric columns of the file; a text column never does. The locale has no say.
TEST_F(CsvDecisions, TheFileDecidesWhatACellCannot) {
  const struct {
    const char* name;
    std::string content;
    std::vector<Values> values;
  } cases[] = {
      {"another column shows the decimal point", "a,b\n0.5,\"12,400\"\n1,\"3,150\"\n",
       {{0.5L, 1}, {12400, 3150}}},
      {"another column shows the decimal comma", "a;b\n0,5;12.400\n1;3.150\n",
       {{0.5L, 1}, {12400, 3150}}},
      {"three decimals with a decimal comma", "a;b\n0,5;12,400\n1;3,150\n",
       {{0.5L, 1}, {12.4L, 3.15L}}},
      {"the column's own larger numbers", "b\n\"12,400\"\n\"1,234,567\"\n", {{12400, 1234567}}},
      {"a text column's point decides nothing",
       "n;w;note\n12.400;1,5;gut\n3.150;2,5;16.0\n7;3;fein\n",
       {{12400, 3150, 7}, {1.5L, 2.5L, 3}, {16}}},
      {"one column with a point, the next with a comma", "x;y\n1.0;8,21\n2.5;9,5\n",
       {{1, 2.5L}, {8.21L, 9.5L}}},
  };
  for (char separator : {'.', ','}) {
    DecimalSeparatorScope scope(separator);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " with separator " + separator);
      const TDataTable table = readDelimitedFile(dir.write("t.csv", c.content));
      EXPECT_EQ(valuesOf(table), c.values);
      EXPECT_TRUE(table.notes.empty()) << table.notes.front();
    }
  }
}

// A column whose "12,400" nothing decides keeps no guessed value: its cells are missing, and a
// note says which and why.
TEST_F(CsvDecisions, AnUndecidedColumnIsMissingWithANote) {
  const std::string path = dir.write("t.csv", "id,n\n1,\"12,400\"\n2,\"3,150\"\n3,7\n");
  for (char separator : {'.', ','}) {
    DecimalSeparatorScope scope(separator);
    const TDataTable table = readDelimitedFile(path);
    ASSERT_EQ(table.columns.size(), 2u);
    EXPECT_EQ(table.columns[1].values, (Values{7}));
    EXPECT_EQ(table.columns[1].missingRows, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(table.notes,
              (ReadNotes{"Column 2 (\"n\") of \"" + path +
                         "\" holds 2 values such as \"12,400\", which may be " +
                         (separator == ',' ? "12,4" : "12.4") +
                         " or 12400: nothing in the file shows whether the comma is a decimal "
                         "sign or groups digits. They were left out as missing values."}));
  }
  const std::string mixed = dir.write("m.csv", "x\n\"1.5\"\n\"2,5\"\n\"12.400\"\n");
  const TDataTable table = readDelimitedFile(mixed);
  EXPECT_EQ(valuesOf(table), (std::vector<Values>{{1.5L, 2.5L}}));
  EXPECT_EQ(table.notes,
            (ReadNotes{"Column 1 (\"x\") of \"" + mixed +
                       "\" holds 1 value such as \"12.400\", which may be 12.4 or 12400: the "
                       "column writes decimals with points and with commas alike. They were "
                       "left out as missing values."}));
  // Nothing else to read: the failure says why.
  const std::string only = dir.write("o.csv", "\"12,400\"\n\"3,150\"\n");
  EXPECT_EQ(errorText([&] { readDelimitedFile(only); }),
            "The file \"" + only + "\" holds no numbers. Column 1 of \"" + only +
                "\" holds 2 values such as \"12,400\", which may be 12.4 or 12400: nothing in "
                "the file shows whether the comma is a decimal sign or groups digits. They were "
                "left out as missing values.");
}

// Records, not lines: a quoted field's line breaks keep its row whole; a quote never closed is
// an error naming the line where it opened.
TEST_F(CsvDecisions, AQuoteLeftOpenIsAnErrorNamingItsLine) {
  const TDataTable table =
      readDelimitedFile(dir.write("ok.csv", "w,note,h\r\n1,\"a\r\n\r\nb\",2\r\n3,x,4\r\n"));
  EXPECT_EQ(valuesOf(table), (std::vector<Values>{{1, 3}, {2, 4}}));
  EXPECT_EQ(table.rows, 2);
  const std::string open = dir.write("open.csv", "w,note,h\n1,x,2\n3,\"never\n4,y,5\n6,z,7\n");
  EXPECT_EQ(errorText([&] { readDelimitedFile(open); }),
            "A quote opened in line 3 of \"" + open + "\" is never closed.");
  // A quote inside an unquoted field opens nothing.
  const TDataTable inside = readDelimitedFile(dir.write("in.csv", "w,h\n1,5\"\n2,6\n"));
  EXPECT_EQ(valuesOf(inside), (std::vector<Values>{{1, 2}, {6}}));
}

}  // namespace
}  // namespace statorium
