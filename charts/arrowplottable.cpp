#include "charts/arrowplottable.h"

#include <algorithm>
#include <cmath>

using statorium::TChartArrow;
using statorium::TColor;

namespace {

// Cuts the segment a-b to the rectangle (Liang-Barsky); false when nothing of it is inside.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& r) {
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  const QPointF start = a;
  a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
  b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
  return true;
}

// Where many arrows are visible, those within one pixel column are merged.
constexpr std::size_t kMergeAbove = 2000;
// Colours that get merged columns; arrows of further colours are drawn one by one.
constexpr std::size_t kMergedColours = 8;

}  // namespace

void TArrowPlottable::updateSummary() {
  if (m_summaryRevision == m_series.itemsRevision()) return;
  const std::vector<TChartArrow>& arrows = m_series.arrows();
  m_leftReach = m_rightReach = 0;
  m_blocks.assign(arrows.size() / kBlockSize, Block{});
  for (std::size_t b = 0; b < m_blocks.size(); ++b) {
    Block& block = m_blocks[b];
    block = {HUGE_VAL, -HUGE_VAL, HUGE_VAL, -HUGE_VAL, arrows[b * kBlockSize].color, true};
    for (std::size_t i = b * kBlockSize; i < (b + 1) * kBlockSize; ++i) {
      const TChartArrow& a = arrows[i];
      block.oneColour = block.oneColour && a.color == block.color;
      if (!std::isfinite(a.x1) || !std::isfinite(a.y0) || !std::isfinite(a.y1)) continue;
      block.xMin = std::min({block.xMin, a.x0, a.x1});
      block.xMax = std::max({block.xMax, a.x0, a.x1});
      block.yMin = std::min({block.yMin, a.y0, a.y1});
      block.yMax = std::max({block.yMax, a.y0, a.y1});
    }
  }
  for (const TChartArrow& a : arrows) {
    const double d = a.x1 - a.x0;
    if (!std::isfinite(d)) continue;
    if (d > m_rightReach) m_rightReach = d;
    if (-d > m_leftReach) m_leftReach = -d;
  }
  m_summaryRevision = m_series.itemsRevision();
}

void TArrowPlottable::draw(QCPPainter* painter) {
  const std::optional<Frame> drawn = beginDrawing();
  if (!drawn) return;
  const Frame& f = *drawn;
  const int width = f.area.width();

  // The arrows to look at, first ... last - 1 of `arrows`, and whether those narrower than a
  // pixel are merged by columns.
  const std::vector<TChartArrow>* arrows;
  std::size_t first, last;
  bool merge;
  if (const auto& source = m_series.arrowSource()) {
    // Those that draw the visible part at this size, asked for anew with every drawing.
    m_sourced = source->arrowsWithin(
        {{f.keys.lower, f.keys.upper}, {f.values.lower, f.values.upper}}, width);
    arrows = &m_sourced.arrows;
    first = 0;
    last = arrows->size();
    // Arrows left out draw the same only merged; otherwise they are merged as they would be if
    // all were listed.
    merge = m_sourced.thinned || std::max(m_sourced.nearby, last) > kMergeAbove;
  } else {
    arrows = &m_series.arrows();
    updateSummary();
    // Arrows are sorted by start x; those that can reach into the view start within this span.
    const auto byStart = [](const TChartArrow& a, double x) { return a.x0 < x; };
    const auto firstIt =
        std::lower_bound(arrows->begin(), arrows->end(), f.keys.lower - m_rightReach, byStart);
    const auto lastIt = std::lower_bound(
        firstIt, arrows->end(), std::nextafter(f.keys.upper + m_leftReach, HUGE_VAL), byStart);
    first = static_cast<std::size_t>(firstIt - arrows->begin());
    last = static_cast<std::size_t>(lastIt - arrows->begin());
    merge = last - first > kMergeAbove;
  }
  // The blocks summarise the listed arrows.
  const bool blocks = merge && !m_series.arrowSource();

  // The pixel column of x, counted from the plot's left edge, is the whole part of columnX(x):
  // the arithmetic an arrow source thins its arrows by, so that both agree on every column.
  const auto columnX = [&](double x) { return (x - f.keys.lower) * f.sx; };
  const auto pixelY = [&](double y) { return f.area.bottom() - (y - f.values.lower) * f.sy; };

  for (ColourColumns& g : m_groups) g.columns.assign(static_cast<std::size_t>(width), {1, 0});
  const auto columnsFor = [&](TColor color) -> std::vector<Column>* {
    for (ColourColumns& g : m_groups)
      if (g.color == color) return &g.columns;
    if (m_groups.size() >= kMergedColours) return nullptr;
    m_groups.push_back({color, std::vector<Column>(static_cast<std::size_t>(width), {1, 0})});
    return &m_groups.back().columns;
  };
  const float top = static_cast<float>(f.area.top() - 1);
  const float bottom = static_cast<float>(f.area.bottom() + 1);
  // Merges the extent cx0..cx1 (columnX, less than a pixel wide), py0..py1 (pixels) into the
  // columns it touches.
  const auto mergeInto = [&](std::vector<Column>& columns, double cx0, double cx1, double py0,
                             double py1) {
    const float y0 = std::clamp(static_cast<float>(std::min(py0, py1)), top, bottom);
    const float y1 = std::clamp(static_cast<float>(std::max(py0, py1)), top, bottom);
    const int from = static_cast<int>(std::floor(std::min(cx0, cx1)));
    const int to = static_cast<int>(std::floor(std::max(cx0, cx1)));
    for (int c = std::max(from, 0); c <= std::min(to, width - 1); ++c) {
      Column& col = columns[static_cast<std::size_t>(c)];
      if (col.top > col.bottom) {
        col = {y0, y1};
      } else {
        col.top = std::min(col.top, y0);
        col.bottom = std::max(col.bottom, y1);
      }
    }
  };

  struct Segment {
    QLineF line;
    TColor color;
    bool startInside;
    bool endInside;
  };
  std::vector<Segment> segments;
  // A little beyond the plot, so that heads and markers at its edges are drawn whole.
  const QRectF reach = QRectF(f.area).adjusted(-16, -16, 16, 16);

  const auto addArrow = [&](const TChartArrow& a) {
    if (!std::isfinite(a.x1) || !std::isfinite(a.y0) || !std::isfinite(a.y1)) return;
    if (std::max(a.x0, a.x1) < f.keys.lower || std::min(a.x0, a.x1) > f.keys.upper) return;
    if (std::max(a.y0, a.y1) < f.values.lower || std::min(a.y0, a.y1) > f.values.upper) return;
    const double cx0 = columnX(a.x0), cx1 = columnX(a.x1);
    QPointF p0(f.area.left() + cx0, pixelY(a.y0)), p1(f.area.left() + cx1, pixelY(a.y1));
    if (merge && std::fabs(cx1 - cx0) < 1) {
      if (std::vector<Column>* columns = columnsFor(a.color)) {
        mergeInto(*columns, cx0, cx1, p0.y(), p1.y());
        return;
      }
    }
    const bool startInside = reach.contains(p0), endInside = reach.contains(p1);
    if (!clipSegment(p0, p1, reach)) return;
    segments.push_back({QLineF(p0, p1), a.color, startInside, endInside});
  };

  for (std::size_t i = first; i < last;) {
    // A whole block of one colour, entirely inside the view and within one pixel column, is
    // what its arrows would give one by one: one column extent.
    if (blocks && i % kBlockSize == 0 && i + kBlockSize <= last) {
      const Block& b = m_blocks[i / kBlockSize];
      if (b.oneColour && b.xMin >= f.keys.lower && b.xMax <= f.keys.upper &&
          b.yMin >= f.values.lower && b.yMax <= f.values.upper) {
        const double cx0 = columnX(b.xMin), cx1 = columnX(b.xMax);
        if (std::floor(cx0) == std::floor(cx1)) {
          if (std::vector<Column>* columns = columnsFor(b.color)) {
            mergeInto(*columns, cx0, cx1, pixelY(b.yMin), pixelY(b.yMax));
            i += kBlockSize;
            continue;
          }
        }
      }
    }
    addArrow((*arrows)[i]);
    ++i;
  }

  // Merged columns: one filled pixel-wide bar per column and colour.
  painter->setAntialiasing(false);
  painter->setPen(Qt::NoPen);
  QVector<QRectF> bars;
  for (const ColourColumns& g : m_groups) {
    bars.clear();
    for (int c = 0; c < width; ++c) {
      const Column& col = g.columns[static_cast<std::size_t>(c)];
      if (col.top > col.bottom) continue;
      const double y = std::floor(col.top);
      bars.append(QRectF(f.area.left() + c, y, 1, std::floor(col.bottom) - y + 1));
    }
    if (bars.isEmpty()) continue;
    painter->setBrush(toQColor(g.color));
    painter->drawRects(bars);
    m_lastShapes += static_cast<int>(bars.size());
  }

  // Single arrows: the segment, a square at the start and a head at the end.
  const int marker = m_series.markerSize();
  const double headLength = marker * 1.6, headHalfWidth = marker * 0.8;
  const double square = std::max(1, marker / 2);
  for (const Segment& s : segments) {
    const QColor color = toQColor(s.color);
    painter->setAntialiasing(false);
    painter->setPen(QPen(color, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawLine(s.line);
    ++m_lastShapes;
    if (marker <= 1) continue;
    painter->setPen(Qt::NoPen);
    painter->setBrush(color);
    if (s.startInside) {
      painter->drawRect(
          QRectF(s.line.p1().x() - square / 2, s.line.p1().y() - square / 2, square, square));
      ++m_lastShapes;
    }
    // A head only where the arrow is long enough to stay visible beside it.
    const double length = s.line.length();
    if (s.endInside && length >= 3 * headLength) {
      const QPointF tip = s.line.p2();
      const QPointF dir = (s.line.p2() - s.line.p1()) / length;
      const QPointF normal(-dir.y(), dir.x());
      const QPointF base = tip - dir * headLength;
      const QPointF head[3] = {tip, base + normal * headHalfWidth, base - normal * headHalfWidth};
      painter->setAntialiasing(true);
      painter->drawPolygon(head, 3);
      ++m_lastShapes;
    }
  }
}

void TArrowPlottable::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const {
  // The arrows' own colour where they have one (the empirical function's blue steps).
  TColor color = m_series.seriesColor();
  if (const auto& source = m_series.arrowSource()) {
    if (source->count() > 0) color = source->arrow(0).color;
  } else if (!m_series.arrows().empty()) {
    color = m_series.arrows().front().color;
  }
  painter->setPen(QPen(toQColor(color), 2));
  painter->drawLine(QLineF(rect.left(), rect.center().y(), rect.right(), rect.center().y()));
}
