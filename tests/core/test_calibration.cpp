// A small seeded run of the calibration (tests/calibration/cases.cpp): every verdict's real
// level under its null hypothesis stays between 3% and 6.5% (at 30 values a sample, Pearson's
// criterion's also at 200), and the two-dimensional normal law check keeps its power.
// The bounds are the binomial ones that a test of level exactly 3% or 6.5% (power exactly 90%)
// passes with probability above 1 - 1e-6 over all the checks together.

#include <gtest/gtest.h>

#include <boost/math/distributions/binomial.hpp>
#include <string>

#include "tests/calibration/cases.h"
#include "tests/calibration/coverage.h"

namespace statorium {
namespace {

using calibration::Options;
using calibration::Result;

bool isPearson(const std::string& test) {
  return test.rfind("Pearson", 0) == 0;
}

constexpr double kAllChecksFail = 1e-6;

TEST(Calibration, RealLevelsStayNearTheNominal) {
  Options o;
  o.samples = 3000;
  o.sizes = {30};
  o.seed = 17;
  std::vector<Result> nulls;
  for (const Result& r : calibration::runAll(o))
    if (r.null && !isPearson(r.test)) nulls.push_back(r);
  // Pearson's criterion at 30 values, where its classes merge to expect 1 rather than 5 for a
  // degree of freedom, and at 200, where they expect 5; nearly every sample keeps one.
  o.sizes = {30, 200};
  o.only = "Pearson";
  int pearson = 0;
  for (const Result& r : calibration::runAll(o)) {
    if (!r.null) continue;
    ++pearson;
    ASSERT_GE(r.samples, o.samples * 9 / 10) << r.test;
    nulls.push_back(r);
  }
  EXPECT_EQ(pearson, 8);
  ASSERT_GE(nulls.size(), 31u);
  // Each count gets an equal share of the failure probability, half to each side.
  const double tail = kAllChecksFail / (2.0 * static_cast<double>(nulls.size()));
  for (const Result& r : nulls) {
    const boost::math::binomial_distribution<double> low(r.samples, 0.03), high(r.samples, 0.065);
    EXPECT_GE(r.rejected, boost::math::quantile(low, tail)) << r.test << ", " << r.data;
    EXPECT_LE(r.rejected, boost::math::quantile(boost::math::complement(high, tail)))
        << r.test << ", " << r.data;
  }
}

// The printed 95% intervals of the mean, the deviation, the correlation and the regression's
// coefficients hold their true value between 93.5% and 96.5% of the time at 20 values, where
// large-sample errors fall short most (the binomial bounds of a coverage exactly at those edges,
// as above; enough samples to tell the 92% of the deviation's normal-error interval); every
// other interval printed covers at least 90% (the table in docs/validation.md states each).
TEST(Calibration, PrintedIntervalsCoverTheirTrueValues) {
  constexpr int kSamples = 16000;
  const std::vector<calibration::Coverage> rows = calibration::measureCoverage(kSamples, {20}, 29);
  ASSERT_EQ(rows.size(), 13u);
  const double tail = kAllChecksFail / (2.0 * static_cast<double>(rows.size()));
  for (const calibration::Coverage& c : rows) {
    const bool held = c.interval.find("Average") != std::string::npos ||
                      c.interval.find("Standard Deviation") != std::string::npos ||
                      c.interval.find("{") != std::string::npos || c.interval.ends_with(": R") ||
                      c.interval.ends_with(": a") || c.interval.ends_with(": b");
    ASSERT_GE(c.samples, kSamples * 99 / 100) << c.interval;
    const boost::math::binomial_distribution<double> low(c.samples, held ? 0.935 : 0.90),
        high(c.samples, 0.965);
    EXPECT_GE(c.covered, boost::math::quantile(low, tail)) << c.interval << ", n = " << c.size;
    if (held)
      EXPECT_LE(c.covered, boost::math::quantile(boost::math::complement(high, tail)))
          << c.interval << ", n = " << c.size;
  }
}

TEST(Calibration, TheNormalLawCheckRejectsFlatAndSkewedPairs) {
  Options o;
  o.samples = 300;
  o.sizes = {100};
  o.seed = 23;
  o.only = "normal law check";
  const boost::math::binomial_distribution<double> power(o.samples, 0.9);
  const double least = boost::math::quantile(power, kAllChecksFail / 2);
  int alternatives = 0;
  for (const Result& r : calibration::runAll(o)) {
    if (r.null) continue;
    ++alternatives;
    EXPECT_GE(r.rejected, least) << r.data;
  }
  EXPECT_EQ(alternatives, 2);
}

}  // namespace
}  // namespace statorium
