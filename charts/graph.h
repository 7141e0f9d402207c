#pragma once
// TGraph: the graph of an area, line or point series.

#include <qcustomplot.h>

// The graph of an area, line or point series. Where the visible points are dense, the filled
// area of a stairs series is drawn as one span per pixel column: the polygon the plot would fill
// has several vertices in every column and took the toolkit a hundred milliseconds to fill at a
// million points. Each column is filled from the base to the line's height nearest the base; the
// outline drawn over it covers the rest of the column's heights, as it does over the polygon.
class TGraph : public QCPGraph {
 public:
  TGraph(QCPAxis* keyAxis, QCPAxis* valueAxis) : QCPGraph(keyAxis, valueAxis) {}

 protected:
  void drawFill(QCPPainter* painter, QVector<QPointF>* lines) const override;
};
