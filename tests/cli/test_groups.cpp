// statorium-cli --by: the groups of one table give, after the "Groups:" line, exactly what the
// file-per-group forms print; the errors of the grouped forms.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/cli/clirunner.h"
#include "tests/support/tempdir.h"

namespace {

using statorium::test::CliOutcome;
using statorium::test::runCli;
using statorium::test::TempDir;

std::string example(const std::string& name) {
  return std::string(STATORIUM_SOURCE_DIR) + "/data/examples/" + name;
}

std::string exportFile(const std::string& name) {
  return std::string(STATORIUM_SOURCE_DIR) + "/tests/data/exports/groups/" + name;
}

// A table of three groups whose rows interleave, with missing groups and missing values, and
// the same rows split into one file per group (its missing cells kept).
struct SplitTable {
  std::string table;
  std::map<std::string, std::string> files;
};

SplitTable splitTable(const TempDir& dir) {
  struct Row {
    const char* g;
    const char* x;
    const char* y;
  };
  const Row rows[] = {
      {"b", "12.1", "3.3"}, {"a", "10.4", "2.9"}, {"c", "14.9", "4.4"}, {"a", "11.2", "3.5"},
      {"b", "", "3.1"},     {"", "13.0", "3.0"},  {"c", "13.7", "4.0"}, {"a", "9.8", "2.2"},
      {"b", "12.9", "NA"},  {"c", "15.5", "4.9"}, {"a", "10.9", "3.4"}, {"b", "11.7", "2.8"},
      {"NA", "9.0", "1.0"}, {"c", "14.1", "4.1"}, {"a", "10.1", "2.6"}, {"b", "12.4", "3.6"},
      {"c", "16.2", "4.3"}, {"a", "11.9", "3.9"}, {"b", "13.3", "3.7"}, {"c", "13.9", "3.8"},
      {"a", "10.6", "2.4"}, {"b", "12.2", "3.2"}, {"c", "15.0", "4.8"}, {"b", "11.1", "2.5"},
  };
  SplitTable s;
  std::string table = "x,g,y\n";
  std::map<std::string, std::string> texts;
  for (const Row& r : rows) {
    table += std::string(r.x) + "," + r.g + "," + r.y + "\n";
    const std::string g = r.g;
    if (g.empty() || g == "NA") continue;
    if (texts[g].empty()) texts[g] = "x,y\n";
    texts[g] += std::string(r.x) + "," + r.y + "\n";
  }
  s.table = dir.write("table.csv", table);
  for (const auto& [g, text] : texts) s.files[g] = dir.write(g + ".csv", text);
  return s;
}

struct SameCase {
  const char* name;
  std::vector<std::string> grouped;  // the arguments after FILE of the grouped form
  std::vector<std::string> groups;   // the groups, in the order the grouped form takes them
  std::vector<std::string> common;   // the arguments both forms take
  const char* groupsLine;
};

class GroupedForms : public ::testing::TestWithParam<SameCase> {};

TEST_P(GroupedForms, PrintWhatTheFilesPrint) {
  const SameCase& c = GetParam();
  TempDir dir;
  const SplitTable s = splitTable(dir);
  const std::string command = c.name;
  const std::string verb = command.substr(0, command.find('_'));
  std::vector<std::string> grouped = {verb, s.table};
  grouped.insert(grouped.end(), c.grouped.begin(), c.grouped.end());
  grouped.insert(grouped.end(), c.common.begin(), c.common.end());
  const CliOutcome byGroups = runCli(grouped);
  ASSERT_EQ(byGroups.code, 0) << byGroups.err;
  std::string expected = std::string(c.groupsLine) + "\n";
  if (verb == "describe") {
    for (const std::string& g : c.groups) {
      std::vector<std::string> args = {verb, s.files.at(g)};
      args.insert(args.end(), c.common.begin(), c.common.end());
      const CliOutcome one = runCli(args);
      ASSERT_EQ(one.code, 0) << one.err;
      expected += "Group: " + g + "\n" + one.out;
    }
  } else {
    std::vector<std::string> args = {verb};
    for (const std::string& g : c.groups) args.push_back(s.files.at(g));
    args.insert(args.end(), c.common.begin(), c.common.end());
    const CliOutcome files = runCli(args);
    ASSERT_EQ(files.code, 0) << files.err;
    expected += files.out;
  }
  EXPECT_EQ(byGroups.out, expected);
  // The rows without a group, or without a value measured, are counted on standard error.
  EXPECT_NE(byGroups.err.find("Left out "), std::string::npos) << byGroups.err;
}

INSTANTIATE_TEST_SUITE_P(Table, GroupedForms,
                         ::testing::Values(SameCase{"two-series",
                                                    {"--by", "g", "--groups", "a,c"},
                                                    {"a", "c"},
                                                    {"--property", "x", "--effects", "--p-values"},
                                                    "Groups: a (n=7), c (n=7)"},
                                           SameCase{"two-series_dependent",
                                                    {"--by", "2", "--groups", "c,a"},
                                                    {"c", "a"},
                                                    {"--property", "y", "--dependent"},
                                                    "Groups: c (n=7), a (n=7)"},
                                           SameCase{"many-series",
                                                    {"--by", "g"},
                                                    {"b", "a", "c"},
                                                    {"--property", "1", "--effects", "--p-values"},
                                                    "Groups: b (n=7), a (n=7), c (n=7)"},
                                           SameCase{"nd-similarity",
                                                    {"--by", "g", "--properties", "x,y", "--groups",
                                                     "a,b,c"},
                                                    {"a", "b", "c"},
                                                    {"--p-values"},
                                                    "Groups: a (n=7), b (n=6), c (n=7)"},
                                           SameCase{"describe",
                                                    {"--by", "g"},
                                                    {"b", "a", "c"},
                                                    {"--property", "x", "--classes", "3", "--law",
                                                     "uniform", "--p-values"},
                                                    "Groups: b (n=7), a (n=7), c (n=7)"}),
                         [](const ::testing::TestParamInfo<SameCase>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

// The example data's two towns in one file, and the three filling lines in an SPSS file whose
// value labels name them: the same texts as from the separate files.
TEST(GroupedForms, TheExampleDataAsFromItsFiles) {
  const CliOutcome towns = runCli({"two-series", example("body-towns.csv"), "--by", "town",
                                   "--property", "weight", "--effects"});
  ASSERT_EQ(towns.code, 0) << towns.err;
  const CliOutcome files = runCli({"two-series", example("body-north.csv"),
                                   example("body-south.csv"), "--property", "weight", "--effects"});
  EXPECT_EQ(towns.out, "Groups: north (n=120), south (n=110)\n" + files.out);
  EXPECT_EQ(towns.err, "");

  const CliOutcome lines = runCli({"many-series", exportFile("lines-haven.sav"), "--by", "line",
                                   "--property", "grams", "--groups", "line A,line B,line C"});
  ASSERT_EQ(lines.code, 0) << lines.err;
  const CliOutcome lineFiles =
      runCli({"many-series", example("line-a.txt"), example("line-b.txt"), example("line-c.txt")});
  EXPECT_EQ(lines.out, "Groups: line A (n=48), line B (n=52), line C (n=45)\n" + lineFiles.out);
  EXPECT_EQ(lines.err,
            "Left out 2 rows of \"" + exportFile("lines-haven.sav") + "\" with missing values.\n");
}

struct ErrorCase {
  const char* name;
  std::vector<std::string> args;  // "%t" stands for the table, "%s" for the SPSS file
  int code;
  const char* error;  // the first line of standard error, the same stand-ins
};

class GroupedErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(GroupedErrors, SayWhatIsWrong) {
  const ErrorCase& c = GetParam();
  TempDir dir;
  const std::string table = dir.write("t.csv", "g,x\na,1\nb,2\na,3\nb,4\nc,5\nc,6\nd,7\n");
  const std::string spss = exportFile("lines-haven.sav");
  const auto fill = [&](std::string text) {
    for (const auto& [mark, file] : {std::pair<std::string, std::string>{"%t", table},
                                     std::pair<std::string, std::string>{"%s", spss}})
      for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
        text.replace(at, 2, file);
    return text;
  };
  std::vector<std::string> args;
  for (const std::string& a : c.args) args.push_back(fill(a));
  const CliOutcome r = runCli(args);
  EXPECT_EQ(r.code, c.code) << r.err;
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')), fill(c.error));
}

INSTANTIATE_TEST_SUITE_P(
    Table, GroupedErrors,
    ::testing::Values(
        ErrorCase{"TwoOfThree",
                  {"two-series", "%s", "--by", "line", "--property", "grams"},
                  2,
                  "statorium-cli two-series: the column \"line\" of \"%s\" has 3 groups (line B, "
                  "line A, line C): choose two with --groups A,B"},
        ErrorCase{"UnknownGroup",
                  {"many-series", "%s", "--by", "line", "--property", "grams", "--groups",
                   "line A,line D"},
                  1,
                  "The column \"line\" of \"%s\" has no group \"line D\"."},
        ErrorCase{"NoSuchColumn",
                  {"many-series", "%t", "--by", "lane", "--property", "x"},
                  2,
                  "statorium-cli many-series: The file \"%t\" has no column \"lane\" to group by."},
        ErrorCase{"NoSuchProperty",
                  {"describe", "%t", "--by", "g", "--property", "y"},
                  2,
                  "statorium-cli describe: The file \"%t\" has no property y"},
        ErrorCase{"NoProperty",
                  {"two-series", "%t", "--by", "g", "--groups", "a,b"},
                  2,
                  "statorium-cli two-series: --by needs --property N|NAME"},
        ErrorCase{"GroupsWithoutBy",
                  {"many-series", "%t", "%t", "--groups", "a,b"},
                  2,
                  "statorium-cli many-series: --groups needs --by COLUMN"},
        ErrorCase{"TwoFilesBy",
                  {"many-series", "%t", "%t", "--by", "g", "--property", "x"},
                  2,
                  "statorium-cli many-series: --by takes one FILE"},
        ErrorCase{"ThreeOfTwo",
                  {"two-series", "%t", "--by", "g", "--property", "x", "--groups", "a,b,c"},
                  2,
                  "statorium-cli two-series: --groups must name two groups"},
        ErrorCase{"PropertiesElsewhere",
                  {"many-series", "%t", "--by", "g", "--property", "x", "--properties", "x"},
                  2,
                  "statorium-cli many-series: unknown option '--properties'. Did you mean "
                  "'--property'?"},
        // A group of one value is a group; the check refuses it as it refuses such a file.
        ErrorCase{"AGroupOfOneValue",
                  {"many-series", "%t", "--by", "g", "--property", "x"},
                  1,
                  "The series \"d\" has fewer than two values."},
        ErrorCase{"OneGroupChosen",
                  {"many-series", "%t", "--by", "g", "--property", "x", "--groups", "a"},
                  1,
                  "Only one group of column \"g\" of \"%t\" is chosen: a check compares two at "
                  "least."}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// The Groups: line comes first even when a group then fails, so that the failure's group is
// seen among the others.
TEST(GroupedForms, GroupsLineBeforeAFailingGroup) {
  TempDir dir;
  const std::string table = dir.write("t.csv", "g,x\na,1\nb,2\na,3\nd,7\n");
  const CliOutcome r =
      runCli({"two-series", table, "--by", "g", "--property", "x", "--groups", "a,d"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "Groups: a (n=2), d (n=1)\n");
}

}  // namespace
