#include "charts/seriesplottable.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The extent of the coordinates taken: the finite ones in the sign domain asked for.
class TPlotRange {
 public:
  explicit TPlotRange(QCP::SignDomain domain) : m_domain(domain) {}

  void take(double v) {
    if (!std::isfinite(v)) return;
    if ((m_domain == QCP::sdPositive && v <= 0) || (m_domain == QCP::sdNegative && v >= 0)) return;
    if (!m_found) {
      m_range = QCPRange(v, v);
      m_found = true;
    } else {
      m_range.expand(v);
    }
  }
  // The extent, and in `found` whether any coordinate was taken.
  QCPRange result(bool& found) const {
    found = m_found;
    return m_range;
  }

 private:
  QCP::SignDomain m_domain;
  QCPRange m_range;
  bool m_found = false;
};

}  // namespace

QColor toQColor(statorium::TColor c) {
  return QColor(static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>(c & 0xFF));
}

TSeriesPlottable::TSeriesPlottable(QCPAxis* keyAxis, QCPAxis* valueAxis,
                                   const statorium::TChartSeries& series)
    : QCPAbstractPlottable(keyAxis, valueAxis), m_series(series) {
  setSelectable(QCP::stNone);
}

double TSeriesPlottable::selectTest(const QPointF&, bool, QVariant*) const {
  return -1;
}

// A series holds either points or arrows, so the ranges run over both lists. A source's arrows are
// not listed: its extent stands for the keys, and the arrows it gives for the keys asked about, on
// one pixel column, reach as high and as low as all of them there.

QCPRange TSeriesPlottable::getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain) const {
  TPlotRange keys(inSignDomain);
  if (const auto& source = m_series.arrowSource()) {
    if (const auto extent = source->extent(statorium::TAxisKind::Bottom)) {
      keys.take(extent->lower);
      keys.take(extent->upper);
    }
    return keys.result(foundRange);
  }
  for (const statorium::TChartPoint& p : m_series.points()) keys.take(p.x);
  for (const statorium::TChartArrow& a : m_series.arrows()) {
    keys.take(a.x0);
    keys.take(a.x1);
  }
  return keys.result(foundRange);
}

QCPRange TSeriesPlottable::getValueRange(bool& foundRange, QCP::SignDomain inSignDomain,
                                         const QCPRange& inKeyRange) const {
  // The default range stands for none: every item counts.
  const bool restrictKeys = inKeyRange != QCPRange();
  TPlotRange values(inSignDomain);
  if (const auto& source = m_series.arrowSource()) {
    const std::optional<statorium::TAxisRange> extent =
        source->extent(statorium::TAxisKind::Bottom);
    if (!extent) return values.result(foundRange);
    const statorium::TAxisRange keys =
        restrictKeys ? statorium::TAxisRange{inKeyRange.lower, inKeyRange.upper} : *extent;
    const double big = std::numeric_limits<double>::max();
    for (const statorium::TChartArrow& a : source->arrowsWithin({keys, {-big, big}}, 1).arrows) {
      values.take(a.y0);
      values.take(a.y1);
    }
    return values.result(foundRange);
  }
  for (const statorium::TChartPoint& p : m_series.points()) {
    if (restrictKeys && !inKeyRange.contains(p.x)) continue;
    values.take(p.y);
  }
  for (const statorium::TChartArrow& a : m_series.arrows()) {
    if (restrictKeys &&
        (std::max(a.x0, a.x1) < inKeyRange.lower || std::min(a.x0, a.x1) > inKeyRange.upper))
      continue;
    values.take(a.y0);
    values.take(a.y1);
  }
  return values.result(foundRange);
}

std::optional<TSeriesPlottable::Frame> TSeriesPlottable::beginDrawing() {
  m_lastShapes = 0;
  const QCPAxis* keyAxis = mKeyAxis.data();
  const QCPAxis* valueAxis = mValueAxis.data();
  if (m_series.count() == 0 || !keyAxis || !valueAxis) return std::nullopt;
  Frame f;
  f.keys = keyAxis->range();
  f.values = valueAxis->range();
  f.area = keyAxis->axisRect()->rect();
  if (f.area.width() <= 0 || f.area.height() <= 0 || f.keys.size() <= 0 || f.values.size() <= 0)
    return std::nullopt;
  f.sx = f.area.width() / f.keys.size();
  f.sy = f.area.height() / f.values.size();
  return f;
}
