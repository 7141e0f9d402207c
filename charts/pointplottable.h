#pragma once
// TPointPlottable: the points of a point series.

#include <cstdint>
#include <vector>

#include "charts/seriesplottable.h"

/// Draws the points of a point series as filled circles or squares. Points that land on the
/// same pixel are drawn once, so a dense cloud of a million points costs one marker per covered
/// pixel. The shapes it counts (lastShapeCount) are the markers.
class TPointPlottable : public TSeriesPlottable {
  Q_OBJECT
 public:
  using TSeriesPlottable::TSeriesPlottable;

 protected:
  void draw(QCPPainter* painter) override;
  void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

 private:
  const QPixmap& marker(qreal devicePixelRatio);

  QPixmap m_marker;  // the marker drawn once, for the colour, style, size and pixel ratio below
  statorium::TColor m_markerColor = 0;
  statorium::TPointStyle m_markerStyle = statorium::TPointStyle::Circle;
  int m_markerSize = 0;
  std::vector<std::uint64_t> m_covered;  // one bit per pixel, kept between drawings
  std::vector<QPoint> m_spots;           // the markers' places, kept between drawings
};
