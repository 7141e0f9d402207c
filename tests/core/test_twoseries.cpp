// The two-series similarity check against hand-worked cases.

#include <gtest/gtest.h>

#include <cmath>

#include "core/base/numtext.h"
#include "core/model/statsobject.h"
#include "core/numeric/quantiles.h"
#include "core/session/checkseries.h"
#include "core/stats/twoseries.h"
#include "tests/core/errortext.h"
#include "tests/support/near.h"
#include "tests/support/tempdir.h"

namespace statorium {
namespace {

using Lines = std::vector<std::string>;

struct Check {
  Lines u, normal;
};

Check check(const TValues& a, const TValues& b, bool dependent) {
  Check c;
  TwoSeriesCheck(a, b, dependent, c.u, c.normal);
  return c;
}

std::string f3(long double v) {
  return formatFixed(v, 3);
}

// 1..5 against 2, 4, ..., 10: m1 = 3, m2 = 6, s1^2 = 2.5, s2^2 = 10.
// Pairs: 2 = 2 and 4 = 4 count one half each, 3 > 2, 4 > 2, 5 > 2, 5 > 4: W = 5; the two
// pooled pairs of ties take (6 + 6) / (10 * 9) from 11, so
// u = (5 - 12.5) / sqrt(25 / 12 * (11 - 12 / 90)) = -1.576. f = 10 / 2.5 = 4. Independent t =
// -3 / sqrt(2.5/5 + 10/5) = -1.897 with Welch's 6.25 / (0.25/4 + 4/4) = 5.882 degrees of
// freedom; paired differences -1..-5: t = sqrt(5) * -3 / sqrt(2.5) with 4. All three tests are
// two-sided: u against U(0.025) = 1.960, f against f(0.025, 4, 4) = 9.605, t against
// t(0.025, 5.882) = 2.459 and t(0.025, 4) = 2.776. The p-values are R's (var.test, t.test,
// wilcox.test without continuity correction, whose normal approximation corrects for ties).
TEST(TwoSeries, HandWorkedCase) {
  const TValues a({1, 2, 3, 4, 5}), b({2, 4, 6, 8, 10});
  TwoSeriesPValues p;
  Check independent;
  TwoSeriesCheck(a, b, false, independent.u, independent.normal, &p);
  EXPECT_EQ(independent.u, (Lines{"u = -1.576", "u(0.05) = 1.960", "-----------------------------",
                                  "Accepted. Series are similar."}));
  EXPECT_EQ(independent.normal,
            (Lines{"f = 4.000", "f(0.05,4,4) = 9.605", "-----------------------------",
                   "Accepted. D1 = D2.", "", "t = -1.897", "t(0.05/2) = 2.459",
                   "-----------------------------", "Accepted. m1 = m2."}));
  EXPECT_NEAR_REL(p.u, 0.1149610010L, 1e-9L);
  EXPECT_NEAR_REL(p.f, 0.208L, 1e-15L);
  EXPECT_NEAR_REL(p.t, 0.1075311949L, 1e-9L);
  EXPECT_EQ(uCriterionHint(p), "u = -1.576, p = 0.1150");
  EXPECT_EQ(normalChecksHint(p), "f = 4.000, p = 0.2080\nt = -1.897, p = 0.1075");
  Check paired;
  TwoSeriesCheck(a, b, true, paired.u, paired.normal, &p);
  EXPECT_EQ(paired.u, independent.u);
  EXPECT_EQ(paired.normal[5], "t = -4.243");
  EXPECT_EQ(paired.normal[6], "t(0.05/2) = 2.776");
  EXPECT_EQ(paired.normal[8], "Rejected. m1 != m2.");
  EXPECT_NEAR_REL(p.t, 0.01323559956L, 1e-9L);
  EXPECT_EQ(normalChecksHint(p), "f = 4.000, p = 0.2080\nt = -4.243, p = 0.0132");
}

TEST(TwoSeries, TheLargerVarianceGivesTheNumeratorsDegreesOfFreedom) {
  const TValues narrow({1, 2, 3, 4}), wide({0, 10, 20, 30, 40, 50});
  EXPECT_EQ(check(narrow, wide, false).normal[1].rfind("f(0.05,5,3) = ", 0), 0u);
  EXPECT_EQ(check(wide, narrow, false).normal[1].rfind("f(0.05,5,3) = ", 0), 0u);
  // The critical value is the upper 2.5% point of that ratio: 14.885.
  EXPECT_EQ(check(narrow, wide, false).normal[1], "f(0.05,5,3) = 14.885");
}

TEST(TwoSeries, TheSameSeriesTwiceIsSimilarInEveryRespect) {
  const TValues a({3, 1, 4, 1, 5, 9, 2, 6});
  const Check c = check(a, a, false);
  EXPECT_EQ(c.u[0], "u = 0.000");
  EXPECT_EQ(c.normal[0], "f = 1.000");
  EXPECT_EQ(c.normal[5], "t = 0.000");
  EXPECT_EQ(c.normal[8], "Accepted. m1 = m2.");
  // Paired with itself every difference is 0: no spread, so nothing for t to measure.
  Lines u, normal;
  EXPECT_EQ(test::errorText([&] { TwoSeriesCheck(a, a, true, u, normal); }), kEqualDifferences);
  EXPECT_EQ(u, c.u);
  EXPECT_EQ(normal, Lines(c.normal.begin(), c.normal.begin() + 5));
}

TEST(TwoSeries, PairsStopAtTheShorterSeries) {
  // Ten pairs differing by exactly 1; the longer series' tail would change everything.
  std::vector<long double> x, y;
  for (int i = 0; i < 15; ++i) y.push_back(i * i);
  for (int i = 0; i < 10; ++i) x.push_back(i * i + 1);
  x[9] += 0.5L;  // one difference apart: d = 1 (9 times) and 1.5, mean 1.05, s = sqrt(0.025)
  const Check c = check(TValues(x), TValues(y), true);
  EXPECT_EQ(c.normal[5], "t = " + f3(std::sqrt(10.0L) * 1.05L / std::sqrt(0.025L)));
  EXPECT_EQ(c.normal[5], "t = 21.000");
  EXPECT_EQ(c.normal[6], "t(0.05/2) = 2.262");
  EXPECT_EQ(c.normal[8], "Rejected. m1 != m2.");
}

// Paired differences that are all the same have no spread: t would be their mean over zero,
// whatever the unit. The U- and F-criterion lines stay complete, the t-criterion gives its
// message. Differences equal only up to the rounding of decimal fractions count as equal.
TEST(TwoSeries, EqualDifferencesHaveTheirOwnMessage) {
  const struct {
    std::vector<long double> x, y;
  } cases[] = {
      {{1, 4, 9, 16, 25}, {0, 3, 8, 15, 24}},            // every difference 1
      {{1.1L, 2.1L, 3.7L, 10.3L}, {1, 2, 3.6L, 10.2L}},  // 0.1 each, in decimal fractions
      {{5, 7, 8}, {5, 7, 8}},                            // the same series: every difference 0
  };
  for (const auto& c : cases) {
    Lines u, normal;
    EXPECT_EQ(test::errorText([&] { TwoSeriesCheck(TValues(c.x), TValues(c.y), true, u, normal); }),
              kEqualDifferences)
        << c.x.front();
    EXPECT_EQ(u.size(), 4u);
    EXPECT_EQ(normal.size(), 5u);  // the F-criterion and the empty line after it
  }
}

// The F-criterion's p-value is two-sided from both tails: a variance ratio just above 1 whose
// numerator has more degrees of freedom lies below the median of F(13, 4), so twice its upper
// tail exceeds 1 and was cut to 1.0000. R's var.test gives 0.88766789912777 either way round.
TEST(TwoSeries, FCriterionPValueTakesTheSmallerTail) {
  const TValues many(
      {9.4L, 9.9L, 9.8L, 9.8L, 7.8L, 12, 11.7L, 8.6L, 9.4L, 8.8L, 7.9L, 12.2L, 10.4L, 10.1L}),
      few({10.9L, 9.5L, 9.1L, 7.2L, 10.1L});
  for (const bool swapped : {false, true}) {
    TwoSeriesPValues p;
    Check c;
    TwoSeriesCheck(swapped ? few : many, swapped ? many : few, false, c.u, c.normal, &p);
    EXPECT_NEAR_REL(p.fStatistic, 1.0032199291844752L, 1e-12L) << swapped;
    EXPECT_NEAR_REL(p.f, 0.88766789912777488L, 1e-10L) << swapped;
    EXPECT_EQ(c.normal[3], "Accepted. D1 = D2.") << swapped;
  }
}

// The paired t does not depend on the unit of the values: the same pairs in litres, millilitres
// and cubic metres give the same t and verdict. The differences are -0.4, -0.3, 0.1, -0.7, -0.4,
// -0.5: mean -11/30, variance 53/750, so t = mean(d) / (sd(d) / sqrt(6)) = -3.378623 (computed
// apart in exact fractions with python3), beyond t(0.025, 5) = 2.571, as R's paired t.test has
// it. A constant added to sd(d) gave -2.455, accepted, in the smallest unit.
TEST(TwoSeries, PairedTDoesNotDependOnTheUnit) {
  const std::vector<long double> x = {5.2L, 4.8L, 6.1L, 5.5L, 5.0L, 4.6L};
  const std::vector<long double> y = {5.6L, 5.1L, 6.0L, 6.2L, 5.4L, 5.1L};
  for (const long double scale : {1.0L, 1000.0L, 1e-6L}) {
    std::vector<long double> sx, sy;
    for (long double v : x) sx.push_back(v * scale);
    for (long double v : y) sy.push_back(v * scale);
    TwoSeriesPValues p;
    Check c;
    TwoSeriesCheck(TValues(sx), TValues(sy), true, c.u, c.normal, &p);
    EXPECT_EQ(c.normal[5], "t = -3.379") << scale;
    EXPECT_EQ(c.normal[6], "t(0.05/2) = 2.571") << scale;
    EXPECT_EQ(c.normal[8], "Rejected. m1 != m2.") << scale;
    EXPECT_NEAR_REL(p.tStatistic, -3.3786231425867315144L, 1e-12L) << scale;
  }
}

TEST(TwoSeries, DegenerateSeriesFailAfterTheUCriterionLines) {
  const struct {
    TValues a, b;
    const char* error;
  } cases[] = {
      {TValues({1}), TValues({1, 2, 3}), test::kInvalidOp},
      {TValues({1, 2, 3}), TValues({5, 5, 5}), "Floating point division by zero"},
      {TValues({5, 5}), TValues({5, 5, 5}), test::kInvalidOp},
  };
  for (const auto& c : cases) {
    Lines u, normal;
    TwoSeriesPValues p;
    EXPECT_EQ(test::errorText([&] { TwoSeriesCheck(c.a, c.b, false, u, normal, &p); }), c.error);
    EXPECT_EQ(u.size(), 4u);
    EXPECT_TRUE(normal.empty());
    // The U-criterion's hint holds its own statistic; the normal checks have none.
    EXPECT_EQ(uCriterionHint(p).substr(0, u[0].size() + 1), u[0] + ",");
    EXPECT_EQ(normalChecksHint(p), "");
  }
}

TEST(TwoSeries, ReadingTheSeries) {
  test::TempDir dir;
  TStatsObject obj;
  obj.addValues(TValues({7, 8, 9}));
  obj.addValues(TValues({1}));
  obj.writeObject(dir.file("obj.STA"));
  ASSERT_TRUE(readCheckSeries(dir.file("obj.STA")));
  EXPECT_EQ(readCheckSeries(dir.file("obj.STA"))->data(), (std::vector<long double>{7, 8, 9}));
  EXPECT_EQ(readCheckSeries(dir.write("s.txt", "2\n1\n"))->data(),
            (std::vector<long double>{2, 1}));
  EXPECT_FALSE(readCheckSeries(dir.file("missing.txt")));
  EXPECT_FALSE(readCheckSeries(dir.write("cut.sta", std::string("\x05\x00\x00\x00", 4))));
}

}  // namespace
}  // namespace statorium
