#include "charts/graph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

void TGraph::drawFill(QCPPainter* painter, QVector<QPointF>* lines) const {
  QCPAxis* keys = keyAxis();
  QCPAxis* values = valueAxis();
  // More than two vertices a column on average: more than one step a column. The plot reduces
  // denser data to about four vertices a column.
  constexpr int kDenseVertices = 2;
  const QRect area = keys ? keys->axisRect()->rect() : QRect();
  if (!keys || !values || brush().style() == Qt::NoBrush || channelFillGraph() ||
      keys->orientation() != Qt::Horizontal || keys->rangeReversed() || values->rangeReversed() ||
      area.width() <= 0 || lines->size() <= kDenseVertices * area.width()) {
    QCPGraph::drawFill(painter, lines);
    return;
  }
  // The base: the value 0, or the edge of the plot nearest to it.
  const double base =
      std::clamp(values->coordToPixel(0), double(area.top()), double(area.bottom() + 1));
  // Per pixel column, the line's height nearest the base.
  const int first = area.left() - 1, count = area.width() + 2;
  std::vector<double> top(static_cast<std::size_t>(count),
                          std::numeric_limits<double>::quiet_NaN());
  const auto take = [&](int column, double y) {
    if (column < 0 || column >= count || !std::isfinite(y)) return;
    double& t = top[static_cast<std::size_t>(column)];
    if (std::isnan(t) || std::abs(y - base) < std::abs(t - base)) t = y;
  };
  for (int i = 0; i + 1 < lines->size(); ++i) {
    const QPointF a = lines->at(i), b = lines->at(i + 1);
    if (!std::isfinite(a.x()) || !std::isfinite(b.x())) continue;
    const double left = std::max(std::min(a.x(), b.x()), double(first));
    const double right = std::min(std::max(a.x(), b.x()), double(first + count - 1));
    if (left > right) continue;
    const double y = std::abs(a.y() - base) < std::abs(b.y() - base) ? a.y() : b.y();
    for (int c = static_cast<int>(std::floor(left)); c <= static_cast<int>(std::floor(right)); ++c)
      take(c - first, a.y() == b.y() ? a.y() : y);
  }
  // Runs of columns of one height become one rectangle.
  QVector<QRectF> spans;
  for (int c = 0; c < count;) {
    const double t = top[static_cast<std::size_t>(c)];
    int end = c + 1;
    while (end < count && top[static_cast<std::size_t>(end)] == t) ++end;
    if (!std::isnan(t) && t != base)
      spans.append(
          QRectF(QPointF(first + c, std::min(t, base)), QPointF(first + end, std::max(t, base))));
    c = end;
  }
  applyFillAntialiasingHint(painter);
  painter->setBrush(brush());
  painter->setPen(Qt::NoPen);
  painter->drawRects(spans);
}
