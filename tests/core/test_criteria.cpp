// The rank statistic of two samples and the goodness-of-fit criteria of Kolmogorov and Pearson.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "core/model/exponentlaw.h"
#include "core/model/normallaw.h"
#include "core/model/uniformlaw.h"
#include "core/model/variants.h"
#include "core/model/weibulllaw.h"
#include "core/stats/fitcriteria.h"
#include "core/stats/ucriteria.h"
#include "tests/core/errortext.h"
#include "tests/support/near.h"
#include "tests/support/samples.h"

namespace statorium {
namespace {

using test::errorText;
using test::kInvalidOp;
using test::seriesOf;

TVariants classesOf(std::vector<long double> values, int32_t count) {
  TVariants classes;
  classes.setClasses(seriesOf(std::move(values)), count);
  return classes;
}

// The normalized statistic from a literal count of the pairs: x > y counts 1, x = y one half.
long double pairCountStatistic(const std::vector<long double>& xs,
                               const std::vector<long double>& ys) {
  long double W = 0;
  for (const long double x : xs)
    for (const long double y : ys) W += x > y ? 1 : x == y ? 0.5L : 0;
  // The ties of the pooled values, as t^2 - 1 once for each of the t equal values of a run.
  std::vector<long double> pooled = xs;
  pooled.insert(pooled.end(), ys.begin(), ys.end());
  long double ties = 0;
  for (const long double v : pooled) {
    const long double t = std::count(pooled.begin(), pooled.end(), v);
    ties += t * t - 1;
  }
  const long double n = xs.size(), m = ys.size(), N = n + m;
  return (W - n * m / 2) / std::sqrt(n * m * (N + 1 - ties / (N * (N - 1))) / 12);
}

// Reproducible random numbers: uniform on (0, 1) from the raw 64-bit generator, whose output
// the language fixes.
class Random {
 public:
  explicit Random(uint64_t seed) : m_gen(seed) {}
  long double uniform() { return ((m_gen() >> 11) + 0.5L) / 9007199254740992.0L; }
  long double exponential(long double lambda) { return -std::log(uniform()) / lambda; }
  long double normal(long double m, long double s) {
    const long double r = std::sqrt(-2 * std::log(uniform()));
    return m + s * r * std::cos(2 * 3.14159265358979323846L * uniform());
  }
  long double weibull(long double alpha, long double beta) {
    return alpha * std::pow(-std::log(uniform()), 1 / beta);
  }

 private:
  std::mt19937_64 m_gen;
};

TEST(UCriteria, SeparatedSamples) {
  // W = 0 and (0 - 4.5) / sqrt(9 * 7 / 12).
  const TValues low({1, 2, 3}), high({4, 5, 6});
  EXPECT_NEAR_REL(UCriteria(low, high), -1.9639610121239315L, 1e-15);
  EXPECT_NEAR_REL(UCriteria(high, low), 1.9639610121239315L, 1e-15);
}

TEST(UCriteria, EqualValuesCountOneHalf) {
  // Two identical samples: every tie counts one half, W = n m / 2.
  const TValues same({1, 2, 2, 3, 7});
  EXPECT_EQ(UCriteria(same, same), 0);
  // 2, 2 against 2: W = 1 of 2 pairs.
  EXPECT_EQ(UCriteria(TValues({2, 2}), TValues({2})), 0);
  // 1, 2 against 2, 3: only the tie counts, W = 0.5; the pair of 2s takes 6 / 12 from N + 1 = 5:
  // (0.5 - 2) / sqrt(4 / 12 * 4.5).
  EXPECT_NEAR_REL(UCriteria(TValues({1, 2}), TValues({2, 3})), -1.5L / std::sqrt(1.5L), 1e-15);
  // Values that are all equal: nothing sets the samples apart.
  EXPECT_EQ(UCriteria(TValues({4, 4, 4}), TValues({4, 4})), 0);
}

// Scores of a five-point scale, full of ties: W = 24.5 of 100 pairs, and the runs of equal
// pooled values give sum(t^3 - t) = 594 over N = 20, so the variance of W is
// 100 / 12 * (21 - 594 / 380) and u = -2.0036 (computed apart in exact fractions with python3;
// R's wilcox.test without continuity correction has the same z), beyond U(0.025) = 1.960. The
// variance without ties, 100 * 21 / 12, gave -1.9276 and a wrong acceptance. Without ties the
// statistic is the plain one.
TEST(UCriteria, TiesShrinkTheVarianceOfW) {
  const TValues low({1, 1, 1, 1, 1, 2, 2, 4, 5, 5}), high({1, 2, 3, 4, 4, 5, 5, 5, 5, 5});
  EXPECT_NEAR_REL(UCriteria(low, high), -2.003631958109593254814L, 1e-15);
  EXPECT_NEAR_REL(UCriteria(high, low), 2.003631958109593254814L, 1e-15);
  EXPECT_NEAR_REL(UCriteria(TValues({1, 2, 3}), TValues({4, 5, 6})), -1.9639610121239315L, 1e-15);
}

TEST(UCriteria, AgreesWithTheLiteralPairCount) {
  // Small unsorted samples of few distinct values, so that ties are frequent.
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    Random random(seed);
    std::vector<long double> xs(1 + seed % 7), ys(1 + seed * 3 % 11);
    for (long double& x : xs) x = std::floor(random.uniform() * 6) / 2;
    for (long double& y : ys) y = std::floor(random.uniform() * 6) / 2 - 0.5L;
    EXPECT_NEAR_REL(UCriteria(TValues(xs), TValues(ys)), pairCountStatistic(xs, ys), 1e-15)
        << "seed " << seed;
  }
}

TEST(UCriteria, LargeSamplesAreExact) {
  // 1100 values each: 0..1099 against 0.5..1099.5 gives W = 1099 * 1100 / 2, 550 below n m / 2,
  // over sqrt(1100^2 * 2201 / 12).
  std::vector<long double> a(1100), b(1100);
  for (int i = 0; i < 1100; ++i) a[i] = i, b[i] = i + 0.5L;
  EXPECT_NEAR_REL(UCriteria(TValues(a), TValues(b)), -550 / (1100 * std::sqrt(2201 / 12.0L)),
                  1e-15);

  // 10^5 shuffled values each, with every value of the first sample tied once in the second:
  // W = n (n - 1) / 2 + n / 2 = n m / 2, so the result is exactly 0.
  const int n = 100000;
  std::vector<long double> xs(n);
  for (int i = 0; i < n; ++i) xs[i] = i * 0.25L;
  std::vector<long double> ys = xs;
  std::shuffle(xs.begin(), xs.end(), std::mt19937_64(7));
  std::shuffle(ys.begin(), ys.end(), std::mt19937_64(8));
  const TValues first(xs), second(ys);
  EXPECT_EQ(UCriteria(first, second), 0);
}

TEST(UCriteria, AnEmptySampleFails) {
  EXPECT_EQ(errorText([] { UCriteria(TValues(), TValues({1, 2})); }), kInvalidOp);
  EXPECT_EQ(errorText([] { UCriteria(TValues({1}), TValues()); }), kInvalidOp);
}

TEST(KolmogorovsCriterion, DistanceComparesTheLawWithBothSidesOfEachStep) {
  // Uniform on [0, 4] against 1, 2, 3: F = 1/4, 1/2, 3/4; Fn steps from 0 to 1/3 at 1, to 2/3
  // at 2 and to 1 at 3. sup |F - Fn| is 1/4 (F(3) = 3/4 against 1, F(1) = 1/4 against 0). The
  // law at the previous variant against Fn at this one (F(2) = 1/2 against Fn(3) = 1) measured
  // 1/2, a distance no x has.
  TUniformLaw law;
  law.a = 0;
  law.b = 4;
  EXPECT_NEAR_REL(KolmogorovsDistance(seriesOf({1, 2, 3}), law), 0.25L, 1e-15);

  // A single variant: Fn steps from 0 to 1 at x0, so D = max(F(x0), 1 - F(x0)).
  TExponentLaw exponent;
  exponent.Lambda = 1;
  const TVariants single = seriesOf({1, 1, 1, 1});
  const long double dMax = 1 - std::exp(-1.0L);
  EXPECT_NEAR_REL(KolmogorovsDistance(single, exponent), dMax, 1e-15);
  // Lambda = 1 is the law fitted to the four values: their distance has the fitted law's law.
  const long double p = FittedDistanceProbability(FittedLaw::Exponential, 2 * dMax, 4);
  EXPECT_TRUE(KolmogorovsCheck(single, exponent, p));
  EXPECT_FALSE(KolmogorovsCheck(single, exponent, p * (1 + 1e-12L)));
}

TEST(KolmogorovsCriterion, ProbabilityApproachesTheLimitingDistribution) {
  // Published points of the limiting Kolmogorov distribution: P(lambda >= 1.2238) = 0.10,
  // 1.3581 -> 0.05, 1.6276 -> 0.01; the small-sample factors vanish for large N.
  const struct {
    long double lambda, p;
  } cases[] = {{1.2238L, 0.10L}, {1.3581L, 0.05L}, {1.6276L, 0.01L}};
  for (const auto& c : cases) {
    EXPECT_NEAR_ABS(KolmogorovsProbability(c.lambda, 100000000), c.p, 1e-4)
        << "lambda=" << c.lambda;
    // For fewer observations the same distance is less probable.
    EXPECT_LT(KolmogorovsProbability(c.lambda, 100), c.p);
  }
}

TEST(KolmogorovsCriterion, AnAlmostExactFitIsAccepted) {
  // 1..100000 against the uniform law fitted to them: lambda is tiny, below every tabled
  // quantile, and the fit is accepted at every level; a law too wide is rejected.
  std::vector<long double> values;
  for (int i = 1; i <= 100000; ++i) values.push_back(i);
  const TVariants series = seriesOf(values);
  TUniformLaw law;
  law.evaluateParams(series);
  for (long double level : {0.01L, 0.05L, 0.5L, 0.99L})
    EXPECT_TRUE(KolmogorovsCheck(series, law, level));
  EXPECT_GT(KolmogorovsPValue(series, law), 0.999L);
  TUniformLaw narrow;
  narrow.a = 0;
  narrow.b = 120000;
  EXPECT_LT(KolmogorovsPValue(series, narrow), 0.01L);
  EXPECT_FALSE(KolmogorovsCheck(series, narrow, 0.01L));

  // Below the tables' sizes Kolmogorov's law stands, whose four terms cannot describe small
  // lambda: 1/6, 1/2, 5/6 against the uniform law on [0, 1] have D = 1/6 and lambda = 0.2887,
  // where the series alone gives 1.99, no probability at all. Its p-value is 1 there.
  const TVariants three = seriesOf({1.0L / 6, 0.5L, 5.0L / 6});
  law.a = 0;
  law.b = 1;
  const long double lambda = std::sqrt(3.0L) * KolmogorovsDistance(three, law);
  ASSERT_LT(lambda, kKolmogorovSeriesFloor);
  EXPECT_GT(KolmogorovsProbability(lambda, 3), 1);
  EXPECT_EQ(KolmogorovsPValue(three, law), 1);
  for (long double level : {0.01L, 0.05L, 0.5L, 0.99L})
    EXPECT_TRUE(KolmogorovsCheck(three, law, level));
  law.b = 0.7L;
  const long double far = std::sqrt(3.0L) * KolmogorovsDistance(three, law);
  EXPECT_EQ(KolmogorovsPValue(three, law), std::clamp(KolmogorovsProbability(far, 3), 0.0L, 1.0L));
}

TEST(KolmogorovsCriterion, EdfDistanceTakesBothSidesOfEachStep) {
  // The same distance by Lilliefors' name: 1/4 for 1, 2, 3 against the uniform law on [0, 4].
  TUniformLaw law;
  law.a = 0;
  law.b = 4;
  EXPECT_NEAR_REL(EdfDistance(seriesOf({1, 2, 3}), law), 0.25L, 1e-15);
  // A repeated value is one step: 1, 1 against uniform on [0, 2] is 1/2 on both sides.
  law.b = 2;
  EXPECT_NEAR_REL(EdfDistance(seriesOf({1, 1}), law), 0.5L, 1e-15);
}

TEST(KolmogorovsCriterion, LillieforsProbabilityForTheFittedNormalLaw) {
  // Stephens' points of the modified distance D (sqrt N - 0.01 + 0.85 / sqrt N): 0.819 at 0.10,
  // 0.895 at 0.05, 0.955 at 0.025, 1.035 at 0.01, the same for every N.
  const struct {
    long double modified, p;
  } points[] = {{0.819L, 0.10L}, {0.895L, 0.05L}, {0.955L, 0.025L}, {1.035L, 0.01L}};
  for (const int32_t n : {20, 100}) {
    const long double scale = std::sqrt(n * 1.0L) - 0.01L + 0.85L / std::sqrt(n * 1.0L);
    for (const auto& c : points)
      EXPECT_NEAR_ABS(LillieforsProbability(c.modified / scale, n), c.p, 0.12 * c.p)
          << n << " " << c.modified;
  }
  EXPECT_EQ(LillieforsProbability(0.01L, 50), 1);
  EXPECT_LT(LillieforsProbability(0.9L, 50), 1e-100L);
  EXPECT_EQ(errorText([] { LillieforsProbability(0.1L, 4); }), kInvalidOp);

  // 2, 3, 3, 4, 5, 5, 5, 6, 6, 7, 7, 8, 9, 10, 12, 14: the fitted normal law (m = 6.625,
  // sigma = 3.32415, the standard deviation) is farthest from Fn at 7 (F(7) = 0.54491 against
  // 11/16), D = 0.14259, Stephens' 0.59924, probability 0.51919 by the polynomial: the figures
  // of the published test computed in R with pnorm.
  const TVariants sixteen = seriesOf({2, 3, 3, 4, 5, 5, 5, 6, 6, 7, 7, 8, 9, 10, 12, 14});
  TNormalLaw normal;
  normal.evaluateParams(sixteen);
  EXPECT_NEAR_ABS(EdfDistance(sixteen, normal), 0.14259, 1e-5);
  EXPECT_NEAR_ABS(KolmogorovsPValue(sixteen, normal), 0.51919, 1e-4);
  // The statistic the hints show is the one the probability belongs to: sqrt(16) D.
  EXPECT_NEAR_REL(KolmogorovsStatistic(sixteen, normal), 4 * EdfDistance(sixteen, normal), 1e-18L);
  TExponentLaw exponent;
  exponent.evaluateParams(sixteen);
  EXPECT_NEAR_REL(KolmogorovsStatistic(sixteen, exponent),
                  4 * KolmogorovsDistance(sixteen, exponent), 1e-18L);
  EXPECT_TRUE(KolmogorovsCheck(sixteen, normal, 0.519L));
  EXPECT_FALSE(KolmogorovsCheck(sixteen, normal, 0.52L));
}

// The tables of the distance from a fitted exponential law against the published points of
// Stephens' modified distance (D - 0.2 / N)(sqrt N + 0.26 + 0.5 / sqrt N), the same for every N:
// 0.926 at 0.15, 0.990 at 0.10, 1.094 at 0.05, 1.190 at 0.025, 1.308 at 0.01 (M. A. Stephens,
// "EDF statistics for goodness of fit and some comparisons", JASA 69, 1974, Table 1A). The
// tables give 0.0083 to 0.0092 at his 1% point, within 12% of his other levels.
TEST(KolmogorovsCriterion, FittedExponentialLawAgreesWithStephensPoints) {
  const struct {
    long double modified, p;
  } points[] = {
      {0.926L, 0.15L}, {0.990L, 0.10L}, {1.094L, 0.05L}, {1.190L, 0.025L}, {1.308L, 0.01L}};
  for (const int32_t n : {10, 20, 45, 100, 300, 1000}) {
    const long double root = std::sqrt(n * 1.0L);
    for (const auto& c : points) {
      const long double d = c.modified / (root + 0.26L + 0.5L / root) + 0.2L / n;
      EXPECT_NEAR_ABS(FittedDistanceProbability(FittedLaw::Exponential, root * d, n), c.p,
                      0.2 * c.p)
          << n << " " << c.modified;
    }
  }
}

// The probability falls with lambda, stays within [0, 1] beyond the tabled levels, and is the
// tabled level at a tabled quantile; fewer values than the tables hold fail.
TEST(KolmogorovsCriterion, FittedDistanceProbabilityIsADistribution) {
  for (const FittedLaw law : {FittedLaw::Exponential, FittedLaw::Uniform, FittedLaw::Weibull}) {
    for (const int32_t n : {4, 7, 13, 20, 450, 2000, 100000}) {
      long double previous = 1;
      for (long double lambda = 0; lambda <= 4; lambda += 0.01L) {
        const long double p = FittedDistanceProbability(law, lambda, n);
        EXPECT_LE(p, previous) << n << " " << lambda;
        EXPECT_GE(p, 0);
        previous = p;
      }
      EXPECT_GT(FittedDistanceProbability(law, 0, n), 0.999L);
      EXPECT_LT(FittedDistanceProbability(law, 4, n), 1e-6L);
    }
    const size_t size = 11, level = 20;  // N = 20, 0.05
    ASSERT_EQ(kFittedSizes[size], 20);
    ASSERT_EQ(kFittedLevels[level], 0.05L);
    EXPECT_NEAR_REL(FittedDistanceProbability(
                        law, fittedtables::kQuantiles[static_cast<int>(law)][size][level], 20),
                    0.05L, 1e-12L);
    EXPECT_EQ(errorText([&] { FittedDistanceProbability(law, 1, kFittedLeast - 1); }), kInvalidOp);
  }
}

// The criterion with the fitted laws' tables holds its level at sizes between the tabled ones
// and beyond them (the seeded calibration run takes 30 values), and the exponential law's
// criterion finds gamma(2) samples of 20 far more often than Kolmogorov's law let it (1.7%):
// R's ks.test, which keeps Kolmogorov's law with the rate estimated, finds 9.3% of the
// calibration's samples (39.5% here).
TEST(KolmogorovsCriterion, FittedLawsHoldTheirLevel) {
  const struct {
    const char* name;
    std::function<long double(std::mt19937_64&)> draw;
    std::function<std::unique_ptr<TLaw>()> law;
    int n;
    double low, high;  // bounds of the share rejected of 2000 samples
  } cases[] = {
      {"exponential, 13",
       [](std::mt19937_64& g) { return std::exponential_distribution<double>(0.5)(g); },
       [] { return std::make_unique<TExponentLaw>(); }, 13, 0.03, 0.07},
      {"uniform, 13",
       [](std::mt19937_64& g) { return std::uniform_real_distribution<double>(2, 7)(g); },
       [] { return std::make_unique<TUniformLaw>(); }, 13, 0.03, 0.07},
      {"Weibull, 13",
       [](std::mt19937_64& g) { return std::weibull_distribution<double>(1.5, 3)(g); },
       [] { return std::make_unique<TWeibullsLaw>(); }, 13, 0.03, 0.07},
      {"exponential, 450",
       [](std::mt19937_64& g) { return std::exponential_distribution<double>(0.5)(g); },
       [] { return std::make_unique<TExponentLaw>(); }, 450, 0.03, 0.07},
      {"uniform, 450",
       [](std::mt19937_64& g) { return std::uniform_real_distribution<double>(2, 7)(g); },
       [] { return std::make_unique<TUniformLaw>(); }, 450, 0.03, 0.07},
      {"Weibull, 450",
       [](std::mt19937_64& g) { return std::weibull_distribution<double>(4.2, 2)(g); },
       [] { return std::make_unique<TWeibullsLaw>(); }, 450, 0.03, 0.07},
      {"exponential against gamma(2), 20",
       [](std::mt19937_64& g) { return std::gamma_distribution<double>(2, 1)(g); },
       [] { return std::make_unique<TExponentLaw>(); }, 20, 0.20, 1},
  };
  std::mt19937_64 rng(31);
  for (const auto& c : cases) {
    int rejected = 0;
    const int samples = 2000;
    for (int s = 0; s < samples; ++s) {
      std::vector<long double> values(static_cast<size_t>(c.n));
      for (long double& v : values) v = c.draw(rng);
      const TVariants series = seriesOf(values);
      const std::unique_ptr<TLaw> law = c.law();
      law->evaluateParams(series);
      rejected += !KolmogorovsCheck(series, *law, 0.05L);
    }
    EXPECT_GE(rejected, c.low * samples) << c.name;
    EXPECT_LE(rejected, c.high * samples) << c.name;
  }
}

// A long series is passed over on every core, each part from the count of the observations
// before it, and by blocks whose bounds pass over most of its steps: the distances must be those
// of the literal pass over every step of Fn, for every law, wherever the largest one lies.
TEST(KolmogorovsCriterion, LongSeriesGiveTheDistancesOfTheLiteralPass) {
  struct Case {
    const char* name;
    std::function<long double(std::mt19937_64&)> draw;
    std::function<std::unique_ptr<TLaw>()> law;
  };
  const Case cases[] = {
      {"normal, distinct",
       [](std::mt19937_64& g) { return std::normal_distribution<double>(100, 15)(g); },
       [] { return std::make_unique<TNormalLaw>(); }},
      {"normal, repeated",
       [](std::mt19937_64& g) {
         return std::round(std::normal_distribution<double>(100, 15)(g) * 10) / 10;
       },
       [] { return std::make_unique<TNormalLaw>(); }},
      {"normal with a cluster",  // the largest distance inside one block of a hundred values
       [](std::mt19937_64& g) {
         return g() % 50 == 0 ? 100 + std::uniform_real_distribution<double>(0, 1e-3)(g)
                              : std::normal_distribution<double>(100, 15)(g);
       },
       [] { return std::make_unique<TNormalLaw>(); }},
      {"exponential",
       [](std::mt19937_64& g) { return std::exponential_distribution<double>(0.5)(g); },
       [] { return std::make_unique<TExponentLaw>(); }},
      {"uniform",
       [](std::mt19937_64& g) { return std::uniform_real_distribution<double>(2, 7)(g); },
       [] { return std::make_unique<TUniformLaw>(); }},
      {"Weibull", [](std::mt19937_64& g) { return std::weibull_distribution<double>(1.5, 3)(g); },
       [] { return std::make_unique<TWeibullsLaw>(); }},
  };
  std::mt19937_64 rng(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<long double> values(200000);
    for (long double& v : values) v = c.draw(rng);
    std::sort(values.begin(), values.end());
    TVariants series;
    series.setVariants(TValues(values));
    const std::unique_ptr<TLaw> law = c.law();
    law->evaluateParams(series);

    const long double n = series.m_Total;
    long double edf = 0, before = 0;
    for (int k = 0; k < series.count(); ++k) {
      const long double f = law->F(series.xs()[k]);
      const long double below = before / n;
      before += series.ns()[k];
      const long double e = before / n;
      edf = std::max({edf, std::fabs(f - e), std::fabs(f - below)});
    }
    EXPECT_EQ(KolmogorovsDistance(series, *law), edf);
    EXPECT_EQ(EdfDistance(series, *law), edf);
    const KolmogorovsResult both = KolmogorovsTest(series, *law);
    EXPECT_EQ(both.pValue, KolmogorovsPValue(series, *law));
    EXPECT_EQ(both.statistic, KolmogorovsStatistic(series, *law));
  }
}

TEST(KolmogorovsCriterion, FailuresOfTheLawPassThrough) {
  TWeibullsLaw law;
  law.alpha = 1;
  law.beta = 1.5L;
  EXPECT_EQ(errorText([&] { KolmogorovsCheck(seriesOf({-1, 1, 2}), law, 0.05L); }), kInvalidOp);
}

// n values spread evenly over each class of width 1 from 0: counts[i] in class i.
std::vector<long double> valuesWithCounts(const std::vector<int>& counts) {
  std::vector<long double> values;
  for (size_t i = 0; i < counts.size(); ++i)
    for (int j = 0; j < counts[i]; ++j) values.push_back(i + (j + 0.5L) / counts[i]);
  values.front() = 0;  // the classes start at 0 and end at their count
  values.back() = static_cast<long double>(counts.size());
  return values;
}

TEST(PearsonsCriterion, SparseClassesMergeUntilEachExpectsFiveOrElseOne) {
  // The law as fitted decides the merging; the outer classes are open. Uniform on [0, 10]
  // over classes of width 2 from 0 expects N / 5 in each. Classes merged to expect 5 each that
  // leave no degree of freedom are merged to expect 1 each instead.
  TUniformLaw law;
  law.a = 0;
  law.b = 10;
  const struct {
    std::vector<int> counts;  // observations in each of the 5 classes
    int32_t merged, degrees;
  } cases[] = {
      {{1, 1, 0, 1, 1}, 2, -1},  // 0.8 each: (0.8 + 0.8), and the short rest 0.8 joins the next
      {{1, 1, 1, 1, 1}, 5, 2},   // 1 each: nothing merges to 1
      {{3, 3, 3, 3, 3}, 5, 2},   // 3 each: (3 + 3), (3 + 3 + 3) by 5 leave none, by 1 five
      {{5, 5, 5, 5, 5}, 5, 2},   // 5 each: nothing merges
  };
  for (const auto& c : cases) {
    std::vector<long double> values;
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < c.counts[i]; ++j) values.push_back(2 * i + 2 * (j + 0.5L) / c.counts[i]);
    values.front() = 0;
    values.back() = 10;
    const TVariants classes = classesOf(values, 5);
    const PearsonsSum sum = PearsonsMergedSum(classes, law);
    EXPECT_EQ(sum.classes, c.merged) << values.size();
    EXPECT_EQ(sum.degrees, c.degrees) << values.size();
    if (c.degrees <= 0) {
      // Too few classes: nothing to test, so no rejection, and no p-value.
      EXPECT_TRUE(PearsonsCheck(classes, law, 0.05L)) << values.size();
      EXPECT_EQ(errorText([&] { PearsonsPValue(classes, law); }), kInvalidOp) << values.size();
    } else {
      EXPECT_GE(PearsonsPValue(classes, law), 0.05L) << values.size();
    }
  }
}

TEST(PearsonsCriterion, TheParametersAreFittedToTheMergedClasses) {
  // 25 values in each class of width 1 from 0: uniform on [0, 5] matches them exactly. Given a
  // misplaced uniform law, the criterion still finds that member of the family, so the sum is
  // 0 and the fit is accepted at any level, with 5 - 1 - 2 = 2 degrees of freedom.
  const TVariants even = classesOf(valuesWithCounts({25, 25, 25, 25, 25}), 5);
  TUniformLaw misplaced;
  misplaced.a = -1;
  misplaced.b = 5.5L;
  const PearsonsSum fitted = PearsonsMergedSum(even, misplaced);
  EXPECT_EQ(fitted.degrees, 2);
  EXPECT_LT(fitted.statistic, 1e-9L);
  EXPECT_TRUE(PearsonsCheck(even, misplaced, 0.5L));
  EXPECT_GT(PearsonsPValue(even, misplaced), 1 - 1e-9L);

  // A zigzag no uniform law follows: every uniform law that expects something in each class
  // expects one frequency e in the three inner ones, so their counts 5, 30, 5 alone give at
  // least the least over e of the sum of (n - e)^2 / e, 2 sqrt(3 (25 + 900 + 25)) - 80 = 26.77.
  const TVariants zigzag = classesOf(valuesWithCounts({30, 5, 30, 5, 30}), 5);
  TUniformLaw law;
  law.a = 0;
  law.b = 5;
  const PearsonsSum sum = PearsonsMergedSum(zigzag, law);
  EXPECT_EQ(sum.degrees, 2);
  EXPECT_GE(sum.statistic, 2 * std::sqrt(3 * 950.0L) - 80);
  // At the law given the sum is (100 + 225 + 100 + 225 + 100) / 20 = 37.5; the fit only lowers.
  EXPECT_LE(sum.statistic, 37.5L);
  EXPECT_FALSE(PearsonsCheck(zigzag, law, 0.01L));
  EXPECT_LT(PearsonsPValue(zigzag, law), 1e-5L);
}

TEST(PearsonsCriterion, EveryFailureIsARejection) {
  // A law that expects nothing beyond the first class: everything merges into one class, which
  // leaves the criterion nothing to test (Kolmogorov's criterion sees such a law).
  const TVariants four = classesOf({0, 1.5L, 1.5L, 1.5L, 2.5L, 2.5L, 3.5L, 4}, 4);
  TUniformLaw narrow;
  narrow.a = 0;
  narrow.b = 1;
  EXPECT_EQ(PearsonsMergedSum(four, narrow).classes, 1);
  EXPECT_TRUE(PearsonsCheck(four, narrow, 0.05L));

  // A failure of the law's F at an inner boundary (-0.5) passes through the sum.
  TWeibullsLaw weibull;
  weibull.alpha = 1;
  weibull.beta = 1.5L;
  const TVariants negative = classesOf({-2, -1, 0, 1, 2, 3, 4}, 4);
  EXPECT_EQ(errorText([&] { PearsonsStatistic(negative, weibull); }), kInvalidOp);
  EXPECT_FALSE(PearsonsCheck(negative, weibull, 0.05L));
}

// Samples of 2000 values drawn from one law: both criteria accept the law fitted to them and
// reject a clearly different one. Twenty samples per law, so that the verdicts are judged as
// rates: each criterion rejects a right law in about one sample in twenty (Kolmogorov's
// criterion fewer with the laws but the normal one, where it is conservative).
TEST(FitCriteria, AcceptTheGeneratingLawAndRejectAnother) {
  using Generator = std::function<long double(Random&)>;
  using Maker = std::function<std::unique_ptr<TLaw>()>;
  const Maker normal = [] { return std::make_unique<TNormalLaw>(); };
  const Maker exponent = [] { return std::make_unique<TExponentLaw>(); };
  const Maker uniform = [] { return std::make_unique<TUniformLaw>(); };
  const Maker weibull = [] { return std::make_unique<TWeibullsLaw>(); };
  const struct {
    const char* what;
    Generator draw;
    Maker fitting, other;
  } cases[] = {
      {"normal", [](Random& r) { return r.normal(10, 2); }, normal, uniform},
      {"exponential", [](Random& r) { return r.exponential(0.5L); }, exponent, normal},
      {"uniform", [](Random& r) { return 3 + 4 * r.uniform(); }, uniform, normal},
      {"weibull", [](Random& r) { return r.weibull(2, 3); }, weibull, exponent},
  };
  const int n = 2000, samples = 20;
  for (const auto& c : cases) {
    int kolmogorovAccepts = 0, pearsonAccepts = 0, otherAccepted = 0;
    for (int seed = 1; seed <= samples; ++seed) {
      Random random(seed);
      std::vector<long double> values(n);
      for (long double& v : values) v = c.draw(random);
      const TVariants series = seriesOf(values);
      const TVariants classes = classesOf(values, TVariants::calcClassCount(n));
      const std::unique_ptr<TLaw> fitting = c.fitting(), other = c.other();
      fitting->evaluateParams(series);
      other->evaluateParams(series);
      kolmogorovAccepts += KolmogorovsCheck(series, *fitting, 0.05L);
      pearsonAccepts += PearsonsCheck(classes, *fitting, 0.05L);
      otherAccepted += KolmogorovsCheck(series, *other, 0.05L);
      otherAccepted += PearsonsCheck(classes, *other, 0.05L);
    }
    EXPECT_GE(kolmogorovAccepts, samples - 4) << c.what;
    EXPECT_GE(pearsonAccepts, samples - 4) << c.what;
    EXPECT_EQ(otherAccepted, 0) << c.what;
  }
}

}  // namespace
}  // namespace statorium
