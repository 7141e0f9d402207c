#include "core/stats/boxstats.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/base/errors.h"
#include "core/base/largearray.h"

namespace statorium {

namespace {

// The order statistics of `values` (rearranged) at the given ranks (from 0), by successive
// selections: each one searches only the part above the rank before it, so a few ranks cost a
// few linear passes, where sorting ten million values would cost seconds.
std::map<std::size_t, long double> orderStatistics(std::vector<long double>& values,
                                                   std::vector<std::size_t> ranks) {
  std::sort(ranks.begin(), ranks.end());
  ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
  std::map<std::size_t, long double> found;
  auto from = values.begin();
  for (const std::size_t rank : ranks) {
    const auto nth = values.begin() + static_cast<std::ptrdiff_t>(rank);
    std::nth_element(from, nth, values.end());
    found[rank] = *nth;
    from = nth + 1;
  }
  return found;
}

// The ranks x(j) and x(j+1) that the type 7 quantile at p interpolates between, and the weight
// of the upper one.
struct Interpolation {
  std::size_t low = 0, high = 0;
  long double weight = 0;
};

Interpolation type7(std::size_t n, long double p) {
  const long double h = static_cast<long double>(n - 1) * p;
  Interpolation at;
  at.low = static_cast<std::size_t>(std::floor(h));
  at.high = std::min(at.low + 1, n - 1);
  at.weight = h - static_cast<long double>(at.low);
  return at;
}

// R's form of the interpolation, (1 - w) a + w b: it never leaves [a, b] nor overflows, and it
// gives a itself when b equals a.
long double between(long double a, long double b, long double weight) {
  if (weight == 0 || a == b) return a;
  return (1 - weight) * a + weight * b;
}

// The midpoint of two order statistics, without the overflow of a + b.
long double midpoint(long double a, long double b) {
  return a == b ? a : a / 2 + b / 2;
}

// The mean of finite values: measured from the first value, so that an offset of 1e9 costs no
// digits of the spread; values so far apart that the sum of their distances overflows are
// summed as their shares instead.
long double meanOf(const std::vector<long double>& values) {
  const long double n = static_cast<long double>(values.size());
  const long double anchor = values.front();
  long double sum = 0;
  for (long double v : values) sum += v - anchor;
  if (std::isfinite(sum)) return anchor + sum / n;
  long double shares = 0;
  for (long double v : values) shares += v / n;
  return shares;
}

}  // namespace

long double quantileType7(std::vector<long double> values, long double p) {
  if (values.empty() || !(p >= 0 && p <= 1)) throw FloatError(FloatError::Kind::Invalid);
  const Interpolation at = type7(values.size(), p);
  const auto x = orderStatistics(values, {at.low, at.high});
  return between(x.at(at.low), x.at(at.high), at.weight);
}

TBoxStats boxStats(const std::vector<long double>& values, TBoxRule rule) {
  if (values.empty()) throw FloatError(FloatError::Kind::Invalid);
  const std::size_t n = values.size();
  std::vector<long double> work;
  reserveLarge(work, n);
  work.assign(values.begin(), values.end());

  TBoxStats box;
  box.count = n;
  if (rule == TBoxRule::Quartiles) {
    const Interpolation q1 = type7(n, 0.25L), q2 = type7(n, 0.5L), q3 = type7(n, 0.75L);
    const auto x = orderStatistics(
        work, {q1.low, q1.high, q2.low, q2.high, q3.low, q3.high});
    box.lowerQuartile = between(x.at(q1.low), x.at(q1.high), q1.weight);
    box.median = between(x.at(q2.low), x.at(q2.high), q2.weight);
    box.upperQuartile = between(x.at(q3.low), x.at(q3.high), q3.weight);
  } else {
    // fivenum's depths, from 1: the hinges at floor((n + 3) / 2) / 2 and n + 1 less that, the
    // median at (n + 1) / 2; a depth ending in .5 is the mean of its two neighbours. Doubled,
    // they are whole numbers.
    const std::size_t hinge2 = (n + 3) / 2;  // twice the lower hinge's depth
    const std::size_t depths2[3] = {hinge2, n + 1, 2 * (n + 1) - hinge2};
    std::vector<std::size_t> ranks;
    for (const std::size_t d : depths2) {
      ranks.push_back(d / 2 - 1);
      ranks.push_back((d + 1) / 2 - 1);
    }
    const auto x = orderStatistics(work, ranks);
    long double stat[3];
    for (int i = 0; i < 3; ++i)
      stat[i] = midpoint(x.at(depths2[i] / 2 - 1), x.at((depths2[i] + 1) / 2 - 1));
    box.lowerQuartile = stat[0];
    box.median = stat[1];
    box.upperQuartile = stat[2];
  }

  const long double reach = 1.5L * (box.upperQuartile - box.lowerQuartile);
  const long double lowerFence = box.lowerQuartile - reach;
  const long double upperFence = box.upperQuartile + reach;
  bool inside = false;
  for (long double v : values) {
    if (v < lowerFence || v > upperFence) {
      box.outliers.push_back(v);
    } else if (!inside) {
      box.lowerWhisker = box.upperWhisker = v;
      inside = true;
    } else {
      box.lowerWhisker = std::min(box.lowerWhisker, v);
      box.upperWhisker = std::max(box.upperWhisker, v);
    }
  }
  // Some value always lies within the fences (the order statistic just above the lower quartile
  // lies within the box, or, for two values, within half a box length of it); should rounding
  // leave none, the box's own edges stand in for the whiskers.
  if (!inside) {
    box.lowerWhisker = box.lowerQuartile;
    box.upperWhisker = box.upperQuartile;
  }
  std::sort(box.outliers.begin(), box.outliers.end());
  box.mean = meanOf(values);
  return box;
}

}  // namespace statorium
