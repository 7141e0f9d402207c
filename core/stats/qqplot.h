#pragma once
// The quantile-quantile plot of a sample against a law: each ordered value against the law's
// quantile at its plotting position.

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/progress.h"
#include "core/model/chartpoints.h"
#include "core/model/law.h"
#include "core/model/variants.h"

namespace statorium {

/// The plotting position of the i-th (from 1) of n ordered values, as R's ppoints (and so its
/// qqnorm) places it: (i - a) / (n + 1 - 2a) with a = 3/8 for n <= 10 (Blom's positions) and
/// a = 1/2 above. 1 <= i <= n; strictly between 0 and 1.
long double plottingPosition(std::int64_t i, std::int64_t n);

/// The lower quantile of the standard normal law: the z with P(Z <= z) = p, for 0 < p < 1
/// (0 or 1 fail with division by zero, p outside [0, 1] with an invalid operation).
long double normalQuantile(long double p);

/// The quantile at p (0 < p < 1) of a fitted normal, exponential, uniform or Weibull law: the x
/// with F(x) = p. Fails with an invalid operation for another law and as normalQuantile for p.
long double lawQuantile(const TLaw& law, long double p);

/// A Q-Q plot ready to draw.
struct QQPlot {
  /// The points (theoretical quantile, ordered value), one per value, in ascending order.
  std::vector<ChartPoint> points;
  /// The ends of the reference line y = x across the points' range.
  ChartPoint lineFrom, lineTo;
  /// The law's name: the given name of a fitted law, "Normal" for the fallback.
  std::string lawName;
  /// The law was fitted by the analysis; false for the normal law of the sample's mean and
  /// standard deviation.
  bool fitted = false;
};

/// The Q-Q plot of the values of a variation series against `law`, the analysis's fitted law
/// named `lawName`, or, without one, against the normal law with the series' mean and standard
/// deviation (a single value, or values all equal, give a deviation of 0: every theoretical
/// quantile is the mean). The share done goes to `progress`, which may stop the work with
/// Cancelled. An empty series gives an empty plot. A law that has no quantile function here
/// fails with an invalid operation.
QQPlot qqPlot(const TVariants& variants, const TLaw* law, const std::string& lawName,
              const Progress& progress = {});

}  // namespace statorium
