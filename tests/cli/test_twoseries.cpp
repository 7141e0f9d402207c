// statorium-cli two-series: output blocks, the paired variant, too few series and failures.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "tests/cli/clirunner.h"
#include "tests/support/tempdir.h"

namespace {

using statorium::test::CliOutcome;
using statorium::test::TempDir;

const statorium::test::CliCommand twoSeries{"two-series"};

TEST(TwoSeriesCommand, PrintsBothBlocks) {
  TempDir dir;
  const std::string a = dir.write("a.txt", "1\n2\n3\n4\n5\n");
  const std::string b = dir.write("b.txt", "2\n4\n6\n8\n10\n");
  const CliOutcome r = twoSeries({a, b});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string sep = "-----------------------------\n";
  EXPECT_EQ(r.out.substr(0, r.out.find("\n\n") + 2),
            "u = -1.576\nu(0.05) = 1.960\n" + sep + "Accepted. Series are similar.\n\n");
  EXPECT_NE(r.out.find("\nt = -1.897\n"), std::string::npos) << r.out;
  EXPECT_NE(twoSeries({a, b, "--dependent"}).out.find("\nt = -4.243\n"), std::string::npos);
}

// The p-values are those of R's var.test, t.test (Welch's and paired) and the normal u.
TEST(TwoSeriesCommand, PValuesFollowTheirVerdicts) {
  TempDir dir;
  const std::string a = dir.write("a.txt", "1\n2\n3\n4\n5\n");
  const std::string b = dir.write("b.txt", "2\n4\n6\n8\n10\n");
  const std::string sep = "-----------------------------\n";
  EXPECT_EQ(twoSeries({a, b, "--p-values"}).out,
            "u = -1.576\nu(0.05) = 1.960\n" + sep +
                "Accepted. Series are similar.\np = 0.1150\n\n" +
                "f = 4.000\nf(0.05,4,4) = 9.605\n" + sep + "Accepted. D1 = D2.\np = 0.2080\n\n" +
                "t = -1.897\nt(0.05/2) = 2.459\n" + sep + "Accepted. m1 = m2.\np = 0.1075\n");
  const std::string paired = twoSeries({a, b, "--dependent", "--p-values"}).out;
  EXPECT_NE(paired.find("t(0.05/2) = 2.776\n" + sep + "Rejected. m1 != m2.\np = 0.0132\n"),
            std::string::npos)
      << paired;
  // Far beyond: the text says so instead of a row of zeros.
  std::string far;
  for (int i = 0; i < 40; ++i) far += std::to_string(1000 + i) + "\n";
  const std::string c = dir.write("c.txt", far);
  EXPECT_NE(twoSeries({a, c, "--p-values"}).out.find("Rejected. m1 != m2.\np < 0.0001\n"),
            std::string::npos);
}

// The same pairs in three units give the same paired t and verdict: R's paired t.test on the
// differences -0.4, -0.3, 0.1, -0.7, -0.4, -0.5 has mean(d) / (sd(d) / sqrt(6)) = -3.379
// (computed apart in exact fractions with python3).
TEST(TwoSeriesCommand, PairedTInAnyUnit) {
  TempDir dir;
  const struct {
    const char* x;
    const char* y;
  } units[] = {
      {"5.2\n4.8\n6.1\n5.5\n5.0\n4.6\n", "5.6\n5.1\n6.0\n6.2\n5.4\n5.1\n"},
      {"5200\n4800\n6100\n5500\n5000\n4600\n", "5600\n5100\n6000\n6200\n5400\n5100\n"},
      {"5.2e-6\n4.8e-6\n6.1e-6\n5.5e-6\n5.0e-6\n4.6e-6\n",
       "5.6e-6\n5.1e-6\n6.0e-6\n6.2e-6\n5.4e-6\n5.1e-6\n"},
  };
  const std::string sep = "-----------------------------\n";
  for (const auto& u : units) {
    const CliOutcome r =
        twoSeries({dir.write("x.txt", u.x), dir.write("y.txt", u.y), "--dependent"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\nt = -3.379\nt(0.05/2) = 2.571\n" + sep + "Rejected. m1 != m2.\n"),
              std::string::npos)
        << r.out;
  }
}

TEST(TwoSeriesCommand, TooFewSeriesFailuresAndUsage) {
  TempDir dir;
  const std::string a = dir.write("a.txt", "1\n2\n3\n");
  // A file that cannot be read is an error naming it, not a result.
  const CliOutcome missing = twoSeries({a, dir.file("none.txt")});
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err,
            "Cannot open file \"" + dir.file("none.txt") + "\". No such file or directory\n");
  // A series without spread is named before any line: no criterion can compare it.
  const std::string e = dir.write("e.txt", "4\n4\n4\n");
  const CliOutcome equal = twoSeries({a, e});
  EXPECT_EQ(equal.code, 1);
  EXPECT_EQ(equal.err,
            "The values of the series \"" + e + "\" are all equal: it has no spread to compare.\n");
  EXPECT_EQ(equal.out, "");
  // Paired series whose differences are all the same leave t nothing to measure: the
  // U-criterion's lines, then the message.
  const std::string shifted = dir.write("shifted.txt", "0.5\n1.5\n2.5\n");
  const CliOutcome paired = twoSeries({a, shifted, "--dependent"});
  EXPECT_EQ(paired.code, 1);
  EXPECT_EQ(paired.err,
            "The differences of the paired series are all equal: they have no spread to test.\n");
  EXPECT_EQ(paired.out.rfind("u = 0.655\n", 0), 0u) << paired.out;
  EXPECT_EQ(twoSeries({a, shifted}).code, 0);  // independent series have their t
  EXPECT_EQ(twoSeries({a}).code, 2);
  EXPECT_EQ(twoSeries({a, a, a}).code, 2);
  EXPECT_EQ(twoSeries({a, a, "--paired"}).code, 2);
}

// After the verdicts, an empty line and the three effect sizes. The body heights of the example
// data: R's t.test(north, south)$conf.int, Hedges' g by its formula (the core tests give it) and
// var.test(north, south)$conf.int. The difference is 3.6825 exactly; the decimal digits of the
// files, read in extended precision, leave it just below the half (R's doubles just above).
TEST(TwoSeriesCommand, EffectsAfterTheVerdicts) {
  const std::string examples = std::string(STATORIUM_SOURCE_DIR) + "/data/examples/";
  const std::string north = examples + "body-north.csv", south = examples + "body-south.csv";
  const CliOutcome r = twoSeries({north, south, "--effects"});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string plain = twoSeries({north, south}).out;
  EXPECT_EQ(r.out, plain + "\n" +
                       "Difference of means = 3.682 in [1.805;5.560]\n"
                       "Hedges' g = 0.505 in [0.243;0.767]\n"
                       "Ratio of variances = 1.327 in [0.915;1.916]\n");
  // Two pairs give the paired difference its interval, but Hedges' g no correction for bias:
  // the line computed is printed, then the reason.
  TempDir dir;
  const std::string a = dir.write("a.txt", "1\n2\n"), b = dir.write("b.txt", "0.5\n2.25\n");
  const CliOutcome paired = twoSeries({a, b, "--dependent", "--effects"});
  EXPECT_EQ(paired.code, 1);
  EXPECT_EQ(paired.err,
            "Hedges' g needs three pairs at least: with two its correction for bias is 0.\n");
  // R: t.test(c(1, 2), c(0.5, 2.25), paired = TRUE)$conf.int = -4.6398 4.8898.
  EXPECT_NE(
      paired.out.find("Accepted. m1 = m2.\n\nDifference of means = 0.125 in [-4.640;4.890]\n"),
      std::string::npos)
      << paired.out;
}

// --property takes the same column of both files, by number or by its header's name.
TEST(TwoSeriesCommand, PropertyOfEachFile) {
  TempDir dir;
  const std::string a = dir.write("a.txt", "1\n2\n3\n4\n5\n");
  const std::string b = dir.write("b.txt", "2\n4\n6\n8\n10\n");
  const std::string wa = dir.write("wa.csv", "other,size\n7,1\n1,2\n9,3\n3,4\n4,5\n");
  const std::string wb = dir.write("wb.csv", "other,size\n2,2\n8,4\n1,6\n5,8\n3,10\n");
  const std::string expected = twoSeries({a, b, "--effects"}).out;
  EXPECT_EQ(twoSeries({wa, wb, "--property", "2", "--effects"}).out, expected);
  EXPECT_EQ(twoSeries({wa, wb, "--effects", "--property=size"}).out, expected);
  EXPECT_NE(twoSeries({wa, wb, "--effects"}).out, expected);  // the first column by default
  EXPECT_EQ(twoSeries({wa, wb, "--property", "1"}).out, twoSeries({wa, wb}).out);
  // A property one of the files lacks is a usage error naming it, before any line.
  const CliOutcome missing = twoSeries({wa, a, "--property", "2"});
  EXPECT_EQ(missing.code, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find(a), std::string::npos) << missing.err;
  EXPECT_EQ(twoSeries({wa, wb, "--property", "weight"}).code, 2);
  EXPECT_EQ(twoSeries({wa, wb, "--property", "0"}).code, 2);
  EXPECT_EQ(twoSeries({wa, wb, "--property"}).code, 2);
}

}  // namespace
