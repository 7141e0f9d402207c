// The verdicts' texts with their p-values: which line each p-value follows, for every kind of
// result, and that results a failure left short are shown as they are.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/stats/pvaluelines.h"

namespace statorium {
namespace {

using Lines = std::vector<std::string>;

TEST(PValueLines, FollowTheLinesTheyBelongTo) {
  // The p-values pair with the lines by index. The first has none, so nothing follows "a", and 0.5
  // is shown after "b".
  EXPECT_EQ(withPValueLines({"a", "b", "c"}, {std::nullopt, 0.5L}),
            (Lines{"a", "b", "p = 0.5000", "c"}));
  // A p-value below 0.0001 is shown as "p < 0.0001". The second p-value has no line to follow, so
  // it is dropped.
  EXPECT_EQ(withPValueLines({"a"}, {1e-6L, 0.5L}), (Lines{"a", "p < 0.0001"}));
  // A criterion's p-value is added on a line of its own, and with none the text comes back as it
  // was.
  EXPECT_EQ(criterionWithPValue("Kolmogorov's criteria: ...", 0.25L),
            "Kolmogorov's criteria: ...\np = 0.2500");
  EXPECT_EQ(criterionWithPValue("Criterias: ", std::nullopt), "Criterias: ");
}

TEST(PValueLines, TwoSeriesMemosAsFarAsTheyWentOnly) {
  const Lines u = {"u = 1", "u(0.05) = 1.960", "---", "Accepted."};
  const Lines normal = {"f", "f(0.05)", "---", "Accepted.", "", "t", "t(0.05)", "---", "Accepted."};
  TwoSeriesPValues p;
  p.u = 0.1L;
  p.f = 0.2L;
  p.t = 0.3L;
  p.normalReached = true;
  Lines uLines = u, normalLines = normal;
  // The u p-value is added after the u memo's verdict. The f and t p-values each follow their own
  // "Accepted.", so the normal memo grows by two lines.
  addTwoSeriesPValues(uLines, normalLines, p);
  EXPECT_EQ(uLines, (Lines{"u = 1", "u(0.05) = 1.960", "---", "Accepted.", "p = 0.1000"}));
  // The f verdict sits at index 3, so its p-value takes index 4 and pushes the t block down by
  // one.
  EXPECT_EQ(normalLines[4], "p = 0.2000");
  EXPECT_EQ(normalLines.back(), "p = 0.3000");
  EXPECT_EQ(normalLines.size(), normal.size() + 2);
  // A failure before the normal laws' criteria: their memo is left as it is.
  p.normalReached = false;
  Lines shortU = {"u = 1"}, failed = {"The normal law check failed"};
  // When the normal criteria were not reached, neither memo gains a line, including a u memo with
  // no verdict.
  addTwoSeriesPValues(shortU, failed, p);
  EXPECT_EQ(shortU, Lines{"u = 1"});
  EXPECT_EQ(failed, Lines{"The normal law check failed"});
}

TEST(PValueLines, ManySeriesAndSimilarityVerdicts) {
  ManySeriesLines few;
  few.bartlett = few.variance = few.rank = {"You need at least two series."};
  // Lists that hold only the too-few-series message come back unchanged.
  EXPECT_EQ(withManySeriesPValues(few).bartlett, few.bartlett);
  ManySeriesLines checked;
  checked.bartlett = {"X2", "Accepted."};
  checked.variance = {"F", "Rejected."};
  checked.rank = {"H", "Accepted."};
  checked.pBartlett = 0.5L;
  checked.pVariance = 0.01L;
  checked.pRank = 0.9L;
  // Each criterion's p-value is added at the end of its own list.
  const ManySeriesLines shown = withManySeriesPValues(checked);
  EXPECT_EQ(shown.bartlett.back(), "p = 0.5000");
  EXPECT_EQ(shown.variance.back(), "p = 0.0100");
  EXPECT_EQ(shown.rank.back(), "p = 0.9000");

  // Each "Accepted." or "Rejected." line takes the next p-value in order, whatever text follows
  // the verdict.
  EXPECT_EQ(withSimilarityPValues({"a", "b", "Accepted. x", "c", "Rejected. y"}, {0.5L, 0.01L}),
            (Lines{"a", "b", "Accepted. x", "p = 0.5000", "c", "Rejected. y", "p = 0.0100"}));
  // Without a verdict line, no p-value is shown.
  EXPECT_EQ(withSimilarityPValues({"You need more statobjects"}, {0.5L}),
            Lines{"You need more statobjects"});
}

TEST(PValueLines, TwoDimensionalVerdictsByTheirBlock) {
  TwoDPValues p;
  p.R = 0.01L;
  p.linearModel = 0.2L;
  p.parabolicModel = 0.3L;
  // The R p-value follows the "R<>0" line, and each model's p-value follows that model's verdict
  // line.
  const Lines lines = {"R<>0 (5%)",   "LINEAR MODEL:", "Model is good.", "PARABOLIC MODEL:",
                       "Model is not good.", "a=0"};
  // "a=0" has no p-value in this run: none is shown.
  EXPECT_EQ(withTwoDPValues(lines, p),
            (Lines{"R<>0 (5%)", "p = 0.0100", "LINEAR MODEL:", "Model is good.", "p = 0.2000",
                   "PARABOLIC MODEL:", "Model is not good.", "p = 0.3000", "a=0"}));
  // The regression p-value follows the verdict and comes before the lines after it.
  EXPECT_EQ(withRegressionPValue({"Model is good.", "S2 = 1"}, 0.04L),
            (Lines{"Model is good.", "p = 0.0400", "S2 = 1"}));
}

}  // namespace
}  // namespace statorium
