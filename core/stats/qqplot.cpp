#include "core/stats/qqplot.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>

#include "core/base/errors.h"
#include "core/base/fpfault.h"
#include "core/base/largearray.h"
#include "core/model/exponentlaw.h"
#include "core/model/normallaw.h"
#include "core/model/uniformlaw.h"
#include "core/model/weibulllaw.h"
#include "core/numeric/quantiles.h"

namespace statorium {

namespace {

// The nearest double, clamped to the double range: a chart coordinate, never an infinity.
double drawn(long double v) {
  if (v > static_cast<long double>(DBL_MAX)) return DBL_MAX;
  if (v < -static_cast<long double>(DBL_MAX)) return -DBL_MAX;
  return static_cast<double>(v);
}

void checkProbability(long double p) {
  if (!(p >= 0 && p <= 1)) throw FloatError(FloatError::Kind::Invalid);
  if (p == 0 || p == 1) throw FloatError(FloatError::Kind::DivideByZero);
}

// -ln(1 - p) for 0 < p < 1, without the cancellation of 1 - p near 0.
long double minusLogComplement(long double p) {
  return -std::log1p(-p);
}

}  // namespace

long double plottingPosition(std::int64_t i, std::int64_t n) {
  const long double a = n <= 10 ? 0.375L : 0.5L;
  return (static_cast<long double>(i) - a) / (static_cast<long double>(n) + 1 - 2 * a);
}

long double normalQuantile(long double p) {
  checkProbability(p);
  // U is the upper quantile: the lower one at p is the upper one at p, mirrored.
  return -U(p);
}

// The quantile function of a fitted law, parameters taken once: the Q-Q plot asks it for a
// million positions. Faults show in the status flags, which the caller checks.
std::function<long double(long double)> quantileFunction(const TLaw& law) {
  if (const auto* normal = dynamic_cast<const TNormalLaw*>(&law)) {
    const long double m = normal->m, sigma = normal->Sigma;
    return [m, sigma](long double p) { return m + sigma * normalQuantile(p); };
  }
  if (const auto* exponential = dynamic_cast<const TExponentLaw*>(&law)) {
    const long double lambda = exponential->Lambda;
    return [lambda](long double p) { return minusLogComplement(p) / lambda; };
  }
  if (const auto* uniform = dynamic_cast<const TUniformLaw*>(&law)) {
    const long double a = uniform->a, width = uniform->b - uniform->a;
    return [a, width](long double p) { return a + p * width; };
  }
  if (const auto* weibull = dynamic_cast<const TWeibullsLaw*>(&law)) {
    const long double alpha = weibull->alpha, shape = 1 / weibull->beta;
    return [alpha, shape](long double p) {
      return alpha * std::exp(std::log(minusLogComplement(p)) * shape);
    };
  }
  throw FloatError(FloatError::Kind::Invalid);
}

long double lawQuantile(const TLaw& law, long double p) {
  checkProbability(p);
  const auto quantile = quantileFunction(law);
  FpScope fp;
  const long double x = quantile(p);
  fp.check(x);
  return finiteOrThrow(x);
}

QQPlot qqPlot(const TVariants& variants, const TLaw* law, const std::string& lawName,
              const Progress& progress) {
  QQPlot plot;
  plot.fitted = law != nullptr;
  plot.lawName = law ? lawName : "Normal";
  const std::int64_t n = variants.m_Total;
  if (n <= 0 || variants.count() == 0) return plot;

  // The normal law's quantiles are its standard ones scaled: those are symmetric about the
  // middle position, so half of them are computed and the other half mirrored.
  const TNormalLaw* normal = law ? dynamic_cast<const TNormalLaw*>(law) : nullptr;
  long double mean = 0, deviation = 0;
  if (normal) {
    mean = normal->m;
    deviation = normal->Sigma;
  } else if (!law) {
    mean = variants.Average();
    if (n >= 2) deviation = variants.AverageQuadratic();
  }
  const bool scaledNormal = normal || !law;

  reserveLarge(plot.points, static_cast<std::size_t>(n));
  ProgressCounter counter(progress, n, 1 << 16);
  const TVariantValues xs = variants.xs();
  const TVariantCounts ns = variants.ns();
  std::vector<long double> scores;  // the standard normal quantiles of the lower half
  if (scaledNormal) {
    reserveLarge(scores, static_cast<std::size_t>((n + 1) / 2));
    for (std::int64_t i = 1; 2 * i <= n + 1; ++i) {
      // The middle position of an odd count is 1/2 exactly, whose quantile is 0.
      scores.push_back(2 * i == n + 1 ? 0 : normalQuantile(plottingPosition(i, n)));
      counter.at(i);
    }
  }
  std::function<long double(long double)> quantile;
  if (!scaledNormal) quantile = quantileFunction(*law);
  FpScope fp;
  std::int64_t i = 0;
  for (int v = 0; v < variants.count(); ++v) {
    const long double value = xs[static_cast<std::size_t>(v)];
    for (int32_t k = 0; k < ns[static_cast<std::size_t>(v)]; ++k) {
      ++i;
      long double theoretical;
      if (scaledNormal) {
        const std::int64_t mirror = std::min(i, n + 1 - i);
        const long double z = scores[static_cast<std::size_t>(mirror - 1)];
        theoretical = mean + deviation * (i == mirror ? z : -z);
      } else {
        theoretical = quantile(plottingPosition(i, n));
      }
      plot.points.push_back(ChartPoint{drawn(theoretical), drawn(value)});
      counter.at(scaledNormal ? n / 2 + i / 2 : i);
    }
  }
  // A law whose quantiles overflow (a Weibull law of a tiny shape) fails here, once.
  fp.check(plot.points.back().x);
  // The line y = x: where the theoretical quantiles of the law as fitted, in the sample's own
  // units, equal the ordered values. A line through the quartiles (R's qqline) would judge
  // only the shape of the law, and hide a location or scale that the fit got wrong.
  const double low = std::min(plot.points.front().x, plot.points.front().y);
  const double high = std::max(plot.points.back().x, plot.points.back().y);
  plot.lineFrom = {low, low};
  plot.lineTo = {high, high};
  return plot;
}

}  // namespace statorium
