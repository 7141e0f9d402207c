/*
 * Draws the program icon in code. drawIcon paints on a 128 x 128 grid scaled to the requested
 * size: a rounded square with a blue gradient, six light bars on a baseline, and an orange curve
 * made of two cubic arcs. programIcon adds one pixmap for each of six sizes.
 */
#include "app/programicon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// The picture of data/statorium.svg, on its 128 x 128 grid.
QPixmap drawIcon(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // At size 16 the scale is 0.125, so the 116-unit square becomes 14.5 pixels.
  p.scale(size / 128.0, size / 128.0);
  QLinearGradient face(0, 6, 0, 122);
  face.setColorAt(0, QColor(0x2f, 0x6d, 0xb5));
  face.setColorAt(1, QColor(0x1d, 0x4a, 0x80));
  p.setPen(Qt::NoPen);
  p.setBrush(face);
  p.drawRoundedRect(QRectF(6, 6, 116, 116), 20, 20);
  const QColor light(0xf4, 0xf6, 0xfa);
  p.setBrush(light);
  const int bars[][2] = {{22, 86}, {36, 66}, {50, 42}, {64, 36}, {78, 58}, {92, 82}};
  // Each bar runs from its top y down to 102, where the baseline starts; {22, 86}, for example, is
  // 16 units tall.
  for (const auto& bar : bars) p.drawRect(QRectF(bar[0], bar[1], 12, 102 - bar[1]));
  p.drawRoundedRect(QRectF(18, 102, 92, 4), 2, 2);
  QPainterPath curve(QPointF(18, 98));
  curve.cubicTo(36, 96, 44, 36, 64, 32);
  curve.cubicTo(84, 28, 92, 96, 110, 98);  // the smooth continuation of the first arc
  QPen pen(QColor(0xff, 0x9a, 0x2e), 6);
  pen.setCapStyle(Qt::RoundCap);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawPath(curve);
  return pixmap;
}

}  // namespace

QIcon programIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128}) icon.addPixmap(drawIcon(size));
  return icon;
}
