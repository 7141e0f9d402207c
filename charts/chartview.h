#pragma once
// TChartView: the widget that draws a TChart (charts/chartmodel.h) and lets the user zoom.
// The windows fill the model through chart(); the view redraws by itself before it is next
// painted, and refresh() redraws at once.

#include <qcustomplot.h>

#include <cstdint>
#include <vector>

#include "charts/arrowplottable.h"
#include "charts/chartmodel.h"
#include "charts/pointplottable.h"

/// A chart widget: draws the series of its TChart in list order, the title above the plot, an
/// automatic bottom axis whose labels follow the chart's number pattern with the program's
/// decimal separator, and a left axis that is automatic or fixed as the chart says, each axis
/// with the chart's title for it. When more than one kind of series is drawn (legendShown), a
/// legend lists them (legendEntries): a short one on a light, half-transparent ground in the
/// corner of the plot that hides the least of the drawing, a long one (or any, when the chart
/// asks for it) below the plot in columns. Saved pictures show all of it alike.
///
/// The user zooms by dragging a rectangle with the left button or by turning the wheel, pans by
/// dragging with the middle button, and undoes the zoom by double-clicking; the zoom is kept in
/// the chart model, so the program can undo it as well. The view shows or hides itself at once
/// when the chart's visible flag changes.
class TChartView : public QCustomPlot {
  Q_OBJECT
 public:
  explicit TChartView(QWidget* parent = nullptr);
  ~TChartView() override;

  /// The chart this view draws; the view owns it.
  statorium::TChart& chart() { return m_chart; }
  const statorium::TChart& chart() const { return m_chart; }

  /// Draws the chart as it stands now. Not needed for correctness (the view redraws before its
  /// next paint after any change of the chart), but useful before reading the axes.
  void refresh();
  /// Undoes the zoom (the chart's UndoZoom) and redraws at once.
  void undoZoom();
  /// Draws the chart as it stands into a picture file `width` x `height` pixels large: a PDF
  /// document for a name ending in ".pdf" (any case), a PNG image otherwise. An existing file
  /// of the name is replaced only by the complete picture. False when the picture cannot be
  /// drawn; fails as SafeFileWriter when the file cannot be created or written.
  bool savePicture(const QString& fileName, int width, int height);
  /// The chart as it stands drawn into an image of its own size on screen (at least 1 x 1), as
  /// the chart's Copy puts it on the clipboard.
  QImage picture();
  /// The same chart as drawing commands (a QPicture's data) of the same size, for documents
  /// that keep lines as lines; empty when it cannot be drawn.
  QByteArray vectorPicture();

  /// The plottable that draws the series at `index` (a TArrowPlottable for an arrow series, a
  /// TPointPlottable for a point series, a QCPStatisticalBox for a box series, a QCPGraph
  /// otherwise), or null before the series was first drawn.
  QCPAbstractPlottable* seriesPlottable(int index) const;

  /// Share of the data width added on both sides of an automatic axis, so that markers at the
  /// ends are not cut in half.
  static constexpr double kAutomaticMargin = 0.02;
  /// Legends of up to this many entries stand in the plot; longer ones below it.
  static constexpr std::size_t kLegendInPlotAtMost = 4;
  /// Space left and right of a legend below the plot, in pixels.
  static constexpr int kLegendBelowMargin = 8;
  /// The width of a box of a box series, in units of the bottom axis (its slot is 1 wide).
  static constexpr double kBoxWidth = 0.5;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  struct Drawn {
    QCPAbstractPlottable* plottable = nullptr;
    std::uint64_t itemsRevision = ~std::uint64_t(0);  // items last copied into a graph
  };

  void chartChanged();
  void followVisibleFlag();
  void redraw();
  void addPlottable(const statorium::TChartSeries& series);
  void applySeries(int index);
  void applyBoxes(const statorium::TChartSeries& series, QCPStatisticalBox& boxes, Drawn& drawn);
  /// The chart's texts under the bottom axis in place of numbers, or the numbers.
  void applyBottomLabels();
  void applyRanges();
  void applyLegend();
  void moveLegend(bool below);
  void placeLegend();
  void userChangedRange();

  statorium::TChart m_chart;
  std::vector<Drawn> m_drawn;
  QSharedPointer<QCPAxisTicker> m_numberTicker;  // the bottom axis's numbers
  QCPTextElement* m_title = nullptr;
  bool m_dirty = true;
  bool m_visibleApplied = true;  // the chart's visible flag last passed to the widget
  bool m_applyingRanges = false;
  bool m_panning = false;
  QPoint m_panStart;
  QCPRange m_panBottom;
  QCPRange m_panLeft;
};
