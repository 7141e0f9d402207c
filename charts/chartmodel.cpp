/*
 * Holds the data behind charts and answers the questions drawing asks of it. A series stores
 * points, arrows or boxes, converted to double without overflow. It keeps a sorted prefix and
 * sorts only the new tail when a reader asks for its items; an arrow series may instead take a
 * source, whose arrows are copied on first read. Item changes bump the series' revision, and every
 * change notifies the owning chart, which announces only the first change while one is pending.
 * Free functions read a chart: legend entries, a sampled share of drawing inside candidate areas
 * to pick the quietest, and axis ranges with margin and zoom.
 */
#include "charts/chartmodel.h"

#include "core/base/largearray.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <stdexcept>

#include "core/base/errors.h"

namespace statorium {

namespace {

// The nearest double, without the overflow flag that a plain conversion of a value beyond the
// double range would raise (the program reads that flag as a failed computation).
double toDouble(long double v) {
  // NaN is handled first, because the ordered comparisons below would raise the invalid-operation
  // flag on it.
  if (std::isnan(v)) return static_cast<double>(v);
  // Where long double is wider than double, 1e400L becomes DBL_MAX rather than infinity.
  if (v > static_cast<long double>(DBL_MAX)) return DBL_MAX;
  if (v < -static_cast<long double>(DBL_MAX)) return -DBL_MAX;
  return static_cast<double>(v);
}

// Each kind of item is ordered and searched by this key: a point's x, an arrow's start x, a box's
// key.
double itemX(const TChartPoint& p) {
  return p.x;
}
double itemX(const TChartArrow& a) {
  return a.x0;
}
double itemX(const TChartBox& b) {
  return b.key;
}

// Appends an item; the sorted prefix grows only while items keep arriving in order.
template <class Item>
void appendItem(std::vector<Item>& items, std::size_t& sortedCount, const Item& item) {
  // The prefix extends only while it still covers every item. For x 1, 3, 2, 5 the count stops at
  // 2 after the 2 and stays there when 5 arrives, until sortTail.
  const bool inOrder =
      sortedCount == items.size() && (items.empty() || itemX(items.back()) <= itemX(item));
  items.push_back(item);
  if (inOrder) sortedCount = items.size();
}

// Puts the unsorted tail in place: a stable sort of the tail and a stable merge keep items of
// equal x in the order they were added, at O(k log k + n) for k new items.
template <class Item>
void sortTail(std::vector<Item>& items, std::size_t& sortedCount) {
  // When every item is already in the sorted prefix, no sort is run.
  if (sortedCount == items.size()) return;
  const auto byX = [](const Item& a, const Item& b) { return itemX(a) < itemX(b); };
  const auto middle = items.begin() + static_cast<std::ptrdiff_t>(sortedCount);
  std::stable_sort(middle, items.end(), byX);
  // The merge is stable, so on equal x the items of the old prefix stay before the tail's.
  std::inplace_merge(items.begin(), middle, items.end(), byX);
  sortedCount = items.size();
}

}  // namespace

TChartSeries::TChartSeries(std::string name, TSeriesKind kind, TColor color, bool active,
                           TChart* owner)
    : m_name(std::move(name)), m_kind(kind), m_color(color), m_active(active), m_owner(owner) {}

// Each setter compares first, so setting an unchanged value notifies nobody; style changes bump
// the chart's revision but not the items revision.
void TChartSeries::setLegendName(std::string name) {
  if (m_legendName == name) return;
  m_legendName = std::move(name);
  styleChanged();
}

void TChartSeries::SetSeriesColor(TColor color) {
  if (m_color == color) return;
  m_color = color;
  styleChanged();
}

void TChartSeries::SetActive(bool active) {
  if (m_active == active) return;
  m_active = active;
  styleChanged();
}

void TChartSeries::setPointStyle(TPointStyle style) {
  if (m_pointStyle == style) return;
  m_pointStyle = style;
  styleChanged();
}

void TChartSeries::setMarkerSize(int pixels) {
  // Sizes of 0 or below become 1 pixel.
  pixels = std::max(pixels, 1);
  if (m_markerSize == pixels) return;
  m_markerSize = pixels;
  styleChanged();
}

void TChartSeries::Clear() {
  // A series that is already empty (only the empty label, no source) returns without announcing a
  // change.
  if (m_points.empty() && m_arrows.empty() && m_boxes.empty() && m_labels.size() == 1 &&
      !m_source)
    return;
  // Release the memory: a cleared histogram may next hold a handful of points.
  std::vector<TChartPoint>().swap(m_points);
  std::vector<TChartArrow>().swap(m_arrows);
  std::vector<TChartBox>().swap(m_boxes);
  // Label index 0 is the empty label, which AddArrow gives to arrows without a label.
  m_labels.assign(1, std::string());
  m_sortedCount = 0;
  m_source.reset();
  m_sourceListed = false;
  itemsChanged();
}

void TChartSeries::setArrowSource(std::shared_ptr<const TArrowSource> source) {
  // Only arrow series take a source; any arrows added before are released along with their labels.
  if (m_kind != TSeriesKind::Arrow)
    throw std::logic_error("setArrowSource on the series " + m_name);
  std::vector<TChartArrow>().swap(m_arrows);
  m_labels.assign(1, std::string());
  m_sortedCount = 0;
  m_source = std::move(source);
  // Cleared so that the next arrows() call copies the new source's arrows.
  m_sourceListed = false;
  itemsChanged();
}

void TChartSeries::AddXY(long double x, long double y) {
  // Arrow and box series reject points; a NaN x drops the point silently, while a NaN y is stored.
  if (m_kind == TSeriesKind::Arrow || m_kind == TSeriesKind::Box)
    throw std::logic_error("AddXY on the series " + m_name);
  if (std::isnan(x)) return;
  appendItem(m_points, m_sortedCount, TChartPoint{toDouble(x), toDouble(y)});
  itemsChanged();
}

void TChartSeries::AddArrow(long double x0, long double y0, long double x1, long double y1,
                            std::string_view label, TColor color) {
  // Once a source is set, arrows cannot be added one by one; Clear removes the source.
  if (m_kind != TSeriesKind::Arrow || m_source)
    throw std::logic_error("AddArrow on the series " + m_name);
  if (std::isnan(x0)) return;
  std::uint32_t labelIndex = 0;
  if (!label.empty()) {
    labelIndex = static_cast<std::uint32_t>(m_labels.size());
    m_labels.emplace_back(label);
  }
  appendItem(m_arrows, m_sortedCount,
             TChartArrow{toDouble(x0), toDouble(y0), toDouble(x1), toDouble(y1), color & 0xFFFFFF,
                         labelIndex});
  itemsChanged();
}

void TChartSeries::AddBox(long double key, const TBoxStats& box) {
  if (m_kind != TSeriesKind::Box) throw std::logic_error("AddBox on the series " + m_name);
  if (std::isnan(key)) return;
  TChartBox item{toDouble(key),
                 toDouble(box.lowerWhisker),
                 toDouble(box.lowerQuartile),
                 toDouble(box.median),
                 toDouble(box.upperQuartile),
                 toDouble(box.upperWhisker),
                 {}};
  // Outliers lose their NaNs, are sorted and lose duplicates: {3, NaN, 1, 3} becomes {1, 3}.
  for (long double v : box.outliers)
    if (!std::isnan(v)) item.outliers.push_back(toDouble(v));
  std::sort(item.outliers.begin(), item.outliers.end());
  item.outliers.erase(std::unique(item.outliers.begin(), item.outliers.end()), item.outliers.end());
  appendItem(m_boxes, m_sortedCount, item);
  itemsChanged();
}

void TChartSeries::reserve(std::size_t count) {
  if (m_kind == TSeriesKind::Box)
    m_boxes.reserve(count);
  else if (m_kind == TSeriesKind::Arrow)
    reserveLarge(m_arrows, count);
  else
    reserveLarge(m_points, count);
}

int TChartSeries::count() const {
  // With a source, the count is the source's, whether or not its arrows have been copied yet.
  if (m_source) return static_cast<int>(m_source->count());
  if (m_kind == TSeriesKind::Box) return static_cast<int>(m_boxes.size());
  return static_cast<int>(m_kind == TSeriesKind::Arrow ? m_arrows.size() : m_points.size());
}

// Sorting happens on read, so any reader of points(), boxes() or arrows() gets a vector in
// ascending key order.
void TChartSeries::sortPending() const {
  if (m_kind == TSeriesKind::Box)
    sortTail(m_boxes, m_sortedCount);
  else if (m_kind == TSeriesKind::Arrow)
    sortTail(m_arrows, m_sortedCount);
  else
    sortTail(m_points, m_sortedCount);
}

const std::vector<TChartPoint>& TChartSeries::points() const {
  sortPending();
  return m_points;
}

const std::vector<TChartBox>& TChartSeries::boxes() const {
  sortPending();
  return m_boxes;
}

const std::vector<TChartArrow>& TChartSeries::arrows() const {
  // On the first read after setting a source, all its arrows are copied and counted as the sorted
  // prefix, so no sort runs over them.
  if (m_source && !m_sourceListed) {
    const std::size_t n = m_source->count();
    reserveLarge(m_arrows, n);
    for (std::size_t i = 0; i < n; ++i) m_arrows.push_back(m_source->arrow(i));
    m_sortedCount = n;
    m_sourceListed = true;
  }
  sortPending();
  return m_arrows;
}

void TChartSeries::itemsChanged() {
  // The items revision moves only with the items, so a cached summary compared against it survives
  // style changes.
  ++m_itemsRevision;
  if (m_owner) m_owner->changed();
}

void TChartSeries::styleChanged() {
  if (m_owner) m_owner->changed();
}

TChart::TChart(std::string title) {
  // An empty title gives a chart with no title lines.
  if (!title.empty()) m_title.push_back(std::move(title));
}

TChartSeries& TChart::addSeries(std::string name, TSeriesKind kind, TColor color, bool active) {
  m_series.push_back(std::make_unique<TChartSeries>(std::move(name), kind, color, active, this));
  changed();
  return *m_series.back();
}

TChartSeries& TChart::series(int index) {
  // Out-of-range indices throw listIndexError rather than reading past the vector.
  if (index < 0 || index >= seriesCount()) throw listIndexError(index);
  return *m_series[static_cast<std::size_t>(index)];
}

const TChartSeries& TChart::series(int index) const {
  if (index < 0 || index >= seriesCount()) throw listIndexError(index);
  return *m_series[static_cast<std::size_t>(index)];
}

TChartSeries* TChart::seriesByName(std::string_view name) {
  for (auto& s : m_series)
    if (s->name() == name) return s.get();
  return nullptr;
}

void TChart::setTitle(std::string line) {
  std::vector<std::string> lines;
  lines.push_back(std::move(line));
  setTitleLines(std::move(lines));
}

void TChart::setTitleLines(std::vector<std::string> lines) {
  if (m_title == lines) return;
  m_title = std::move(lines);
  changed();
}

void TChart::setLeftAxisMinMax(double min, double max) {
  // Reversed bounds are swapped: (5, 2) sets 2..5.
  if (max < min) std::swap(min, max);
  const TAxisRange range{min, max};
  // Repeating the same fixed range does nothing; switching from automatic to the same numbers
  // still notifies.
  if (!m_leftAutomatic && m_leftRange == range) return;
  m_leftAutomatic = false;
  m_leftRange = range;
  changed();
}

void TChart::setLeftAxisAutomatic() {
  if (m_leftAutomatic) return;
  m_leftAutomatic = true;
  changed();
}

void TChart::setAxisTitle(TAxisKind axis, std::string title) {
  // Every axis other than Bottom names the left axis.
  std::string& current = axis == TAxisKind::Bottom ? m_bottomTitle : m_leftTitle;
  if (current == title) return;
  current = std::move(title);
  changed();
}

void TChart::setBottomAxisPattern(std::string pattern) {
  if (m_bottomPattern == pattern) return;
  m_bottomPattern = std::move(pattern);
  changed();
}

void TChart::setBottomAxisLabels(std::vector<TAxisLabel> labels) {
  if (m_bottomLabels == labels) return;
  m_bottomLabels = std::move(labels);
  changed();
}

void TChart::setLegendBelow(bool below) {
  if (m_legendBelow == below) return;
  m_legendBelow = below;
  changed();
}

void TChart::setVisible(bool visible) {
  if (m_visible == visible) return;
  m_visible = visible;
  // Unlike changed(), this always bumps the revision and calls the callback, even with a change
  // already pending.
  ++m_revision;
  // A hidden view is never painted, so it could not notice being shown again on its own.
  m_changePending = true;
  if (m_onChange) m_onChange();
}

void TChart::UndoZoom() {
  if (!m_zoom) return;
  m_zoom.reset();
  changed();
}

void TChart::changed() {
  ++m_revision;
  if (m_changePending) return;
  // Only the first change after a drawing is announced: adding a million points costs a
  // million flag tests, not a million redraw requests.
  m_changePending = true;
  if (m_onChange) m_onChange();
}

// One entry per distinct legend name, from the first series carrying it; series without a legend
// name, inactive or empty, are left out.
std::vector<TLegendEntry> legendEntries(const TChart& chart) {
  std::vector<TLegendEntry> entries;
  for (int i = 0; i < chart.seriesCount(); ++i) {
    const TChartSeries& s = chart.series(i);
    if (s.legendName().empty() || !s.active() || s.count() == 0) continue;
    const bool listed = std::any_of(entries.begin(), entries.end(), [&](const TLegendEntry& e) {
      return e.name == s.legendName();
    });
    if (!listed) entries.push_back({s.legendName(), i});
  }
  return entries;
}

bool legendShown(const TChart& chart) {
  // A single entry is not worth a legend.
  return legendEntries(chart).size() >= 2;
}

namespace {

// Items judged per series and area at most: enough for a share to a fraction of a percent.
constexpr std::size_t kShareSample = 2048;

// isfinite first, here and below: an ordered comparison with a NaN would raise the
// invalid-operation flag.
bool within(double v, const TAxisRange& r) {
  return std::isfinite(v) && v >= r.lower && v <= r.upper;
}

bool overlaps(double a, double b, const TAxisRange& r) {
  return std::isfinite(a) && std::isfinite(b) && std::min(a, b) <= r.upper &&
         std::max(a, b) >= r.lower;
}

// Whether the segment from (x0, y0) to (x1, y1) crosses the area (Liang-Barsky).
bool crosses(const TChartArrow& a, const TChartArea& area) {
  // An arrow with any coordinate that is not finite counts as outside.
  if (!std::isfinite(a.x0) || !std::isfinite(a.y0) || !std::isfinite(a.x1) || !std::isfinite(a.y1))
    return false;
  const double dx = a.x1 - a.x0, dy = a.y1 - a.y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x0 - area.bottom.lower, area.bottom.upper - a.x0, a.y0 - area.left.lower,
                       area.left.upper - a.y0};
  double t0 = 0, t1 = 1;
  for (int i = 0; i < 4; ++i) {
    // A segment parallel to this edge is outside when its start lies beyond the edge.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    // The parameter interval is empty, so no part of the segment lies in the area.
    if (t0 > t1) return false;
  }
  return true;
}

// The share of one series' items in the area.
double seriesShareWithin(const TChartSeries& s, const TChartArea& area) {
  if (const std::shared_ptr<const TArrowSource>& source = s.arrowSource()) {
    // The same sample as of the arrows listed, each made alone.
    const std::size_t n = source->count();
    // With n = 10000 the stride is 4, so arrows 0, 4, ..., 9996 are judged: 2500 of them.
    const std::size_t stride = std::max<std::size_t>(1, n / kShareSample);
    std::size_t judged = 0, inside = 0;
    for (std::size_t i = 0; i < n; i += stride, ++judged)
      if (crosses(source->arrow(i), area)) ++inside;
    return judged ? static_cast<double>(inside) / static_cast<double>(judged) : 0;
  }
  if (s.kind() == TSeriesKind::Box) {
    // A handful of boxes: each one's drawing (slot by whiskers) and outliers counted whole.
    std::size_t judged = 0, inside = 0;
    for (const TChartBox& b : s.boxes()) {
      ++judged;
      // A box counts once as a whole, and each outlier counts as one more item, judged at the
      // box's key.
      if (overlaps(b.key - kBoxSlot, b.key + kBoxSlot, area.bottom) &&
          overlaps(b.lowerWhisker, b.upperWhisker, area.left))
        ++inside;
      for (double v : b.outliers) {
        ++judged;
        if (within(b.key, area.bottom) && within(v, area.left)) ++inside;
      }
    }
    return judged ? static_cast<double>(inside) / static_cast<double>(judged) : 0;
  }
  if (s.kind() == TSeriesKind::Arrow) {
    const std::vector<TChartArrow>& arrows = s.arrows();
    const std::size_t stride = std::max<std::size_t>(1, arrows.size() / kShareSample);
    std::size_t judged = 0, inside = 0;
    for (std::size_t i = 0; i < arrows.size(); i += stride, ++judged)
      if (crosses(arrows[i], area)) ++inside;
    return judged ? static_cast<double>(inside) / static_cast<double>(judged) : 0;
  }
  const std::vector<TChartPoint>& points = s.points();
  if (points.empty()) return 0;
  if (s.kind() == TSeriesKind::AreaStairs) {
    // Step i runs from point i to point i + 1 and is filled between 0 and its height.
    const std::size_t steps = std::max<std::size_t>(1, points.size() - 1);
    const std::size_t stride = std::max<std::size_t>(1, steps / kShareSample);
    std::size_t judged = 0, inside = 0;
    for (std::size_t i = 0; i < steps; i += stride, ++judged) {
      const TChartPoint& p = points[i];
      const double end = i + 1 < points.size() ? points[i + 1].x : p.x;
      if (overlaps(p.x, end, area.bottom) && overlaps(0, p.y, area.left)) ++inside;
    }
    // Never zero here: points is not empty, so at least one step is judged.
    return static_cast<double>(inside) / static_cast<double>(judged);
  }
  // Points are in ascending x: only those in the area's x range are looked at.
  const auto byX = [](const TChartPoint& p, double x) { return p.x < x; };
  const auto first = std::lower_bound(points.begin(), points.end(), area.bottom.lower, byX);
  const auto last = std::upper_bound(first, points.end(), area.bottom.upper,
                                     [](double x, const TChartPoint& p) { return x < p.x; });
  const std::size_t inRange = static_cast<std::size_t>(last - first);
  const std::size_t stride = std::max<std::size_t>(1, inRange / kShareSample);
  std::size_t inside = 0;
  for (std::size_t i = 0; i < inRange; i += stride)
    if (within(first[static_cast<std::ptrdiff_t>(i)].y, area.left)) ++inside;
  // Scaled back to all points, so points outside the x range count as outside. With 10000 points,
  // 5000 in range, stride 2 and 1000 of the 2500 judged inside, the share is 2000 / 10000 = 0.2.
  return static_cast<double>(inside * stride) / static_cast<double>(points.size());
}

}  // namespace

double drawingShareWithin(const TChart& chart, const TChartArea& area) {
  double share = 0;
  for (int i = 0; i < chart.seriesCount(); ++i) {
    const TChartSeries& s = chart.series(i);
    // Shares add up over series, so the total may exceed 1.
    if (s.active() && s.count() > 0) share += seriesShareWithin(s, area);
  }
  return share;
}

std::size_t quietestArea(const TChart& chart, const std::vector<TChartArea>& areas) {
  std::size_t best = 0;
  double least = HUGE_VAL;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const double share = drawingShareWithin(chart, areas[i]);
    // The strict comparison keeps the earliest area on ties; an empty list returns 0.
    if (share < least) {
      least = share;
      best = i;
    }
  }
  return best;
}

std::optional<TAxisRange> dataRange(const TChart& chart, TAxisKind axis) {
  const bool bottom = axis == TAxisKind::Bottom;
  double lo = 0, hi = 0;
  bool found = false;
  const auto take = [&](double v) {
    // isfinite first: an ordered comparison with a NaN would raise the invalid-operation flag.
    if (!std::isfinite(v)) return;
    // The first finite value sets both ends; after that, one value moves at most one end.
    if (!found) {
      lo = hi = v;
      found = true;
    } else if (v < lo) {
      lo = v;
    } else if (v > hi) {
      hi = v;
    }
  };
  for (int i = 0; i < chart.seriesCount(); ++i) {
    const TChartSeries& s = chart.series(i);
    if (!s.active()) continue;
    if (const std::shared_ptr<const TArrowSource>& source = s.arrowSource()) {
      // A source reports its own extent, so its arrows are not copied just to find the range.
      if (const std::optional<TAxisRange> extent = source->extent(axis)) {
        take(extent->lower);
        take(extent->upper);
      }
    } else if (s.kind() == TSeriesKind::Box) {
      for (const TChartBox& b : s.boxes()) {
        if (bottom) {
          take(b.key - kBoxSlot);
          take(b.key + kBoxSlot);
          continue;
        }
        take(b.lowerWhisker);
        take(b.upperWhisker);
        for (double v : b.outliers) take(v);
      }
    } else if (s.kind() == TSeriesKind::Arrow) {
      for (const TChartArrow& a : s.arrows()) {
        take(bottom ? a.x0 : a.y0);
        take(bottom ? a.x1 : a.y1);
      }
    } else {
      const auto& points = s.points();
      if (bottom && !points.empty()) {
        // Points are in ascending x (a NaN x is never stored): only the ends matter.
        take(points.front().x);
        take(points.back().x);
      } else {
        for (const TChartPoint& p : points) take(p.y);
      }
    }
  }
  if (!found) return std::nullopt;
  return TAxisRange{lo, hi};
}

TAxisRange automaticRange(const TChart& chart, TAxisKind axis, double margin) {
  // A fixed left range is returned as set, without margin.
  if (axis == TAxisKind::Left && !chart.leftAxisAutomatic()) return chart.leftAxisRange();
  const std::optional<TAxisRange> data = dataRange(chart, axis);
  // A chart without any finite value gets the range 0..1.
  if (!data) return TAxisRange{0, 1};
  // Widened in extended precision and clamped, so that no overflow reaches a double.
  long double lo = data->lower, hi = data->upper;
  if (lo == hi) {
    // A single value is widened by 5% each way: 200 gives 190..210; zero gives -0.5..0.5.
    const long double half = lo == 0 ? 0.5L : std::fabs(lo) * 0.05L;
    lo -= half;
    hi += half;
  } else {
    // With margin 0.05, data 0..100 becomes -5..105.
    const long double pad = (hi - lo) * static_cast<long double>(margin);
    lo -= pad;
    hi += pad;
  }
  return TAxisRange{toDouble(lo), toDouble(hi)};
}

TAxisRange displayRange(const TChart& chart, TAxisKind axis, double margin) {
  // A zoom overrides both axes, whatever the automatic or fixed settings.
  if (const auto& zoom = chart.zoom()) return axis == TAxisKind::Bottom ? zoom->bottom : zoom->left;
  return automaticRange(chart, axis, margin);
}

}  // namespace statorium
