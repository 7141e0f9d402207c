#include "charts/chartview.h"

#include <QBuffer>
#include <QPicture>
#include <QLocale>
#include <QPdfWriter>
#include <algorithm>
#include <functional>

#include "charts/graph.h"
#include "charts/numberpattern.h"
#include "charts/paintbuffer.h"
#include "core/base/fpfault.h"
#include "core/base/numtext.h"
#include "core/io/safefile.h"

using statorium::KeepFpFlags;
using statorium::TAxisKind;
using statorium::TChartSeries;
using statorium::TSeriesKind;

namespace {

// The thousands separator that goes with the program's decimal separator: the system locale's
// when that locale uses the same decimal separator, else the usual partner of the separator.
std::string groupSeparator() {
  const char decimal = statorium::decimalSeparator();
  const QLocale locale;
  if (locale.decimalPoint() == QString(QChar(decimal))) {
    const QString group = locale.groupSeparator();
    if (!group.isEmpty() && group != QString(QChar(decimal))) return group.toStdString();
  }
  return decimal == ',' ? "." : ",";
}

// Tick placement of QCustomPlot with labels written by the program's own number texts.
class FormattedTicker : public QCPAxisTicker {
 public:
  explicit FormattedTicker(std::function<std::string(double)> format)
      : m_format(std::move(format)) {}

 protected:
  QString getTickLabel(double tick, const QLocale&, QChar, int) override {
    return QString::fromStdString(m_format(tick));
  }

 private:
  std::function<std::string(double)> m_format;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// TChartView

TChartView::TChartView(QWidget* parent) : QCustomPlot(parent) {
  // The plot makes the buffers it needs only when it finds too few: one for the layers up to
  // each buffered layer, one for that layer, one for the layers after it. Given these first, it
  // draws into them.
  mPaintBuffers.clear();
  int buffers = 1;
  for (int i = 0; i < layerCount(); ++i)
    if (layer(i)->mode() == QCPLayer::lmBuffered)
      buffers += i + 1 < layerCount() && layer(i + 1)->mode() == QCPLayer::lmLogical ? 2 : 1;
  for (int i = 0; i < buffers; ++i)
    mPaintBuffers.append(QSharedPointer<QCPAbstractPaintBuffer>(
        new THugePagePaintBuffer(viewport().size(), bufferDevicePixelRatio())));
  setPlottingHint(QCP::phFastPolylines, true);
  // The legend lists what the chart's legend names say, not every plottable.
  setAutoAddPlottableToLegend(false);
  legend->setVisible(false);
  QFont legendFont = font();
  legendFont.setPointSizeF(std::max(7.0, legendFont.pointSizeF() - 1));
  legend->setFont(legendFont);
  legend->setIconSize(22, 10);
  legend->setRowSpacing(0);
  legend->setColumnSpacing(12);
  moveLegend(false);  // in the plot, on a light, half-transparent ground
  // The legend's corner is chosen once the plot's size is known, for the screen and pictures.
  connect(this, &QCustomPlot::afterLayout, this, &TChartView::placeLegend);
  xAxis2->setVisible(false);
  yAxis2->setVisible(false);

  m_title = new QCPTextElement(this, QString(), QFont(font().family(), 10, QFont::Bold));
  plotLayout()->insertRow(0);
  plotLayout()->addElement(0, 0, m_title);

  m_numberTicker = QSharedPointer<QCPAxisTicker>(new FormattedTicker([this](double v) {
    const std::string& pattern = m_chart.bottomAxisPattern();
    if (pattern.empty()) return statorium::formatGeneral(v);
    return statorium::formatNumberPattern(v, pattern, statorium::decimalSeparator(),
                                          groupSeparator());
  }));
  xAxis->setTicker(m_numberTicker);
  yAxis->setTicker(QSharedPointer<QCPAxisTicker>(
      new FormattedTicker([](double v) { return statorium::formatGeneral(v); })));

  // Left drag zooms into a rectangle; the wheel zooms about the cursor.
  setInteractions(QCP::iRangeZoom);
  setSelectionRectMode(QCP::srmZoom);
  connect(xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
          &TChartView::userChangedRange);
  connect(yAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
          &TChartView::userChangedRange);

  m_chart.setChangeHandler([this] { chartChanged(); });
}

TChartView::~TChartView() {
  // The plottables read the chart's series, which go before the plot's own teardown.
  m_chart.setChangeHandler(nullptr);
  clearPlottables();
}

QCPAbstractPlottable* TChartView::seriesPlottable(int index) const {
  if (index < 0 || index >= static_cast<int>(m_drawn.size())) return nullptr;
  return m_drawn[static_cast<std::size_t>(index)].plottable;
}

void TChartView::chartChanged() {
  m_dirty = true;
  // Follow the visible flag at once: a hidden widget gets no paint event to notice it by.
  followVisibleFlag();
  update();
}

void TChartView::followVisibleFlag() {
  // Only changes of the flag count, so that the widget is never shown before its window is.
  if (m_chart.visible() == m_visibleApplied) return;
  m_visibleApplied = m_chart.visible();
  setVisible(m_visibleApplied);
}

void TChartView::refresh() {
  KeepFpFlags keep;
  redraw();
  // The pixels reach the screen with the next paint; the buffers are drawn now.
}

void TChartView::undoZoom() {
  m_chart.UndoZoom();
  refresh();
}

QImage TChartView::picture() {
  KeepFpFlags keep;
  redraw();
  return toPixmap(std::max(1, width()), std::max(1, height())).toImage();
}

QByteArray TChartView::vectorPicture() {
  KeepFpFlags keep;
  redraw();
  const int w = std::max(1, width()), h = std::max(1, height());
  QPicture picture;
  QCPPainter painter;
  if (!painter.begin(&picture)) return {};
  painter.setMode(QCPPainter::pmVectorized);
  painter.setMode(QCPPainter::pmNoCaching);  // texts as texts, not cached pixmaps of them
  toPainter(&painter, w, h);
  painter.end();
  // The chart's whole area, also where nothing is drawn, so that it keeps its size and place.
  picture.setBoundingRect(QRect(0, 0, w, h));
  return QByteArray(picture.data(), static_cast<qsizetype>(picture.size()));
}

bool TChartView::savePicture(const QString& fileName, int width, int height) {
  KeepFpFlags keep;
  redraw();
  // The picture is drawn in memory, where writing cannot fail part way (the image writers do
  // not report a failed write), and the file of the name is replaced only by all of it.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (fileName.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
    // One page the size of the picture, with the chart's pixels as its points, as the
    // chart's own PDF export lays it out.
    QPdfWriter pdf(&buffer);
    pdf.setPageLayout(QPageLayout(
        QPageSize(QSizeF(width, height), QPageSize::Point, QString(), QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    QCPPainter painter;
    if (!painter.begin(&pdf)) return false;
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);  // texts as texts, not cached pixmaps of them
    painter.setWindow(0, 0, width, height);
    toPainter(&painter, width, height);
    painter.end();
  } else {
    QImage image = toPixmap(width, height).toImage();
    const int dotsPerMeter = static_cast<int>(96 / 0.0254);  // the chart export's 96 dpi
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    if (image.isNull() || !image.save(&buffer, "PNG")) return false;
  }
  statorium::SafeFileWriter out(fileName.toStdString());
  out.write(bytes.constData(), static_cast<size_t>(bytes.size()));
  out.commit();
  return true;
}

void TChartView::paintEvent(QPaintEvent* event) {
  if (m_dirty) {
    KeepFpFlags keep;
    redraw();
  }
  QCustomPlot::paintEvent(event);
}

void TChartView::resizeEvent(QResizeEvent* event) {
  // A legend below the plot lays its entries out in as many columns as the width holds.
  if (legend->visible() && legend->layout() == plotLayout()) m_dirty = true;
  QCustomPlot::resizeEvent(event);
}

void TChartView::redraw() {
  followVisibleFlag();
  while (static_cast<int>(m_drawn.size()) < m_chart.seriesCount())
    addPlottable(m_chart.series(static_cast<int>(m_drawn.size())));
  for (int i = 0; i < m_chart.seriesCount(); ++i) applySeries(i);

  QStringList lines;
  for (const std::string& line : m_chart.titleLines()) lines << QString::fromStdString(line);
  m_title->setText(lines.join(QLatin1Char('\n')));
  m_title->setVisible(!lines.isEmpty());
  xAxis->setLabel(QString::fromStdString(m_chart.axisTitle(TAxisKind::Bottom)));
  applyBottomLabels();
  yAxis->setLabel(QString::fromStdString(m_chart.axisTitle(TAxisKind::Left)));
  applyLegend();

  applyRanges();
  m_dirty = false;
  m_chart.markDrawn();
  // Draws into the paint buffers now and shows them with the next paint (never a nested one).
  replot(rpQueuedRefresh);
}

void TChartView::addPlottable(const TChartSeries& series) {
  Drawn drawn;
  if (series.kind() == TSeriesKind::Arrow) {
    drawn.plottable = new TArrowPlottable(xAxis, yAxis, series);
  } else if (series.kind() == TSeriesKind::Point) {
    drawn.plottable = new TPointPlottable(xAxis, yAxis, series);
  } else if (series.kind() == TSeriesKind::Box) {
    auto* boxes = new QCPStatisticalBox(xAxis, yAxis);
    boxes->removeFromLegend();
    boxes->setSelectable(QCP::stNone);
    drawn.plottable = boxes;
  } else {
    auto* graph = new TGraph(xAxis, yAxis);
    graph->removeFromLegend();
    graph->setSelectable(QCP::stNone);
    drawn.plottable = graph;
  }
  m_drawn.push_back(drawn);
}

void TChartView::applySeries(int index) {
  const TChartSeries& series = m_chart.series(index);
  Drawn& drawn = m_drawn[static_cast<std::size_t>(index)];
  drawn.plottable->setVisible(series.active());
  if (auto* boxes = qobject_cast<QCPStatisticalBox*>(drawn.plottable)) {
    applyBoxes(series, *boxes, drawn);
    return;
  }
  auto* graph = qobject_cast<QCPGraph*>(drawn.plottable);
  if (!graph) return;  // arrows and points are read straight from the series when drawn

  const QColor color = toQColor(series.seriesColor());
  graph->setBrush(Qt::NoBrush);
  graph->setScatterStyle(QCPScatterStyle());
  graph->setAntialiased(true);
  switch (series.kind()) {
    case TSeriesKind::AreaStairs:
      graph->setLineStyle(QCPGraph::lsStepLeft);
      graph->setPen(QPen(color.darker(150), 1));
      graph->setBrush(color);  // fills down to the value 0 or the bottom of the plot
      graph->setAntialiased(false);
      graph->setAntialiasedFill(false);
      break;
    case TSeriesKind::Line:
      graph->setLineStyle(QCPGraph::lsLine);
      graph->setPen(QPen(color, 2));
      break;
    case TSeriesKind::FastLine:
      graph->setLineStyle(QCPGraph::lsLine);
      graph->setPen(QPen(color, 1));
      graph->setAntialiased(false);
      break;
    case TSeriesKind::Arrow:
    case TSeriesKind::Point:
    case TSeriesKind::Box:
      break;
  }

  // Hidden series keep their last copy; theirs is refreshed when they are shown again.
  if (!series.active() || drawn.itemsRevision == series.itemsRevision()) return;
  const std::vector<statorium::TChartPoint>& points = series.points();
  QVector<QCPGraphData> data;
  data.reserve(static_cast<qsizetype>(points.size()));
  for (const statorium::TChartPoint& p : points) data.append(QCPGraphData(p.x, p.y));
  // Already in ascending x, with equal x in the order of addition: no re-sort.
  graph->data()->set(data, true);
  drawn.itemsRevision = series.itemsRevision();
}

void TChartView::applyBoxes(const TChartSeries& series, QCPStatisticalBox& boxes,
                            Drawn& drawn) {
  const QColor color = toQColor(series.seriesColor());
  QColor fill = color;
  fill.setAlpha(110);
  const QColor outline = color.darker(170);
  boxes.setPen(QPen(outline, 1.2));
  boxes.setBrush(fill);
  boxes.setMedianPen(QPen(outline, 3, Qt::SolidLine, Qt::FlatCap));
  boxes.setWhiskerPen(QPen(outline, 1, Qt::DashLine, Qt::FlatCap));
  boxes.setWhiskerBarPen(QPen(outline, 1.2));
  boxes.setWidth(kBoxWidth);
  boxes.setWhiskerWidth(kBoxWidth / 2);
  boxes.setOutlierStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, outline, Qt::white, 6));
  boxes.setAntialiased(true);
  if (!series.active() || drawn.itemsRevision == series.itemsRevision()) return;
  boxes.data()->clear();
  for (const statorium::TChartBox& b : series.boxes())
    boxes.addData(b.key, b.lowerWhisker, b.lowerQuartile, b.median, b.upperQuartile,
                  b.upperWhisker, QVector<double>(b.outliers.begin(), b.outliers.end()));
  drawn.itemsRevision = series.itemsRevision();
}

void TChartView::applyBottomLabels() {
  const std::vector<statorium::TAxisLabel>& labels = m_chart.bottomAxisLabels();
  if (labels.empty()) {
    if (xAxis->ticker() != m_numberTicker) xAxis->setTicker(m_numberTicker);
    return;
  }
  auto texts = qSharedPointerDynamicCast<QCPAxisTickerText>(xAxis->ticker());
  if (!texts) {
    texts = QSharedPointer<QCPAxisTickerText>(new QCPAxisTickerText);
    xAxis->setTicker(texts);
  }
  texts->clear();
  for (const statorium::TAxisLabel& label : labels)
    texts->addTick(label.at, QString::fromStdString(label.text));
}

void TChartView::applyRanges() {
  m_applyingRanges = true;
  const statorium::TAxisRange bottom =
      statorium::displayRange(m_chart, TAxisKind::Bottom, kAutomaticMargin);
  const statorium::TAxisRange left =
      statorium::displayRange(m_chart, TAxisKind::Left, kAutomaticMargin);
  xAxis->setRange(bottom.lower, bottom.upper);
  yAxis->setRange(left.lower, left.upper);
  m_applyingRanges = false;
}

void TChartView::applyLegend() {
  legend->clearItems();
  // The entries go in one under the other first; the wrap of an earlier long legend would lay
  // them out in rows, among cells that stay empty.
  legend->setWrap(0);
  legend->setFillOrder(QCPLayoutGrid::foRowsFirst, false);
  const std::vector<statorium::TLegendEntry> entries = statorium::legendEntries(m_chart);
  const bool shown = entries.size() >= 2;  // legendShown
  // A short legend stands in the plot, in the corner that hides the least (placeLegend); a long
  // one would hide too much there and stands below the plot, in as many columns as fit.
  const bool below = shown && (entries.size() > kLegendInPlotAtMost || m_chart.legendBelow());
  moveLegend(below);
  legend->setVisible(shown);
  if (!shown) return;
  int widest = 0;
  for (const statorium::TLegendEntry& entry : entries) {
    QCPAbstractPlottable* plottable = m_drawn[static_cast<std::size_t>(entry.series)].plottable;
    plottable->setName(QString::fromStdString(entry.name));
    plottable->addToLegend(legend);
    if (const QCPLayoutElement* item = legend->itemWithPlottable(plottable))
      widest = std::max(widest, item->minimumOuterSizeHint().width());
  }
  const int columns =
      below ? std::max(1, (width() - 2 * kLegendBelowMargin) / (widest + legend->columnSpacing()))
            : 0;
  legend->setWrap(columns);
  legend->setFillOrder(below ? QCPLayoutGrid::foColumnsFirst : QCPLayoutGrid::foRowsFirst, true);
}

void TChartView::moveLegend(bool below) {
  QCPLayoutInset* inset = axisRect()->insetLayout();
  const bool inPlot = legend->layout() == inset;
  if (below && inPlot) {
    inset->take(legend);
    const int row = plotLayout()->rowCount();
    plotLayout()->addElement(row, 0, legend);
    plotLayout()->setRowStretchFactor(row, 0.001);
  } else if (!below && !inPlot) {
    plotLayout()->take(legend);
    plotLayout()->simplify();
    inset->addElement(legend, Qt::AlignTop | Qt::AlignRight);
  }
  // Below the plot the legend needs no ground of its own.
  legend->setMargins(below ? QMargins(kLegendBelowMargin, 2, kLegendBelowMargin, 4)
                           : QMargins(5, 3, 6, 3));
  legend->setBrush(below ? QBrush(Qt::NoBrush) : QBrush(QColor(255, 255, 255, 215)));
  legend->setBorderPen(below ? QPen(Qt::NoPen) : QPen(QColor(160, 160, 160)));
}

void TChartView::placeLegend() {
  QCPLayoutInset* inset = axisRect()->insetLayout();
  if (!legend->visible() || legend->layout() != inset) return;
  int index = 0;
  while (index < inset->elementCount() && inset->elementAt(index) != legend) ++index;
  KeepFpFlags keep;  // the layout also runs for the user's zoom, outside any refresh
  const QRect area = axisRect()->rect();
  const QSize size = legend->outerRect().size();
  if (area.width() <= size.width() || area.height() <= size.height()) return;
  // The corners in the order preferred when they hide as much: top right, top left, bottom
  // right, bottom left.
  const Qt::Alignment corners[] = {Qt::AlignTop | Qt::AlignRight, Qt::AlignTop | Qt::AlignLeft,
                                   Qt::AlignBottom | Qt::AlignRight,
                                   Qt::AlignBottom | Qt::AlignLeft};
  std::vector<statorium::TChartArea> boxes;
  for (Qt::Alignment corner : corners) {
    const int left = corner & Qt::AlignLeft ? area.left() : area.right() - size.width();
    const int top = corner & Qt::AlignTop ? area.top() : area.bottom() - size.height();
    const double x0 = xAxis->pixelToCoord(left), x1 = xAxis->pixelToCoord(left + size.width());
    const double y0 = yAxis->pixelToCoord(top + size.height()), y1 = yAxis->pixelToCoord(top);
    boxes.push_back({{std::min(x0, x1), std::max(x0, x1)}, {std::min(y0, y1), std::max(y0, y1)}});
  }
  const Qt::Alignment corner = corners[statorium::quietestArea(m_chart, boxes)];
  if (inset->insetAlignment(index) == corner) return;
  inset->setInsetAlignment(index, corner);
  inset->update(QCPLayoutElement::upLayout);
}

void TChartView::userChangedRange() {
  if (m_applyingRanges) return;
  m_chart.setZoom(
      {{xAxis->range().lower, xAxis->range().upper}, {yAxis->range().lower, yAxis->range().upper}});
}

void TChartView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton) {
    m_panning = true;
    m_panStart = event->pos();
    m_panBottom = xAxis->range();
    m_panLeft = yAxis->range();
    event->accept();
    return;
  }
  // Only the left button draws the zoom rectangle; the right one belongs to the context menu.
  if (event->button() != Qt::LeftButton) {
    event->accept();
    return;
  }
  QCustomPlot::mousePressEvent(event);
}

void TChartView::mouseMoveEvent(QMouseEvent* event) {
  if (!m_panning) {
    QCustomPlot::mouseMoveEvent(event);
    return;
  }
  const QRect area = axisRect()->rect();
  if (area.width() <= 0 || area.height() <= 0) return;
  const QPoint moved = event->pos() - m_panStart;
  const double dx = -moved.x() * m_panBottom.size() / area.width();
  const double dy = moved.y() * m_panLeft.size() / area.height();
  xAxis->setRange(m_panBottom.lower + dx, m_panBottom.upper + dx);
  yAxis->setRange(m_panLeft.lower + dy, m_panLeft.upper + dy);
  replot(rpQueuedReplot);
  event->accept();
}

void TChartView::mouseReleaseEvent(QMouseEvent* event) {
  if (m_panning) {
    if (event->button() == Qt::MiddleButton) m_panning = false;
    event->accept();
    return;
  }
  if (event->button() != Qt::LeftButton) {
    event->accept();
    return;
  }
  QCustomPlot::mouseReleaseEvent(event);
}

void TChartView::mouseDoubleClickEvent(QMouseEvent* event) {
  QCustomPlot::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton) undoZoom();
}
