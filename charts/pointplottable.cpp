#include "charts/pointplottable.h"

#include <algorithm>
#include <cmath>

using statorium::TChartPoint;

const QPixmap& TPointPlottable::marker(qreal devicePixelRatio) {
  const int size = m_series.markerSize();
  if (m_marker.isNull() || m_markerColor != m_series.seriesColor() ||
      m_markerStyle != m_series.pointStyle() || m_markerSize != size ||
      m_marker.devicePixelRatio() != devicePixelRatio) {
    m_markerColor = m_series.seriesColor();
    m_markerStyle = m_series.pointStyle();
    m_markerSize = size;
    m_marker = QPixmap(QSize(size, size) * devicePixelRatio);
    m_marker.setDevicePixelRatio(devicePixelRatio);
    m_marker.fill(Qt::transparent);
    QPainter p(&m_marker);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(toQColor(m_markerColor));
    if (m_markerStyle == statorium::TPointStyle::Square)
      p.drawRect(QRectF(0, 0, size, size));
    else
      p.drawEllipse(QRectF(0, 0, size, size));
  }
  return m_marker;
}

void TPointPlottable::draw(QCPPainter* painter) {
  const std::optional<Frame> drawn = beginDrawing();
  if (!drawn) return;
  const Frame& f = *drawn;
  const std::vector<TChartPoint>& points = m_series.points();

  // Markers centred up to `half` pixels outside the plot still show partly.
  const int size = m_series.markerSize();
  const int half = size / 2 + 1;
  const int gridWidth = f.area.width() + 2 * half, gridHeight = f.area.height() + 2 * half;
  const std::size_t cells =
      static_cast<std::size_t>(gridWidth) * static_cast<std::size_t>(gridHeight);
  m_covered.assign((cells + 63) / 64, 0);

  const auto byX = [](const TChartPoint& p, double x) { return p.x < x; };
  const auto first =
      std::lower_bound(points.begin(), points.end(), f.keys.lower - half / f.sx, byX);
  const auto last = std::lower_bound(first, points.end(),
                                     std::nextafter(f.keys.upper + half / f.sx, HUGE_VAL), byX);
  const double yLow = f.values.lower - half / f.sy, yHigh = f.values.upper + half / f.sy;
  // The marker's centre pixel, as the plot maps coordinates to pixels: rounded to the nearest,
  // halves away from 0. The points kept lie within a few pixels of the plot, so the conversion
  // cannot overflow; done inline, as a call of lround per point took a tenth of the drawing.
  const auto round = [](double v) { return static_cast<int>(v + (v < 0 ? -0.5 : 0.5)); };
  std::vector<QPoint>& spots = m_spots;
  spots.clear();
  for (auto it = first; it != last; ++it) {
    if (!(it->y >= yLow && it->y <= yHigh)) continue;  // also skips a y that is not a number
    const int px = round(f.area.left() + (it->x - f.keys.lower) * f.sx);
    const int py = round(f.area.bottom() - (it->y - f.values.lower) * f.sy);
    const int gx = px - f.area.left() + half, gy = py - f.area.top() + half;
    if (gx < 0 || gy < 0 || gx >= gridWidth || gy >= gridHeight) continue;
    const std::size_t cell = static_cast<std::size_t>(gy) * static_cast<std::size_t>(gridWidth) +
                             static_cast<std::size_t>(gx);
    std::uint64_t& word = m_covered[cell / 64];
    const std::uint64_t bit = std::uint64_t(1) << (cell % 64);
    if (word & bit) continue;  // a marker is already drawn on this pixel
    word |= bit;
    spots.emplace_back(px - size / 2, py - size / 2);
  }
  if (painter->modes().testFlag(QCPPainter::pmVectorized)) {
    // A PDF or a report keeps each marker as a shape, sharp at any zoom, not as the sprite's
    // pixels; the markers are those the screen would show, one a pixel.
    painter->setPen(Qt::NoPen);
    painter->setBrush(toQColor(m_series.seriesColor()));
    const bool square = m_series.pointStyle() == statorium::TPointStyle::Square;
    for (const QPoint& p : spots) {
      const QRectF shape(p, QSizeF(size, size));
      if (square)
        painter->drawRect(shape);
      else
        painter->drawEllipse(shape);
    }
  } else {
    const QPixmap& sprite =
        marker(painter->device() ? painter->device()->devicePixelRatioF() : 1.0);
    for (const QPoint& p : spots) painter->drawPixmap(p, sprite);
  }
  m_lastShapes = static_cast<int>(spots.size());
}

void TPointPlottable::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const {
  painter->setPen(Qt::NoPen);
  painter->setBrush(toQColor(m_series.seriesColor()));
  const double half = std::min<double>(m_series.markerSize(), rect.height()) / 2 + 0.5;
  if (m_series.pointStyle() == statorium::TPointStyle::Square)
    painter->drawRect(
        QRectF(rect.center().x() - half, rect.center().y() - half, 2 * half, 2 * half));
  else
    painter->drawEllipse(rect.center(), half, half);
}
