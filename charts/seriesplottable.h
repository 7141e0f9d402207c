#pragma once
// TSeriesPlottable: what the plottables of arrow and point series share. They draw straight from
// the chart's series, without a copy into the plot's own data, are never selectable, count the
// shapes their last drawing painted, and give the plot the ranges of the series' items: the
// points of a point series, both ends of the arrows of an arrow series.

#include <qcustomplot.h>

#include <optional>

#include "charts/chartmodel.h"

/// The colour of the chart model as the toolkit's colour.
QColor toQColor(statorium::TColor c);

class TSeriesPlottable : public QCPAbstractPlottable {
  Q_OBJECT
 public:
  /// Registers itself with the axes' plot, which owns it; `series` must outlive it.
  TSeriesPlottable(QCPAxis* keyAxis, QCPAxis* valueAxis, const statorium::TChartSeries& series);

  /// Shapes painted by the last drawing.
  int lastShapeCount() const { return m_lastShapes; }

  /// The items are not selectable: always -1.
  double selectTest(const QPointF& pos, bool onlySelectable,
                    QVariant* details = nullptr) const override;
  QCPRange getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
  QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                         const QCPRange& inKeyRange = QCPRange()) const override;

 protected:
  /// Where the plot draws now: the axes' ranges, the plot's rectangle in pixels and the pixels
  /// per unit of either axis (both axes are linear and not reversed).
  struct Frame {
    QCPRange keys;
    QCPRange values;
    QRect area;
    double sx = 0;
    double sy = 0;
  };
  /// Starts a drawing with no shapes painted yet. Returns the frame, or nothing when there is
  /// nothing to draw: no items, an axis gone, an empty plot or an empty range.
  std::optional<Frame> beginDrawing();

  const statorium::TChartSeries& m_series;
  int m_lastShapes = 0;
};
