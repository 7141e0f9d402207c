// statorium-cli many-series and experiment: output blocks, errors and usage.

#include <gtest/gtest.h>

#include <sstream>

#include "core/numeric/quantiles.h"
#include "tests/cli/clirunner.h"
#include "tests/support/tempdir.h"

namespace {

using statorium::normalTwoSided;
using statorium::test::CliOutcome;
using statorium::test::linesOf;
using statorium::test::runCli;
using statorium::test::TempDir;

// The cells of a printed grid row, empty ones included.
std::vector<std::string> cellsOf(const std::string& row) {
  std::vector<std::string> cells(1);
  for (const char c : row) {
    if (c == '\t')
      cells.emplace_back();
    else
      cells.back() += c;
  }
  return cells;
}

TEST(ManySeriesCommand, PrintsTheThreeBlocks) {
  TempDir dir;
  const std::string a = dir.write("a.txt", "1\n2\n3\n");
  const std::string b = dir.write("b.txt", "2\n4\n6\n");
  const std::string c = dir.write("c.txt", "5\n6\n7\n");
  const CliOutcome r = runCli({"many-series", a, b, c});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<std::string> out = linesOf(r.out);
  ASSERT_EQ(out.size(), 14u) << r.out;
  EXPECT_EQ(out[0], "X^2 = 1.134");
  EXPECT_EQ(out[4], "");
  EXPECT_EQ(out[5], "F = 6.000");
  EXPECT_EQ(out[9], "");
  EXPECT_EQ(out[10], "H = 5.085");
  EXPECT_EQ(out[13], "Accepted. Series are similar.");
}

// Each verdict followed by its p-value: R's bartlett.test, F(2, 6) beyond 6 (1/27) and
// chi-square of 2 beyond H = 300/59, corrected for its ties as R's kruskal.test does
// (e^-(150/59)).
TEST(ManySeriesCommand, PValuesFollowTheVerdicts) {
  TempDir dir;
  const std::string a = dir.write("a.txt", "1\n2\n3\n");
  const std::string b = dir.write("b.txt", "2\n4\n6\n");
  const std::string c = dir.write("c.txt", "5\n6\n7\n");
  const CliOutcome r = runCli({"many-series", a, b, "--p-values", c});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<std::string> out = linesOf(r.out);
  ASSERT_EQ(out.size(), 17u) << r.out;
  EXPECT_EQ(out[4], "p = 0.5672");
  EXPECT_EQ(out[10], "p = 0.0370");
  EXPECT_EQ(out[16], "p = 0.0787");
  EXPECT_EQ(out[3], "Accepted. D1 = D2 =... = D3");
  EXPECT_EQ(out[9], "Rejected. There is mI != mJ.");
}

TEST(ManySeriesCommand, FailuresAndUsage) {
  TempDir dir;
  const std::string a = dir.write("a.txt", "1\n2\n3\n");
  const std::string one = dir.write("one.txt", "4\n");
  const CliOutcome degenerate = runCli({"many-series", a, one});
  EXPECT_EQ(degenerate.code, 1);
  EXPECT_EQ(degenerate.out, "");
  EXPECT_EQ(degenerate.err, "The series \"" + one + "\" has fewer than two values.\n");
  const CliOutcome missing = runCli({"many-series", a, dir.file("missing.txt")});
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.err,
            "Cannot open file \"" + dir.file("missing.txt") + "\". No such file or directory\n");
  EXPECT_EQ(runCli({"many-series", a}).code, 2);
  EXPECT_EQ(runCli({"many-series", a, a, "--bogus"}).code, 2);
}

// After the three blocks, an empty line, eta^2 and omega^2: the filling lines of the example
// data, against the sums of R's summary(aov(grams ~ line)) (SSb / SSt = 0.0819, (SSb - 2 MSw) /
// (SSt + MSw) = 0.0686). --property takes the same column of every file.
TEST(ManySeriesCommand, EffectsAndProperty) {
  const std::string examples = std::string(STATORIUM_SOURCE_DIR) + "/data/examples/";
  const std::vector<std::string> lines = {examples + "line-a.txt", examples + "line-b.txt",
                                          examples + "line-c.txt"};
  const CliOutcome r = runCli({"many-series", lines[0], lines[1], lines[2], "--effects"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, runCli({"many-series", lines[0], lines[1], lines[2]}).out +
                       "\nEta^2 = 0.082\nOmega^2 = 0.069\n");
  TempDir dir;
  const std::string a = dir.write("a.txt", "1\n2\n3\n");
  const std::string b = dir.write("b.txt", "2\n4\n6\n");
  const std::string wa = dir.write("wa.csv", "n,v\n9,1\n1,2\n4,3\n");
  const std::string wb = dir.write("wb.csv", "n,v\n3,2\n5,4\n5,6\n");
  const std::string expected = runCli({"many-series", a, b, a, "--effects"}).out;
  EXPECT_EQ(runCli({"many-series", wa, wb, wa, "--property", "v", "--effects"}).out, expected);
  EXPECT_EQ(runCli({"many-series", wa, wb, wa, "--property", "2", "--effects"}).out, expected);
  EXPECT_EQ(runCli({"many-series", wa, wb, "--property", "3"}).code, 2);
}

TEST(ExperimentCommand, PrintsTheGridsAndRepeatsWithASeed) {
  const std::vector<std::string> args{"experiment", "--law", "normal", "--size", "60",
                                      "--checks",   "4",     "--seed", "9"};
  const CliOutcome r = runCli(args);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, runCli(args).out);
  const std::vector<std::string> out = linesOf(r.out);
  // Title, header, 4 rows, the empty row, an empty line, 2 result lines, an empty line,
  // title, 4 rows of the pair table, an empty line.
  ASSERT_EQ(out.size(), 17u) << r.out;
  EXPECT_EQ(out[0], "Evaluation details");
  EXPECT_EQ(out[1], "Parameter 1\tt-Test result\tParameter 2\tt-Test result");
  EXPECT_EQ(out[6], "\t\t\t");
  EXPECT_EQ(out[7], "");
  EXPECT_NE(out[8].find("; "), std::string::npos);
  EXPECT_NE(out[9].find("; "), std::string::npos);
  EXPECT_EQ(out[10], "");
  EXPECT_EQ(out[11], "Pair match");
  EXPECT_EQ(out[12].substr(0, 2), "\t+");
  EXPECT_EQ(out[15], "\t\t\t");
  EXPECT_EQ(out[16], "");
}

// Under each verdict cell of the details its p-value in the same column, and after each result
// line its own: the averages' p-values are those of R's t.test of the three estimates against
// the true value (sigma 100.3, m 35.2), 0.8910 and 0.4685, their scores the normal quantiles of
// half of them.
TEST(ExperimentCommand, PValuesUnderTheVerdicts) {
  const CliOutcome r = runCli({"experiment", "--law", "normal", "--size", "100", "--checks", "3",
                               "--seed", "3", "--p-values"});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<std::string> out = linesOf(r.out);
  ASSERT_GE(out.size(), 14u) << r.out;
  EXPECT_EQ(out[2], "93.475\taccepted 0.921\t25.425\taccepted 1.040");
  EXPECT_EQ(out[3], "\tp = 0.3571\t\tp = 0.2982");
  EXPECT_EQ(out[4], "111.707\taccepted -1.619\t65.463\trejected -2.654");
  EXPECT_EQ(out[5], "\tp = 0.1055\t\tp = 0.0079");
  EXPECT_EQ(out[8], "\t\t\t");
  EXPECT_EQ(out[10], "101.147; accepted -0.137");
  EXPECT_EQ(out[11], "p = 0.8910");
  EXPECT_EQ(out[12], "45.456; accepted -0.725");
  EXPECT_EQ(out[13], "p = 0.4685");
  // The pair table: under each row the p-values of its verdicts, in their columns, the
  // two-sided normal p-value of the |u| the verdict shows.
  ASSERT_EQ(out.size(), 23u) << r.out;
  EXPECT_EQ(out[15], "Pair match");
  for (int i = 0; i < 3; ++i) {
    const std::vector<std::string> verdicts = cellsOf(out[16 + 2 * i]);
    const std::vector<std::string> pValues = cellsOf(out[17 + 2 * i]);
    ASSERT_EQ(verdicts.size(), 3u) << out[16 + 2 * i];
    ASSERT_EQ(pValues.size(), 3u) << out[17 + 2 * i];
    for (size_t j = 0; j < 3; ++j) {
      SCOPED_TRACE(out[16 + 2 * i] + " / " + out[17 + 2 * i]);
      if (static_cast<int>(j) <= i) {
        EXPECT_EQ(pValues[j], "");
        continue;
      }
      const long double u = std::stold(verdicts[j].substr(2));
      ASSERT_EQ(pValues[j].rfind("p = ", 0), 0u);
      EXPECT_NEAR(std::stold(pValues[j].substr(4)), normalTwoSided(u), 1e-3L);
    }
  }
  EXPECT_EQ(out[22], "");
}

TEST(ExperimentCommand, OneCheckStopsAfterTheGrid) {
  const CliOutcome r = runCli(
      {"experiment", "--law", "exponential", "--size", "50", "--checks", "1", "--seed", "2"});
  EXPECT_EQ(r.code, 1);
  // Title, header, one row, the empty row and the line after the grid.
  EXPECT_EQ(linesOf(r.out).size(), 5u) << r.out;
  EXPECT_EQ(r.err,
            "The experiment needs at least two checks to test the average parameters; 1 was "
            "done.\n");
  EXPECT_EQ(runCli({"experiment", "--law", "normal", "--size", "50"}).code, 2);
  EXPECT_EQ(runCli({"experiment", "--law", "gamma", "--size", "5", "--checks", "2"}).code, 2);
}

}  // namespace
