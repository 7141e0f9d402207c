#include "core/stats/effectsizes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/base/errors.h"
#include "core/base/fpfault.h"
#include "core/numeric/quantiles.h"
#include "core/stats/checktext.h"
#include "core/stats/manyseries.h"
#include "core/stats/twoseries.h"

namespace statorium {

const char* const kHedgesNeedsThreePairs =
    "Hedges' g needs three pairs at least: with two its correction for bias is 0.";

namespace {

struct Moments {
  long double n = 0, mean = 0, variance = 0;  // variance with the divisor n - 1
};

// The corrected two-pass moments: deviations from the series' own mean keep a spread of 0.001
// around a million as accurate as one around zero.
Moments momentsOf(const std::vector<long double>& x) {
  Moments m;
  m.n = static_cast<long double>(x.size());
  FpScope fp;
  long double sum = 0;
  for (long double v : x) sum += v;
  m.mean = sum / m.n;
  long double correction = 0, squares = 0;
  for (long double v : x) correction += v - m.mean;
  m.mean += correction / m.n;
  for (long double v : x) squares += (v - m.mean) * (v - m.mean);
  m.variance = squares / (m.n - 1);
  fp.check(m.mean, m.variance);  // no value is 0/0, one value 0/0 too
  return m;
}

// The differences of the first min(n1, n2) pairs by position, as the paired t-criterion takes
// them. Differences whose spread is within the rounding of the values (the paired criterion's
// own rule) have none, and fail as that criterion does.
Moments pairedDifferences(const TValues& first, const TValues& second) {
  const size_t n = std::min(first.data().size(), second.data().size());
  std::vector<long double> d(n);
  long double largest = 0;
  for (size_t i = 0; i < n; ++i) {
    d[i] = first.data()[i] - second.data()[i];
    largest =
        std::fmax(largest, std::fmax(std::fabs(first.data()[i]), std::fabs(second.data()[i])));
  }
  const Moments m = momentsOf(d);
  constexpr long double kRounding = 8 * std::numeric_limits<long double>::epsilon();
  if (std::sqrt(m.variance) <= kRounding * largest) throw Error(kEqualDifferences);
  return m;
}

// Hedges' exact correction for the bias of the standardized difference at df degrees of freedom
// (Hedges 1981): Gamma(df/2) / (sqrt(df/2) Gamma((df-1)/2)), through the logarithms of Gamma so
// that large df do not overflow.
long double biasCorrection(long double df) {
  FpScope fp;
  const long double J =
      std::exp(std::lgamma(df / 2) - std::lgamma((df - 1) / 2)) / std::sqrt(df / 2);
  fp.check(J);
  return J;
}

IntervalEstimate symmetric(long double value, long double halfWidth) {
  return {value, value - halfWidth, value + halfWidth};
}

}  // namespace

IntervalEstimate differenceOfMeans(const TValues& first, const TValues& second, bool dependent) {
  if (dependent) {
    const Moments d = pairedDifferences(first, second);
    const long double q = studentT(0.025L, d.n - 1);
    FpScope fp;
    const IntervalEstimate e = symmetric(d.mean, q * std::sqrt(d.variance / d.n));
    fp.check(e.low, e.high);
    return e;
  }
  const Moments a = momentsOf(first.data()), b = momentsOf(second.data());
  FpScope fp;
  const long double w1 = a.variance / a.n, w2 = b.variance / b.n;
  // Welch-Satterthwaite's degrees of freedom.
  const long double df = (w1 + w2) * (w1 + w2) / (w1 * w1 / (a.n - 1) + w2 * w2 / (b.n - 1));
  fp.check(df);
  const long double q = studentT(0.025L, df);
  FpScope fp2;
  const IntervalEstimate e = symmetric(a.mean - b.mean, q * std::sqrt(w1 + w2));
  fp2.check(e.value, e.low, e.high);
  return e;
}

IntervalEstimate hedgesG(const TValues& first, const TValues& second, bool dependent) {
  long double d = 0, df = 0, inverseSizes = 0, total = 0;
  if (dependent) {
    const Moments m = pairedDifferences(first, second);
    if (m.n < 3) throw Error(kHedgesNeedsThreePairs);
    FpScope fp;
    d = m.mean / std::sqrt(m.variance);
    fp.check(d);
    df = m.n - 1;
    inverseSizes = 1 / m.n;
    total = m.n;
  } else {
    const Moments a = momentsOf(first.data()), b = momentsOf(second.data());
    FpScope fp;
    df = a.n + b.n - 2;
    const long double pooled = ((a.n - 1) * a.variance + (b.n - 1) * b.variance) / df;
    d = (a.mean - b.mean) / std::sqrt(pooled);
    inverseSizes = 1 / a.n + 1 / b.n;
    total = a.n + b.n;
    fp.check(d);
  }
  const long double J = biasCorrection(df);
  FpScope fp;
  // Hedges and Olkin's large-sample variance of d, times J^2 for g.
  const long double variance = J * J * (inverseSizes + d * d / (2 * total));
  const IntervalEstimate e = symmetric(J * d, U(0.025L) * std::sqrt(variance));
  fp.check(e.value, e.low, e.high);
  return e;
}

IntervalEstimate varianceRatio(const TValues& first, const TValues& second) {
  const Moments a = momentsOf(first.data()), b = momentsOf(second.data());
  FpScope fp;
  const long double ratio = a.variance / b.variance;
  fp.check(ratio);
  const long double upper = f(0.025L, a.n - 1, b.n - 1);
  const long double lowerInverse = f(0.025L, b.n - 1, a.n - 1);  // 1 / F(0.975; n1-1, n2-1)
  FpScope fp2;
  const IntervalEstimate e{ratio, ratio / upper, ratio * lowerInverse};
  fp2.check(e.low, e.high);
  return e;
}

VarianceShares varianceShares(const std::vector<TValues>& series) {
  if (series.size() < 2) throw Error(kNeedTwoSeriesAtLeast);
  std::vector<Moments> m;
  m.reserve(series.size());
  long double N = 0, sum = 0;
  for (const TValues& s : series) {
    m.push_back(momentsOf(s.data()));
    N += m.back().n;
    sum += m.back().n * m.back().mean;
  }
  const long double k = static_cast<long double>(series.size());
  FpScope fp;
  const long double grand = sum / N;
  long double between = 0, within = 0;
  for (const Moments& mi : m) {
    between += mi.n * (mi.mean - grand) * (mi.mean - grand);
    within += (mi.n - 1) * mi.variance;
  }
  const long double total = between + within;
  const long double meanWithin = within / (N - k);
  VarianceShares v;
  v.eta2 = between / total;
  v.omega2 = (between - (k - 1) * meanWithin) / (total + meanWithin);
  fp.check(v.eta2, v.omega2);
  return v;
}

void twoSeriesEffectLines(const TValues& first, const TValues& second, bool dependent,
                          std::vector<std::string>& lines) {
  const auto line = [](const std::string& name, const IntervalEstimate& e) {
    return name + " = " + checkNumber(e.value) + " in [" + checkNumber(e.low) + ";" +
           checkNumber(e.high) + "]";
  };
  lines.push_back(line("Difference of means", differenceOfMeans(first, second, dependent)));
  lines.push_back(line("Hedges' g", hedgesG(first, second, dependent)));
  lines.push_back(line("Ratio of variances", varianceRatio(first, second)));
}

std::vector<std::string> manySeriesEffectLines(const std::vector<TValues>& series) {
  const VarianceShares v = varianceShares(series);
  return {"Eta^2 = " + checkNumber(v.eta2), "Omega^2 = " + checkNumber(v.omega2)};
}

}  // namespace statorium
