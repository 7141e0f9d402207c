#include "core/model/empiricalsteps.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>
#include <utility>

#include "core/base/fpfault.h"

namespace statorium {

namespace {

// A value as a chart coordinate, as the analysis makes its other ones: extended values beyond
// the double range are pinned to its ends (a chart cannot tell them apart anyway), without
// raising the overflow flag.
double toChart(long double v) {
  constexpr long double kMax = std::numeric_limits<double>::max();
  if (v > kMax) return std::numeric_limits<double>::max();
  if (v < -kMax) return -std::numeric_limits<double>::max();
  return static_cast<double>(v);
}

// The first index in [lo, hi) at which `reached` holds, hi when none; `reached` must hold from
// some index on.
template <class Pred>
std::size_t firstWhere(std::size_t lo, std::size_t hi, Pred reached) {
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (reached(mid))
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

}  // namespace

TEmpiricalSteps::TEmpiricalSteps(TVariants series) {
  if (series.m_Total <= 0 || series.count() == 0) return;
  FpScope fp;
  // Only the end of the last step can fail: a class width added to the largest value.
  m_end = toChart(finiteOrThrow(series.xs().back() + series.m_Width));
  m_count = series.ns().size();
  m_series = std::move(series);
}

const TEmpiricalSteps::Index& TEmpiricalSteps::index() const {
  std::call_once(m_index->made, [this] {
    Index& index = *m_index;
    const TVariantCounts ns = m_series.ns();
    index.coarse.reserve(ns.size() / kCoarseStride + 1);
    int64_t sum = 0;
    for (std::size_t i = 0; i < ns.size(); ++i) {
      if (i % kCoarseStride == 0) index.coarse.push_back(sum);
      sum += ns[i];
    }
    // The difference of two coordinates far apart overflows; that is no fault of the steps, and
    // the status flags must not tell of it.
    fexcept_t flags;
    fegetexceptflag(&flags, FE_ALL_EXCEPT);
    for (std::size_t i = 0; i < m_count; ++i) {
      const double length = start(i + 1) - start(i);
      if (std::isfinite(length) && length > index.longest) index.longest = length;
    }
    fesetexceptflag(&flags, FE_ALL_EXCEPT);
  });
  return *m_index;
}

double TEmpiricalSteps::start(std::size_t i) const {
  return i < m_count ? toChart(m_series.xs()[i]) : m_end;
}

int64_t TEmpiricalSteps::cumulativeThrough(std::size_t i) const {
  const TVariantCounts ns = m_series.ns();
  int64_t sum = index().coarse[i / kCoarseStride];
  for (std::size_t j = i / kCoarseStride * kCoarseStride; j <= i; ++j) sum += ns[j];
  return sum;
}

double TEmpiricalSteps::heightOf(std::size_t i, int64_t cumulative) const {
  if (i + 1 == m_count) return 1;
  return toChart(static_cast<long double>(cumulative) / m_series.m_Total);
}

ChartArrow TEmpiricalSteps::step(std::size_t i) const {
  const double y = height(i);
  return {start(i), y, start(i + 1), y};
}

std::vector<ChartArrow> TEmpiricalSteps::all() const {
  return run(0, m_count);
}

std::vector<ChartArrow> TEmpiricalSteps::run(std::size_t first, std::size_t last) const {
  std::vector<ChartArrow> steps;
  if (first >= last) return steps;
  steps.reserve(last - first);
  // One running sum along the run rather than a short sum per step.
  int64_t cumulative = cumulativeThrough(first) - m_series.ns()[first];
  for (std::size_t i = first; i < last; ++i) {
    cumulative += m_series.ns()[i];
    const double y = heightOf(i, cumulative);
    steps.push_back({start(i), y, start(i + 1), y});
  }
  return steps;
}

EmpiricalStepsDrawing TEmpiricalSteps::within(double x0, double x1, double y0, double y1,
                                              int columns) const {
  EmpiricalStepsDrawing drawing;
  // Written so that a bound that is not a number gives an empty window.
  if (m_count == 0 || !(x0 <= x1) || !(y0 <= y1)) return drawing;
  columns = std::max(columns, 1);

  // The steps ending at or after x0 and starting at or before x1; their heights do not fall, so
  // those within y0 ... y1 are a run of them too.
  std::size_t first = firstWhere(0, m_count, [&](std::size_t i) { return start(i + 1) >= x0; });
  std::size_t last = firstWhere(first, m_count, [&](std::size_t i) { return start(i) > x1; });
  // As a drawing of every step finds the ones it draws: from the first that starts at or after
  // x0 less the longest step's length.
  const double longest = index().longest;
  const std::size_t near =
      firstWhere(0, last, [&](std::size_t i) { return start(i) >= x0 - longest; });
  drawing.nearby = last - near;
  first = firstWhere(first, last, [&](std::size_t i) { return height(i) >= y0; });
  last = firstWhere(first, last, [&](std::size_t i) { return height(i) > y1; });
  if (first == last) return drawing;

  const std::size_t allUpTo =
      std::max(kAllStepsUpTo, kStepsPerColumn * static_cast<std::size_t>(columns));
  if (last - first <= allUpTo) {
    drawing.steps = run(first, last);
    return drawing;
  }

  drawing.thinned = true;
  drawing.steps.reserve(3 * (static_cast<std::size_t>(columns) + 3));
  const auto keep = [&](std::size_t i) { drawing.steps.push_back(step(i)); };
  std::size_t i = first;
  // At most one step starts left of x0 and reaches into the window: it has no column of its own.
  if (start(i) < x0) keep(i++);
  // A window of no width is one column.
  const double span = x1 - x0;
  const double scale = span > 0 ? static_cast<double>(columns) / span : 0;
  const auto column = [&](std::size_t k) { return std::floor((start(k) - x0) * scale); };
  while (i < last) {
    // The steps i ... next - 1 start in one column.
    const double c = column(i);
    const std::size_t next = firstWhere(i + 1, last, [&](std::size_t k) { return column(k) > c; });
    keep(i);
    if (next >= i + 3) keep(next - 2);
    if (next >= i + 2) keep(next - 1);
    i = next;
  }
  return drawing;
}

}  // namespace statorium
