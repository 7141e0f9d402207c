// statorium-cli twod: the report of two properties of a statobject, the property options, the
// turned pair, failures with and without a partial report, and usage errors.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>

#include "core/base/numtext.h"
#include "tests/cli/clirunner.h"
#include "tests/core/stafiles.h"
#include "tests/support/tempdir.h"

namespace {

using statorium::test::CliOutcome;
using statorium::test::linesOf;
using statorium::test::TempDir;
using statorium::test::writeStaFile;
using Lines = std::vector<std::string>;

const statorium::test::CliCommand twod{"twod"};

// Twenty pairs falling with x (the same as in the core's report test), and a third property
// with mean 4.5 and s = sqrt(165 / 19): the edges of its mean are 4.5 -+ t(0.025, 19) s / sqrt(20)
// (R's t.test: 3.1208 to 5.8792).
const std::vector<long double> kX = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                     11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
const std::vector<long double> kY = {31, 27, 29, 24, 26, 22, 25, 20, 23, 18,
                                     21, 17, 19, 14, 16, 15, 12, 13, 9,  11};
const std::vector<long double> kZ = {5, 3, 8, 1, 9, 2, 7, 4, 6, 0, 5, 3, 8, 1, 9, 2, 7, 4, 6, 0};

class TwoDCommand : public ::testing::Test {
 protected:
  TempDir dir;
  std::string file = writeStaFile(dir, "three.sta", {kX, kY, kZ});
};

TEST_F(TwoDCommand, PrintsTheReportOfTheChosenProperties) {
  const CliOutcome r = twod({file});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const Lines lines = linesOf(r.out);
  ASSERT_EQ(lines.size(), 40u);
  EXPECT_EQ(lines[1], "E{x}=10.5000 in [7.7312;13.2688]");
  EXPECT_EQ(lines[3], "E{y}=19.6000 in [16.6698;22.5302]");
  EXPECT_EQ(lines[21], "There is linear regressive dependence.");
  EXPECT_EQ(lines[39], "Model is good.");
  EXPECT_EQ(twod({file, "--x", "1", "--y", "2"}).out, r.out);

  // Properties count from 1; X and Y may be swapped, but a property paired with itself would
  // only give verdicts that mean nothing (R<>0 with t=9999): a usage error.
  EXPECT_EQ(linesOf(twod({file, "--x", "2", "--y", "1"}).out)[1],
            "E{x}=19.6000 in [16.6698;22.5302]");
  const Lines third = linesOf(twod({file, "--y", "3"}).out);
  EXPECT_EQ(third[3], "E{y}=4.5000 in [3.1208;5.8792]");
  const CliOutcome same = twod({file, "--x", "3", "--y", "3"});
  EXPECT_EQ(same.code, 2);
  EXPECT_EQ(same.out, "");
}

// After each verdict its p-value: the normal law check's chi-square of 4 beyond 1.5841 (R:
// 0.81165, a hair below the half); the similarity's doubled smaller one, of the paired t
// (0.0031844 doubled); the others far below 0.0001 (cor.test, aov, lm).
TEST_F(TwoDCommand, PValuesFollowTheVerdicts) {
  const Lines lines = linesOf(twod({file, "--p-values"}).out);
  const Lines plain = linesOf(twod({file}).out);
  ASSERT_EQ(lines.size(), plain.size() + 9);
  EXPECT_EQ(lines[6], plain[6]);
  EXPECT_EQ(lines[7], "p < 0.0001");   // R<>0
  EXPECT_EQ(lines[10], "p < 0.0001");  // Ro<>0
  EXPECT_EQ(lines[15], "It is normal law.");
  EXPECT_EQ(lines[16], "p = 0.8116");
  EXPECT_EQ(lines[21], "Facts are not similar.");
  EXPECT_EQ(lines[22], "p = 0.0064");
  EXPECT_EQ(lines[25], "There is linear regressive dependence.");
  EXPECT_EQ(lines[26], "p < 0.0001");
  EXPECT_EQ(lines[27], "a<>0");
  EXPECT_EQ(lines[28], "p < 0.0001");
  // The two model checks, each followed by its own p-value: the F of lm(y ~ x), 223.19 on 1
  // and 18 degrees (R: 1.4e-11), and of lm(y ~ x + I(x^2)), 106.01 on 2 and 17 (2.5e-10).
  EXPECT_EQ(lines[lines.size() - 8], "Model is good.");
  EXPECT_EQ(lines[lines.size() - 7], "p < 0.0001");
  EXPECT_EQ(lines[lines.size() - 2], "Model is good.");
  EXPECT_EQ(lines[lines.size() - 1], "p < 0.0001");
}

TEST_F(TwoDCommand, IndependentTurnsThePairAndTheLocaleSetsTheSeparator) {
  const Lines turned = linesOf(twod({file, "--independent"}).out);
  EXPECT_EQ(turned[6], "R=0 (t=0.0000) - not important");
  statorium::DecimalSeparatorScope comma(',');
  const Lines lines = linesOf(twod({file}).out);
  EXPECT_EQ(lines[1], "E{x}=10,5000 in [7,7312;13,2688]");
  EXPECT_EQ(lines[6], "R<>0 (t=-14,9397) - important");
  EXPECT_EQ(lines[18], "Facts are not similar.");
}

TEST_F(TwoDCommand, Failures) {
  const std::string one = writeStaFile(dir, "one.sta", {kX});
  const CliOutcome single = twod({one});
  EXPECT_EQ(single.code, 1);
  EXPECT_EQ(single.out, "");
  EXPECT_EQ(single.err,
            "The statobject has fewer than two properties: no two-dimensional analysis.\n");

  const CliOutcome missing = twod({file, "--y", "4"});
  EXPECT_EQ(missing.code, 2);
  EXPECT_EQ(
      missing.err.rfind("statorium-cli twod: The file \"" + file + "\" has no property 4\n", 0), 0u)
      << missing.err;

  const CliOutcome unreadable = twod({dir.file("none.sta")});
  EXPECT_EQ(unreadable.code, 1);
  EXPECT_EQ(unreadable.err.rfind("Cannot open file \"", 0), 0u) << unreadable.err;

  const std::string constant =
      writeStaFile(dir, "constant.sta", {kX, std::vector<long double>(20, 4)});
  const CliOutcome equal = twod({constant});
  EXPECT_EQ(equal.code, 1);
  EXPECT_EQ(equal.out, "");
  EXPECT_EQ(equal.err,
            "The values of property #2 are all equal: it has no spread to correlate or "
            "standardize.\n");

  const std::string few = writeStaFile(dir, "few.sta", {{1, 2, 3}, {3, 1, 2}});
  EXPECT_EQ(twod({few}).err, "The two-dimensional analysis needs at least 4 pairs of values.\n");

  // Y near the largest double: the report is written up to the verdicts, and the parabola's
  // band above the largest double stops the run. What was printed stays.
  std::vector<long double> huge;
  for (int i = 1; i <= 10; ++i) huge.push_back(i % 2 ? 0 : 1.7e308L);
  const std::string far = writeStaFile(dir, "far.sta", {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, huge});
  const CliOutcome partial = twod({far});
  EXPECT_EQ(partial.code, 1);
  EXPECT_EQ(partial.err, "Floating point overflow\n");
  const Lines lines = linesOf(partial.out);
  ASSERT_EQ(lines.size(), 22u);
  EXPECT_EQ(lines[21], "Facts are independent.");
}

TEST_F(TwoDCommand, UsageErrors) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{},
                                               {file, "--x"},
                                               {file, "--x", "0"},
                                               {file, "--y", "two"},
                                               {file, "--dependent"},
                                               {file, file}}) {
    const CliOutcome r = twod(args);
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Usage: statorium-cli twod FILE [--x I] [--y J] [--independent]"),
              std::string::npos);
  }
  EXPECT_EQ(twod({"--help"}).code, 0);
}

// The built program under the C locale.
TEST_F(TwoDCommand, Executable) {
  const std::string out = dir.file("out.txt"), err = dir.file("err.txt");
  const std::string cmd = "LC_ALL=C " + std::string(STATORIUM_CLI_PATH) + " twod '" + file +
                          "' --y 3 >'" + out + "' 2>'" + err + "'";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(linesOf(TempDir::read(out))[3], "E{y}=4.5000 in [3.1208;5.8792]");
  EXPECT_EQ(TempDir::read(err), "");
}

}  // namespace
