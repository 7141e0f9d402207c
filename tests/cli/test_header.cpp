// statorium-cli --header: how the first row of a table is read, on the files of R, LibreOffice
// and openpyxl (tests/data/exports/header), and properties named by years.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/clirunner.h"

namespace {

using statorium::test::CliOutcome;
using statorium::test::linesOf;

const statorium::test::CliCommand describe{"describe"};

std::string exported(const char* name) {
  return (std::filesystem::path(STATORIUM_SOURCE_DIR) / "tests" / "data" / "exports" / "header" /
          name)
      .string();
}

bool mentions(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Each value of --header on the wide table of years R wrote: the values counted, and whether the
// note about row 1 comes.
TEST(CliHeader, TheThreeReadingsOfAHeaderOfYears) {
  const std::string years = exported("years-r.csv");
  const std::string note = "Read row 1 of \"" + years + "\"";
  struct Case {
    std::vector<std::string> header;
    const char* values;
    bool noted;
  };
  const std::vector<Case> cases = {
      {{}, "Values: 20", true},
      {{"--header", "auto"}, "Values: 20", true},
      {{"--header=yes"}, "Values: 20", false},
      {{"--header", "no"}, "Values: 21", false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {years, "--property", "1"};
    args.insert(args.end(), c.header.begin(), c.header.end());
    SCOPED_TRACE(testing::PrintToString(args));
    const CliOutcome r = describe(args);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(linesOf(r.out).front(), c.values);
    EXPECT_EQ(mentions(r.err, note), c.noted) << r.err;
  }
}

// A year names its column: --property 2019 takes it, in a text table and below the titles of a
// report sheet, whose leaving out is noted.
TEST(CliHeader, APropertyNamedByAYear) {
  for (const char* name : {"years-r.csv", "report-libreoffice.xlsx", "report-libreoffice.ods"}) {
    SCOPED_TRACE(name);
    const CliOutcome r = describe({exported(name), "--property", "2021"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(linesOf(r.out).front(), "Values: 18");
    EXPECT_TRUE(mentions(r.err, "Left out 2 missing values")) << r.err;
  }
  const CliOutcome report = describe({exported("report-openpyxl.xlsx"), "--property=2019"});
  ASSERT_EQ(report.code, 0) << report.err;
  EXPECT_EQ(linesOf(report.out).front(), "Values: 20");
  EXPECT_TRUE(mentions(report.err, "from row 4 and left out the 2 rows above it")) << report.err;
  // Read as values, the years name nothing.
  const CliOutcome none = describe({exported("years-r.csv"), "--property", "2019", "--header",
                                    "no"});
  EXPECT_EQ(none.code, 2);
  EXPECT_TRUE(mentions(none.err, "has no property 2019")) << none.err;
}

// --header belongs to the commands that read tables; a bad value and a missing one are usage
// errors.
TEST(CliHeader, UsageOfTheOption) {
  const std::string years = exported("years-r.csv");
  const CliOutcome bad = describe({years, "--header", "maybe"});
  EXPECT_EQ(bad.code, 2);
  EXPECT_TRUE(mentions(bad.err, "bad header choice 'maybe' (yes, no or auto)")) << bad.err;
  EXPECT_EQ(describe({years, "--header"}).code, 2);
  const CliOutcome twod = statorium::test::runCli({"twod", years, "--header", "no"});
  EXPECT_EQ(twod.code, 0) << twod.err;
  const CliOutcome generate = statorium::test::runCli(
      {"generate", "--law", "normal", "--size", "10", "--out", "x.txt", "--header", "no"});
  EXPECT_EQ(generate.code, 2);
  EXPECT_TRUE(mentions(generate.err, "'--header'")) << generate.err;
}

}  // namespace
