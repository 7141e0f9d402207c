// statorium-cli generate: the series file, the evaluation lines, seeds and usage errors.

#include <gtest/gtest.h>

#include <sstream>

#include "core/model/values.h"
#include "tests/cli/clirunner.h"
#include "tests/support/tempdir.h"

namespace {

using statorium::test::CliOutcome;
using statorium::test::linesOf;
using statorium::test::TempDir;

const statorium::test::CliCommand generate{"generate"};

TEST(Generate, WritesTheSeriesAndPrintsItsEvaluation) {
  TempDir dir;
  const struct {
    std::vector<std::string> args;
    size_t lines;
    const char* first;
  } cases[] = {
      {{"--law", "exponential", "--size", "300"}, 2, "L = "},
      {{"--law", "normal", "--size", "300", "--sigma", "2", "--m", "5"}, 4, "S = "},
      {{"--law", "weibull", "--size", "300", "--alpha", "3", "--beta", "2"}, 4, "a = "},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    const std::string path = dir.file("series");
    args.insert(args.end(), {"--out", path, "--seed", "9"});
    const CliOutcome r = generate(args);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<std::string> got = linesOf(r.out);
    ASSERT_EQ(got.size(), c.lines) << r.out;
    EXPECT_EQ(got[0].rfind(c.first, 0), 0u) << got[0];
    statorium::TValues values;
    values.LoadFromTxtFile(path);
    EXPECT_EQ(values.count(), 300);
  }
}

// Each check followed by its two-sided p-value, 2 (1 - Phi(|t|)) of its unrounded t.
TEST(Generate, PValuesFollowTheChecks) {
  TempDir dir;
  const CliOutcome r = generate({"--law", "weibull", "--size", "100", "--alpha", "10.5", "--beta",
                                 "4.2", "--out", dir.file("w"), "--seed", "5", "--p-values"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "a = 1.665\nb = 4.490\na = a0: rejected 2.012\np = 0.0442\n"
            "b = b0: accepted -0.591\np = 0.5542\n");
}

TEST(Generate, TheSameSeedGivesTheSameSeries) {
  TempDir dir;
  auto run = [&](const std::string& name, const std::string& seed) {
    const std::string path = dir.file(name);
    const CliOutcome r =
        generate({"--law", "normal", "--size", "50", "--out", path, "--seed", seed});
    EXPECT_EQ(r.code, 0) << r.err;
    return std::make_pair(r.out, TempDir::read(path));
  };
  const auto a = run("a", "123");
  EXPECT_EQ(a, run("b", "123"));
  EXPECT_NE(a.second, run("c", "124").second);
}

TEST(Generate, UsageAndAnalysisErrors) {
  TempDir dir;
  const std::string out = dir.file("s");
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--size", "10", "--out", out},
           {"--law", "gamma", "--size", "10", "--out", out},
           {"--law", "normal", "--out", out},
           {"--law", "normal", "--size", "10"},
           {"--law", "normal", "--size", "-1", "--out", out},
           {"--law", "normal", "--size", "10", "--out", out, "--sigma", "x"}}) {
    const CliOutcome r = generate(args);
    EXPECT_EQ(r.code, 2) << r.err;
  }
  // A rate of zero divides by zero, as the window's does.
  const CliOutcome zero =
      generate({"--law", "exponential", "--size", "10", "--lambda", "0", "--out", out});
  EXPECT_EQ(zero.code, 1);
  EXPECT_EQ(zero.err,
            "Floating point division by zero: λ is 0; enter a positive number for it.\n");
}

}  // namespace
