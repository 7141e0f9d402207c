// Groups within one table: which rows make which group, in which order, and the errors.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/errors.h"
#include "core/io/packagefiles.h"
#include "core/model/statsobject.h"
#include "core/session/composition.h"
#include "core/session/grouping.h"
#include "tests/core/packagewriters.h"
#include "tests/support/tempdir.h"

namespace {

using namespace statorium;
using statorium::test::TempDir;

std::string exportFile(const std::string& name) {
  return std::string(STATORIUM_SOURCE_DIR) + "/tests/data/exports/groups/" + name;
}

std::string example(const std::string& name) {
  return std::string(STATORIUM_SOURCE_DIR) + "/data/examples/" + name;
}

// "name:n" of each group, in order.
std::vector<std::string> sizes(const TGrouping& g) {
  std::vector<std::string> out;
  for (const TGroup& group : g.groups)
    out.push_back(group.name + ":" + std::to_string(group.object.Prop(0).count()));
  return out;
}

TGrouping split(const std::string& file, const std::string& column,
                const std::vector<std::string>& measured, const TGroupChoice& choice = {}) {
  const TGroupTable t = readGroupTable(file);
  std::vector<int> props;
  for (const std::string& m : measured) {
    const bool digits = m.find_first_not_of("0123456789") == std::string::npos;
    props.push_back(measuredPropertyOf(t, {file, digits ? std::stoi(m) - 1 : 0, m}));
  }
  return splitByGroups(t, groupColumnOf(t, column), props, choice);
}

struct RuleCase {
  const char* name;
  const char* csv;
  bool sorted;
  std::vector<std::string> chosen;
  std::vector<std::string> groups;  // "name:n"
  long long leftOut;
};

class GroupingRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(GroupingRules, MakeTheseGroups) {
  const RuleCase& c = GetParam();
  TempDir dir;
  const std::string file = dir.write("t.csv", c.csv);
  TGroupChoice choice;
  choice.sorted = c.sorted;
  choice.names = c.chosen;
  const TGrouping g = split(file, "g", {"x"}, choice);
  EXPECT_EQ(sizes(g), c.groups);
  EXPECT_EQ(g.rowsLeftOut, c.leftOut);
  if (c.leftOut > 0)
    EXPECT_EQ(g.notes.back(), incompleteRowsNote(file, c.leftOut));
  else
    EXPECT_TRUE(g.notes.empty()) << g.notes.front();
}

INSTANTIATE_TEST_SUITE_P(
    Tables, GroupingRules,
    ::testing::Values(
        RuleCase{"FirstAppearance", "g,x\nb,1\na,2\nb,3\na,4\n", false, {}, {"b:2", "a:2"}, 0},
        RuleCase{"Sorted", "g,x\nb,1\na,2\nb,3\na,4\n", true, {}, {"a:2", "b:2"}, 0},
        // Numbers sort by value ("10" after "9"), and are named as the program writes them.
        RuleCase{"NumbersSortedByValue",
                 "g,x\n10,1\n9.0,2\n10,3\n2.50,5\n",
                 true,
                 {},
                 {"2.5:1", "9:1", "10:2"},
                 0},
        RuleCase{"NumbersInOrderOfAppearance",
                 "g,x\n10,1\n9.0,2\n10,3\n2.50,5\n",
                 false,
                 {},
                 {"10:2", "9:1", "2.5:1"},
                 0},
        // Numbers before texts when sorted.
        RuleCase{"NumbersBeforeTexts",
                 "g,x\nb,1\n2,2\na,3\n1,4\n",
                 true,
                 {},
                 {"1:1", "2:1", "a:1", "b:1"},
                 0},
        // Empty cells and missing marks name no group; the row is left out and counted.
        RuleCase{"MissingGroup", "g,x\na,1\n,2\nNA,3\nb,4\na,5\n", false, {}, {"a:2", "b:1"}, 2},
        // A missing measurement leaves its row out; a group of one value stays.
        RuleCase{
            "MissingMeasurement", "g,x\na,1\na,\nb,NA\nb,4\na,6\n", false, {}, {"a:2", "b:1"}, 2},
        RuleCase{"ChosenInTheirOrder",
                 "g,x\na,1\nb,2\nc,3\na,4\n",
                 false,
                 {"c", "a"},
                 {"c:1", "a:2"},
                 0},
        // Rows of groups not chosen are no rows left out for a missing value.
        RuleCase{
            "OthersNotCounted", "g,x\na,1\nb,\nc,3\na,4\n", false, {"a", "c"}, {"a:2", "c:1"}, 1}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

struct ErrorCase {
  const char* name;
  const char* csv;
  const char* column;
  std::vector<std::string> chosen;
  const char* message;  // after the file's path where it names it: "%s" stands for it
};

class GroupingErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(GroupingErrors, FailWithTheirTexts) {
  const ErrorCase& c = GetParam();
  TempDir dir;
  const std::string file = dir.write("t.csv", c.csv);
  std::string expected = c.message;
  const size_t at = expected.find("%s");
  if (at != std::string::npos) expected.replace(at, 2, file);
  TGroupChoice choice;
  choice.names = c.chosen;
  try {
    split(file, c.column, {"x"}, choice);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, GroupingErrors,
    ::testing::Values(
        ErrorCase{"NoSuchColumn",
                  "g,x\na,1\nb,2\n",
                  "h",
                  {},
                  "The file \"%s\" has no column \"h\" to group by."},
        ErrorCase{"OneGroupOnly",
                  "g,x\na,1\na,2\n,3\n",
                  "g",
                  {},
                  "The column \"g\" of \"%s\" has only one group (\"a\"): a check compares two "
                  "at least."},
        ErrorCase{"NoGroupAtAll",
                  "g,x,y\n,1,2\nNA,2,3\n",
                  "g",
                  {},
                  "No row of \"%s\" has a group in column \"g\" and its values."},
        ErrorCase{"UnknownGroup",
                  "g,x\na,1\nb,2\n",
                  "g",
                  {"a", "z"},
                  "The column \"g\" of \"%s\" has no group \"z\"."},
        ErrorCase{
            "ChosenTwice", "g,x\na,1\nb,2\n", "g", {"a", "a"}, "The group \"a\" is chosen twice."},
        ErrorCase{"OneChosen",
                  "g,x\na,1\nb,2\n",
                  "g",
                  {"b"},
                  "Only one group of column \"g\" of \"%s\" is chosen: a check compares two at "
                  "least."}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST(Grouping, TheMissingColumnIsAMissingProperty) {
  TempDir dir;
  const std::string file = dir.write("t.csv", "g,x\na,1\nb,2\n");
  const TGroupTable t = readGroupTable(file);
  EXPECT_THROW(groupColumnOf(t, "h"), MissingProperty);
  EXPECT_THROW(measuredPropertyOf(t, {file, 0, "y"}), MissingProperty);
  // Digits that name no column count the columns from 1, the text one included.
  EXPECT_EQ(groupColumnOf(t, "1"), 0);
}

TEST(Grouping, GroupsKeepTheirValuesInFileOrder) {
  TempDir dir;
  const std::string file = dir.write("t.csv", "x,g,y\n1.5,b,10\n2.5,a,20\n3.5,b,\n4.5,b,40\n");
  const TGrouping g = split(file, "g", {"x", "y"});
  ASSERT_EQ(g.groups.size(), 2u);
  EXPECT_EQ(g.groups[0].object.name, "b");
  EXPECT_EQ(g.groups[0].object.Prop(0).data(), (std::vector<long double>{1.5L, 4.5L}));
  EXPECT_EQ(g.groups[0].object.Prop(1).data(), (std::vector<long double>{10, 40}));
  EXPECT_EQ(g.groups[1].object.Prop(0).data(), (std::vector<long double>{2.5L}));
  EXPECT_EQ(g.rowsLeftOut, 1);
}

TEST(Grouping, AThousandGroups) {
  TempDir dir;
  std::string csv = "g,x\n";
  // Codes 999 down to 0, each twice, the second round after the first.
  for (int round = 0; round < 2; ++round)
    for (int code = 999; code >= 0; --code)
      csv += std::to_string(code) + "," + std::to_string(code * 2 + round) + "\n";
  const std::string file = dir.write("t.csv", csv);
  const TGrouping appearance = split(file, "g", {"x"});
  ASSERT_EQ(appearance.groups.size(), 1000u);
  EXPECT_EQ(appearance.groups.front().name, "999");
  EXPECT_EQ(appearance.groups.back().name, "0");
  TGroupChoice sorted;
  sorted.sorted = true;
  const TGrouping g = split(file, "g", {"x"}, sorted);
  ASSERT_EQ(g.groups.size(), 1000u);
  for (int code = 0; code < 1000; ++code) {
    const TGroup& group = g.groups[static_cast<size_t>(code)];
    ASSERT_EQ(group.name, std::to_string(code));
    ASSERT_EQ(group.object.Prop(0).data(),
              (std::vector<long double>{code * 2.0L, code * 2.0L + 1}));
  }
}

// The values of a file as a package or a workbook keeps them: in double precision.
std::vector<long double> asDoubles(const std::vector<long double>& values) {
  std::vector<long double> out;
  for (long double v : values) out.push_back(static_cast<double>(v));
  return out;
}

// The package files of R haven: the value labels name the groups of a code, a text variable
// groups by its texts; the groups hold the same values as the files of the separate lines.
struct PackageCase {
  const char* file;
  const char* column;
  std::vector<std::string> groups;
};

class GroupingPackageFiles : public ::testing::TestWithParam<PackageCase> {};

TEST_P(GroupingPackageFiles, NameTheGroups) {
  const PackageCase& c = GetParam();
  const TGrouping g = split(exportFile(c.file), c.column, {"grams"});
  EXPECT_EQ(sizes(g), c.groups);
  EXPECT_EQ(g.rowsLeftOut, 2);
  if (std::string(c.column) != "line") return;
  const char* files[] = {"line-b.txt", "line-a.txt", "line-c.txt"};
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(g.groups[i].object.Prop(0).data(),
              asDoubles(openProperty({example(files[i])}).data()))
        << files[i];
}

INSTANTIATE_TEST_SUITE_P(
    Haven, GroupingPackageFiles,
    ::testing::Values(
        PackageCase{"lines-haven.sav", "line", {"line B:52", "line A:48", "line C:45"}},
        PackageCase{"lines-haven.dta", "line", {"line B:52", "line A:48", "line C:45"}},
        PackageCase{"lines-haven.sav", "shift", {"early:72", "late:73"}}));

// Workbooks keep the town as an inline string (openpyxl) or as a shared string (LibreOffice),
// whose texts below the sheet's head are read too; the values as the CSV file's, in doubles.
class GroupingWorkbooks : public ::testing::TestWithParam<const char*> {};

TEST_P(GroupingWorkbooks, GroupByTheTextsOfEveryRow) {
  const TGrouping g = split(exportFile(GetParam()), "town", {"weight"});
  EXPECT_EQ(sizes(g), (std::vector<std::string>{"north:120", "south:110"}));
  EXPECT_EQ(asDoubles(g.groups[1].object.Prop(0).data()),
            asDoubles(openProperty({example("body-south.csv"), 1, "weight"}).data()));
}

INSTANTIATE_TEST_SUITE_P(Exports, GroupingWorkbooks,
                         ::testing::Values("towns-openpyxl.xlsx", "towns-libreoffice.xlsx",
                                           "towns-libreoffice.ods"));

// A workbook of many strings keeps only the first ones' texts while it reads its head; the
// groups' texts, shared strings far beyond them met below the head, are read too.
TEST(Grouping, AWorkbookGroupsBySharedStringsBeyondItsHead) {
  std::vector<std::string> shared;
  for (int i = 0; i < 17000; ++i) shared.push_back("note" + std::to_string(i));
  shared.push_back("north");
  shared.push_back("south");
  std::string rows =
      "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>town</t></is></c>"
      "<c r=\"B1\" t=\"inlineStr\"><is><t>x</t></is></c></row>";
  for (int r = 2; r <= 9; ++r) {
    const std::string n = std::to_string(r);
    rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"s\"><v>" + (r < 6 ? "17000" : "17001") +
            "</v></c><c r=\"B" + n + "\"><v>" + n + "</v></c></row>";
  }
  TempDir dir;
  const std::string file = dir.file("towns.xlsx");
  statorium::test::writeZip(file, statorium::test::workbookParts({rows}, shared));
  const TGrouping g = split(file, "town", {"x"});
  EXPECT_EQ(sizes(g), (std::vector<std::string>{"north:4", "south:4"}));
}

TEST(Grouping, AStatobjectFileGroupsByAProperty) {
  TempDir dir;
  TStatsObject obj;
  obj.addValues(TValues({1, 2, 1, 2, 1}));
  obj.addValues(TValues({10, 20, 30, 40}));  // shorter: its fifth row is missing
  const std::string file = dir.file("o.sta");
  obj.writeObject(file);
  const TGrouping g = split(file, "1", {"2"});
  EXPECT_EQ(sizes(g), (std::vector<std::string>{"1:2", "2:2"}));
  EXPECT_EQ(g.rowsLeftOut, 1);
}

TEST(Grouping, ASampleTextFileHasNoColumnToGroupBy) {
  TempDir dir;
  const std::string file = dir.write("s.txt", "1\n2\n");
  try {
    readGroupTable(file);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()),
              "The file \"" + file + "\" is no table: it has no column to group by.");
  }
}

// Only the grouping's reading keeps texts: every other reading leaves a column of names out
// with its note, as before.
TEST(Grouping, OtherReadingsLeaveTextColumnsOut) {
  const TDataTable plain = readTableFile(example("body-towns.csv"));
  ASSERT_EQ(plain.columns.size(), 4u);
  EXPECT_TRUE(plain.columns[0].texts.empty());
  ASSERT_EQ(plain.notes.size(), 1u);
  EXPECT_NE(plain.notes[0].find("(\"town\")"), std::string::npos) << plain.notes[0];
  const TGroupTable t = readGroupTable(example("body-towns.csv"));
  EXPECT_EQ(groupColumnNames(t),
            (std::vector<std::string>{"town", "height", "weight", "chest", "age"}));
  EXPECT_EQ(t.numeric.propCount(), 4);
  EXPECT_EQ(t.numeric.propName(0), "height");
}

TEST(Grouping, TheGroupsLine) {
  const TGrouping g = split(example("body-towns.csv"), "town", {"weight"});
  EXPECT_EQ(groupsLine(g), "Groups: north (n=120), south (n=110)");
  EXPECT_EQ(splitNameList("a, b c ,d"), (std::vector<std::string>{"a", "b c", "d"}));
}

}  // namespace
