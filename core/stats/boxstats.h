#pragma once
// The statistics a box plot draws of one series: the quartiles and the median, the whiskers at
// 1.5 interquartile ranges, the values beyond them and the mean.

#include <cstddef>
#include <vector>

namespace statorium {

/// Where the box of a box plot comes from.
enum class TBoxRule {
  /// The quartiles of the interpolated sample quantile (Hyndman and Fan's type 7, the default of
  /// R's quantile and of most statistics packages). The box plots of the check windows use it.
  Quartiles,
  /// Tukey's hinges, the medians of the lower and the upper half of the ordered values with the
  /// middle one in both halves for an odd count (R's fivenum and boxplot.stats).
  TukeyHinges,
};

/// A box plot of one series. The whiskers end at the most extreme values that lie within 1.5
/// box lengths (upperQuartile - lowerQuartile) of the box; the values beyond them are outliers.
struct TBoxStats {
  std::size_t count = 0;
  long double lowerWhisker = 0;
  long double lowerQuartile = 0;  // a Tukey hinge under TBoxRule::TukeyHinges
  long double median = 0;
  long double upperQuartile = 0;
  long double upperWhisker = 0;
  long double mean = 0;
  /// Every value below the lower or above the upper fence, ascending, repeated values repeated.
  std::vector<long double> outliers;
};

/// Sample quantile of type 7 at probability p (0 <= p <= 1): with h = (n - 1) p and
/// j = floor(h), x(j) + (h - j) (x(j+1) - x(j)) over the ascending values x(0..n-1), computed as
/// R's quantile(type = 7) does. The values may come in any order. An empty series or p outside
/// [0, 1] fails with an invalid operation.
long double quantileType7(std::vector<long double> values, long double p);

/// The box plot of the values (in any order) by `rule`. Takes linear time: the order statistics
/// the box needs are selected, not sorted for. The fences are lowerQuartile - 1.5 (upperQuartile
/// - lowerQuartile) and upperQuartile + 1.5 (upperQuartile - lowerQuartile), a value on a fence
/// being within it, as boxplot.stats has it. The mean is accurate also for values far from 0
/// and never overflows for finite values. An empty series fails with an invalid operation.
TBoxStats boxStats(const std::vector<long double>& values, TBoxRule rule = TBoxRule::Quartiles);

}  // namespace statorium
