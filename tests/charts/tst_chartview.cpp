// The chart view drawn offscreen: what reaches the pixels, the user's zoom and its undoing,
// axis labels and titles, the legend and its corner, saved pictures, a million items drawn
// without a million objects, and arrows from a source asked for as they are drawn.

#include <QImage>
#include <QWheelEvent>
#include <QtTest>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <memory>

#include "charts/chartview.h"
#include "charts/empiricalarrows.h"
#include "core/base/numtext.h"
#include "tests/support/tempdir.h"

using statorium::rgb;
using statorium::TAxisKind;
using statorium::TChart;
using statorium::TChartSeries;
using statorium::TSeriesKind;

namespace {

// An arrow source that hands on the arrows of another and keeps what the drawings asked for.
class TRecordingSource : public statorium::TArrowSource {
 public:
  struct Request {
    statorium::TChartArea area;
    int columns;
    bool thinned;
    std::size_t given;
    std::size_t nearby;
  };

  explicit TRecordingSource(std::shared_ptr<const statorium::TArrowSource> inner)
      : m_inner(std::move(inner)) {}
  std::size_t count() const override { return m_inner->count(); }
  statorium::TChartArrow arrow(std::size_t index) const override { return m_inner->arrow(index); }
  std::optional<statorium::TAxisRange> extent(TAxisKind axis) const override {
    return m_inner->extent(axis);
  }
  statorium::TArrowSelection arrowsWithin(const statorium::TChartArea& area,
                                          int columns) const override {
    statorium::TArrowSelection selection = m_inner->arrowsWithin(area, columns);
    requests.push_back(
        {area, columns, selection.thinned, selection.arrows.size(), selection.nearby});
    return selection;
  }

  mutable std::vector<Request> requests;

 private:
  std::shared_ptr<const statorium::TArrowSource> m_inner;
};

// The empirical function of 20000 values crowded towards 0, many of them repeated, and of three
// far ones whose steps are drawn alone, with their heads and start markers.
std::shared_ptr<TRecordingSource> recordedSteps() {
  std::vector<long double> values;
  for (int i = 0; i < 20000; ++i)
    values.push_back(std::round(std::pow(i / 20000.0L, 3) * 1e5L) / 1e5L);
  for (long double far : {1.4L, 1.7L, 2.0L}) values.push_back(far);
  statorium::TVariants variants;
  variants.setVariants(statorium::TValues(values));
  return std::make_shared<TRecordingSource>(std::make_shared<statorium::TEmpiricalArrows>(
      std::make_shared<statorium::TEmpiricalSteps>(variants), rgb(0, 0, 255)));
}

}  // namespace

class TestChartView : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TChartView> view;

  TChart& chart() { return view->chart(); }

  // The picture of the view, with the axes laid out as in the picture.
  QImage picture() { return view->grab().toImage(); }

  QRgb pixel(const QImage& image, double x, double y) {
    const QPointF p(view->xAxis->coordToPixel(x), view->yAxis->coordToPixel(y));
    return image.pixel(p.toPoint()) & 0xFFFFFF;
  }

  // Whether the colour appears within `radius` pixels of the point (x, y).
  bool colourNear(const QImage& image, double x, double y, QRgb color, int radius = 2) {
    const QPoint c(qRound(view->xAxis->coordToPixel(x)), qRound(view->yAxis->coordToPixel(y)));
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx)
        if ((image.pixel(c + QPoint(dx, dy)) & 0xFFFFFF) == color) return true;
    return false;
  }

  void sendMouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, pos, view->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &event);
  }

  void dragRectangle(QPoint from, QPoint to) {
    sendMouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    sendMouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    sendMouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    sendMouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  }

  void turnWheel(QPoint pos, int degrees) {
    QWheelEvent event(pos, view->mapToGlobal(pos), QPoint(), QPoint(0, degrees * 8), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.get(), &event);
  }

  // The main chart's histogram: three points, two steps.
  TChartSeries& histogram() {
    TChartSeries& area = chart().addSeries("Series1", TSeriesKind::AreaStairs, rgb(255, 128, 128));
    area.AddXY(2, 0.5);  // out of order on purpose
    area.AddXY(0, 0.2);
    area.AddXY(1, 0.5);
    chart().setLeftAxisMinMax(0, 1.01);
    return area;
  }

  // The histogram with a fitted density: both in the legend, the axes titled.
  void histogramWithDensity() {
    histogram().setLegendName("Histogram");
    TChartSeries& density = chart().addSeries("Series6", TSeriesKind::Line, rgb(0, 0, 255));
    density.setLegendName("Normal law density");
    for (int i = 0; i <= 20; ++i)
      density.AddXY(i / 10.0, 0.4 * std::exp(-(i - 10) * (i - 10) / 20.0));
    chart().setAxisTitle(TAxisKind::Bottom, "Value");
    chart().setAxisTitle(TAxisKind::Left, "Relative frequency");
  }

  QStringList legendNames() {
    QStringList names;
    for (int i = 0; i < view->legend->itemCount(); ++i)
      if (auto* item = qobject_cast<QCPPlottableLegendItem*>(view->legend->item(i)))
        names << item->plottable()->name();
    return names;
  }

 private slots:
  void init() {
    view = std::make_unique<TChartView>();
    view->resize(480, 360);
  }
  void cleanup() { view.reset(); }

  void areaStairsFillTwoStepsWithTheSeriesColour() {
    histogram();
    const QImage image = picture();
    const QRgb fill = rgb(255, 128, 128);
    QCOMPARE(pixel(image, 0.5, 0.1), fill);
    QVERIFY(pixel(image, 0.5, 0.3) != fill);  // the first step is 0.2 high
    QCOMPARE(pixel(image, 1.5, 0.45), fill);
    QVERIFY(pixel(image, 1.5, 0.6) != fill);
    QVERIFY(pixel(image, -0.02, 0.1) != fill);  // nothing left of the first point
  }

  void denseStairsFillAsTheirPolygonWould() {
    // A histogram of far more classes than pixel columns, noisy as a sample's, against the same
    // data drawn by the plot's own graph in the same place.
    TChartSeries& area = chart().addSeries("Series1", TSeriesKind::AreaStairs, rgb(255, 128, 128));
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
      const double x = -4.0 + 8.0 * i / n;
      area.AddXY(x, 0.4 * std::exp(-x * x / 2) + 0.02 * std::sin(i * 12.9898));
    }
    chart().setLeftAxisMinMax(0, 0.5);
    const QImage dense = picture();

    auto* own = qobject_cast<QCPGraph*>(view->seriesPlottable(0));
    QVERIFY(own);
    QCPGraph* plain = view->addGraph();
    plain->setData(own->data());
    plain->setLineStyle(own->lineStyle());
    plain->setPen(own->pen());
    plain->setBrush(own->brush());
    plain->setAntialiased(false);
    plain->setAntialiasedFill(false);
    own->setVisible(false);
    view->replot();
    const QImage polygon = view->grab().toImage();

    const QRect plot = view->axisRect()->rect();
    int differing = 0;
    for (int y = plot.top(); y <= plot.bottom(); ++y)
      for (int x = plot.left(); x <= plot.right(); ++x)
        if (dense.pixel(x, y) != polygon.pixel(x, y)) ++differing;
    // Within the outline's own pixels: a few per column at most.
    QVERIFY2(differing <= plot.width(), qPrintable(QString::number(differing)));
    QVERIFY(colourNear(dense, 0, 0.1, rgb(255, 128, 128)));
  }

  void axesFollowTheChart() {
    histogram();
    view->refresh();
    // Fixed left axis, automatic bottom axis with its margin.
    QCOMPARE(view->yAxis->range().lower, 0.0);
    QCOMPARE(view->yAxis->range().upper, 1.01);
    QCOMPARE(view->xAxis->range().lower, -2 * TChartView::kAutomaticMargin);
    QCOMPARE(view->xAxis->range().upper, 2 + 2 * TChartView::kAutomaticMargin);
  }

  void inactiveSeriesAreNotDrawnAndReturnWithTheirItems() {
    TChartSeries& area = histogram();
    area.SetActive(false);
    const QRgb fill = rgb(255, 128, 128);
    QVERIFY(pixel(picture(), 0.5, 0.1) != fill);
    // No refresh(): the view notices the change before it paints.
    area.SetActive(true);
    QCOMPARE(pixel(picture(), 0.5, 0.1), fill);
  }

  void seriesDrawInListOrderAndArrowsInTheirOwnColour() {
    histogram();
    TChartSeries& fn = chart().addSeries("Series2", TSeriesKind::Arrow, rgb(0, 128, 0));
    fn.AddArrow(0, 0.1, 1, 0.1, "", rgb(0, 0, 255));
    fn.AddArrow(1, 0.8, 2, 0.8, "", fn.seriesColor());
    const QImage image = picture();
    // The arrow lies over the histogram's fill, in blue, not in the series' green.
    QVERIFY(colourNear(image, 0.5, 0.1, rgb(0, 0, 255)));
    QVERIFY(!colourNear(image, 0.5, 0.1, rgb(0, 128, 0)));
    QVERIFY(colourNear(image, 1.5, 0.8, rgb(0, 128, 0)));
  }

  void pointSeriesDrawTheirMarkerShape() {
    TChartSeries& circles = chart().addSeries("Series7", TSeriesKind::Point, rgb(255, 0, 0));
    TChartSeries& squares = chart().addSeries("Series11", TSeriesKind::Point, rgb(255, 255, 0));
    squares.setPointStyle(statorium::TPointStyle::Square);
    circles.setMarkerSize(12);
    squares.setMarkerSize(12);
    circles.AddXY(1, 1);
    squares.AddXY(3, 1);
    chart().setLeftAxisMinMax(0, 2);
    const QImage image = picture();
    const auto at = [&](double x, int dx, int dy) {
      const QPoint c(qRound(view->xAxis->coordToPixel(x)), qRound(view->yAxis->coordToPixel(1)));
      return image.pixel(c + QPoint(dx, dy)) & 0xFFFFFF;
    };
    QCOMPARE(at(1, 0, 0), rgb(255, 0, 0));
    QCOMPARE(at(3, 0, 0), rgb(255, 255, 0));
    // The corner of the marker's box: filled by the square, not by the circle.
    QCOMPARE(at(3, -5, -5), rgb(255, 255, 0));
    QVERIFY(at(1, -5, -5) != rgb(255, 0, 0));
  }

  void zoomThenUndoRestoresTheRanges_data() {
    QTest::addColumn<bool>("byWheel");
    QTest::addColumn<bool>("undoByDoubleClick");
    QTest::newRow("rectangle, undone by the program") << false << false;
    QTest::newRow("rectangle, undone by a double click") << false << true;
    QTest::newRow("wheel, undone by the program") << true << false;
  }
  void zoomThenUndoRestoresTheRanges() {
    QFETCH(bool, byWheel);
    QFETCH(bool, undoByDoubleClick);
    histogram();
    view->refresh();
    const QCPRange bottom = view->xAxis->range(), left = view->yAxis->range();
    const QRect area = view->axisRect()->rect();

    if (byWheel)
      turnWheel(area.center(), 120);
    else
      dragRectangle(area.center(), area.center() + QPoint(60, 40));

    QVERIFY(chart().zoom().has_value());
    QVERIFY(view->xAxis->range().size() < bottom.size());
    QVERIFY(view->yAxis->range().size() < left.size());
    QCOMPARE(chart().zoom()->bottom.lower, view->xAxis->range().lower);

    if (undoByDoubleClick)
      QTest::mouseDClick(view.get(), Qt::LeftButton, Qt::NoModifier, area.center());
    else
      chart().UndoZoom();
    view->refresh();

    QVERIFY(!chart().zoom().has_value());
    QCOMPARE(view->xAxis->range(), bottom);
    QCOMPARE(view->yAxis->range(), left);
  }

  void theRightButtonDoesNotZoom() {
    histogram();
    view->refresh();
    const QCPRange bottom = view->xAxis->range();
    const QRect area = view->axisRect()->rect();
    sendMouse(QEvent::MouseButtonPress, area.center(), Qt::RightButton, Qt::RightButton);
    sendMouse(QEvent::MouseMove, area.center() + QPoint(50, 50), Qt::NoButton, Qt::RightButton);
    sendMouse(QEvent::MouseButtonRelease, area.center() + QPoint(50, 50), Qt::RightButton,
              Qt::NoButton);
    QVERIFY(!chart().zoom().has_value());
    QCOMPARE(view->xAxis->range(), bottom);
  }

  void axisLabelsUseThePatternAndTheDecimalSeparator() {
    statorium::DecimalSeparatorScope comma(',');
    TChartSeries& line = chart().addSeries("Series6", TSeriesKind::Line, rgb(0, 0, 255));
    line.AddXY(0, 0);
    line.AddXY(20000, 1);
    chart().setBottomAxisPattern("#,##0.####");
    chart().setLeftAxisMinMax(0, 1.01);
    view->refresh();
    const QVector<QString> bottom = view->xAxis->tickVectorLabels();
    QVERIFY2(bottom.contains(QStringLiteral("10.000")), qPrintable(bottom.toList().join(' ')));
    const QVector<QString> left = view->yAxis->tickVectorLabels();
    QVERIFY2(left.contains(QStringLiteral("0,2")) || left.contains(QStringLiteral("0,5")),
             qPrintable(left.toList().join(' ')));
  }

  void theTitleAndTheVisibleFlagFollowTheChart() {
    chart().setTitle("Correlation field");
    view->refresh();
    auto* title = qobject_cast<QCPTextElement*>(view->plotLayout()->element(0, 0));
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("Correlation field"));

    chart().setVisible(false);
    QVERIFY(view->isHidden());
    chart().setVisible(true);
    QVERIFY(!view->isHidden());
  }

  void axisTitlesAndTheLegendFollowTheChart() {
    histogramWithDensity();
    view->refresh();
    QCOMPARE(view->xAxis->label(), QStringLiteral("Value"));
    QCOMPARE(view->yAxis->label(), QStringLiteral("Relative frequency"));
    QVERIFY(view->legend->visible());
    QCOMPARE(legendNames(), (QStringList{"Histogram", "Normal law density"}));

    // One kind of series left: no legend.
    chart().seriesByName("Series6")->SetActive(false);
    view->refresh();
    QVERIFY(!view->legend->visible());
    chart().setAxisTitle(TAxisKind::Left, "");
    view->refresh();
    QCOMPARE(view->yAxis->label(), QString());
  }

  // The legend takes the corner where it hides the least: a cloud filling three quarters of the
  // plot leaves the fourth quarter to it.
  void theLegendTakesTheQuietestCorner_data() {
    QTest::addColumn<int>(
        "emptyQuarter");  // 0 top right, 1 top left, 2 bottom right, 3 bottom left
    QTest::newRow("top right") << 0;
    QTest::newRow("top left") << 1;
    QTest::newRow("bottom right") << 2;
    QTest::newRow("bottom left") << 3;
  }

  void theLegendTakesTheQuietestCorner() {
    QFETCH(int, emptyQuarter);
    TChartSeries& cloud = chart().addSeries("points", TSeriesKind::Point, rgb(255, 0, 0));
    cloud.setLegendName("Observations");
    for (int i = 0; i <= 40; ++i)
      for (int j = 0; j <= 40; ++j) {
        const bool right = i > 20, top = j > 20;
        const int quarter = (top ? 0 : 2) + (right ? 0 : 1);
        if (quarter != emptyQuarter) cloud.AddXY(i, j);
      }
    TChartSeries& centre = chart().addSeries("centre", TSeriesKind::Point, rgb(255, 255, 0));
    centre.setLegendName("Mean point");
    centre.AddXY(20, 20);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    picture();
    const QRect legend = view->legend->outerRect();
    const QRect area = view->axisRect()->rect();
    const bool right = legend.center().x() > area.center().x();
    const bool top = legend.center().y() < area.center().y();
    QCOMPARE((top ? 0 : 2) + (right ? 0 : 1), emptyQuarter);
    QVERIFY(area.contains(legend));
  }

  // A legend of more entries than the plot holds stands below the plot, in columns, where it
  // hides nothing; back to a few entries, it returns into the plot.
  void aLongLegendStandsBelowThePlot() {
    std::vector<TChartSeries*> lines;
    for (int k = 0; k < 6; ++k) {
      TChartSeries& line = chart().addSeries("line", TSeriesKind::Line, rgb(40 * k, 0, 0));
      line.setLegendName("Line number " + std::to_string(k + 1));
      line.AddXY(0, k);
      line.AddXY(1, k + 1);
      lines.push_back(&line);
    }
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    picture();
    QCOMPARE(view->legend->itemCount(), 6);
    QCOMPARE(view->legend->layout(), static_cast<QCPLayout*>(view->plotLayout()));
    QVERIFY(view->legend->outerRect().top() > view->axisRect()->outerRect().bottom());
    QVERIFY(view->legend->columnCount() > 1);  // 480 pixels hold more than one column

    for (int k = 0; k < 3; ++k) lines[static_cast<std::size_t>(k)]->SetActive(false);
    picture();
    QCOMPARE(view->legend->itemCount(), 3);
    QCOMPARE(view->legend->layout(), static_cast<QCPLayout*>(view->axisRect()->insetLayout()));
    QVERIFY(view->axisRect()->rect().contains(view->legend->outerRect()));
  }

  // Every length of legend, from none to one wrapped into rows below the plot, is drawn, drawn
  // again, resized, exported twice and undone from a double click, and lists each name once
  // every time: a legend once laid out in rows must take its entries again from scratch.
  void everyLegendLengthIsDrawnAgainAndAgain_data() {
    QTest::addColumn<int>("entries");
    for (int n = 0; n <= 8; ++n) QTest::addRow("%d entries", n) << n;
  }

  void everyLegendLengthIsDrawnAgainAndAgain() {
    QFETCH(int, entries);
    QStringList expected;
    for (int k = 0; k < entries; ++k) {
      TChartSeries& line = chart().addSeries("line", TSeriesKind::Line, rgb(30 * k, 0, 0));
      line.setLegendName("Line number " + std::to_string(k + 1));
      line.AddXY(0, k);
      line.AddXY(1, k + 1);
      expected << QStringLiteral("Line number %1").arg(k + 1);
    }
    if (entries < 2) expected.clear();  // a single series needs no key
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    const bool below = entries > static_cast<int>(TChartView::kLegendInPlotAtMost);
    auto legendStands = [&](const char* step) {
      const QByteArray where = QByteArray(step) + ": " + legendNames().join(", ").toUtf8();
      QVERIFY2(legendNames() == expected, where.constData());
      QVERIFY2(view->legend->visible() == (entries >= 2), where.constData());
      if (!view->legend->visible()) return;
      const QRect plot = view->axisRect()->outerRect();
      if (below)
        QVERIFY2(view->legend->outerRect().top() > plot.bottom(), where.constData());
      else
        QVERIFY2(view->axisRect()->rect().contains(view->legend->outerRect()), where.constData());
    };
    picture();
    legendStands("drawn");
    view->refresh();
    picture();
    legendStands("drawn again");
    // Narrow enough that a long legend wraps into rows of fewer columns, then wide again.
    view->resize(260, 360);
    picture();
    legendStands("narrowed");
    if (entries == 8) QVERIFY(view->legend->rowCount() > 2);
    view->resize(640, 420);
    picture();
    legendStands("widened");
    statorium::test::TempDir dir;
    for (const char* name : {"one.png", "two.png"}) {
      const QString file = QString::fromStdString(dir.file(name));
      QVERIFY(view->savePicture(file, 800, 600));
      QCOMPARE(QImage(file).size(), QSize(800, 600));
      legendStands(name);
    }
    sendMouse(QEvent::MouseButtonDblClick, QPoint(200, 100), Qt::LeftButton, Qt::LeftButton);
    picture();
    legendStands("double-clicked");
  }

  // A saved picture carries the axis titles and the legend: laid out as on the screen, at the
  // screen's size, the legend's frame and its words are in the picture's pixels.
  void aSavedPictureCarriesTheTitlesAndTheLegend() {
    histogramWithDensity();
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    const QImage onScreen = picture();
    const QRect legend = view->legend->outerRect();
    QVERIFY(view->legend->visible());
    statorium::test::TempDir dir;
    const QString file = QString::fromStdString(dir.file("chart.png"));
    QVERIFY(view->savePicture(file, view->width(), view->height()));
    const QImage saved(file);
    QCOMPARE(saved.size(), view->size());
    // The legend's frame and a dark pixel of its words.
    QCOMPARE(saved.pixel(legend.center().x(), legend.top()) & 0xFFFFFF, QRgb(0xA0A0A0));
    auto darkPixels = [&](const QRect& r) {
      int dark = 0;
      for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
          if (qGray(saved.pixel(x, y)) < 100) ++dark;
      return dark;
    };
    QVERIFY(darkPixels(legend.adjusted(24, 2, -2, -2)) > 20);
    // The titles sit beside the tick labels: left of the axis rect and below it, as on screen.
    const QRect area = view->axisRect()->rect();
    const QRect leftTitle(0, area.top(), 18, area.height());
    const QRect bottomTitle(area.left(), saved.height() - 18, area.width(), 17);
    QVERIFY(darkPixels(leftTitle) > 20);
    QVERIFY(darkPixels(bottomTitle) > 20);
    QCOMPARE(saved.copy(leftTitle), onScreen.copy(leftTitle).convertToFormat(saved.format()));
  }

  void refreshLeavesTheFloatingPointFlagsAlone() {
    // Ranges at the ends of the double range overflow inside the plot's arithmetic; the
    // program must not see that as a failure of its own computation.
    TChartSeries& line = chart().addSeries("s", TSeriesKind::Line, 0);
    line.AddXY(-DBL_MAX, -DBL_MAX);
    line.AddXY(DBL_MAX, DBL_MAX);
    std::feclearexcept(FE_ALL_EXCEPT);
    view->refresh();
    QVERIFY(!std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO));
  }

  void aMillionItemsDrawWithoutAMillionObjects() {
    // The empirical function of a million distinct values spread evenly over [0, 1], and a
    // law curve of a million points.
    const int n = 1000000;
    chart().setLeftAxisMinMax(0, 1.01);
    TChartSeries& fn = chart().addSeries("Series2", TSeriesKind::Arrow, rgb(0, 128, 0));
    TChartSeries& law = chart().addSeries("Series3", TSeriesKind::FastLine, rgb(128, 0, 0));
    for (int i = 0; i < n; ++i) {
      const double x = double(i) / n, s = double(i + 1) / n;
      fn.AddArrow(x, s, x + 1.0 / n, s, "", rgb(0, 0, 255));
      law.AddXY(x, x * x);
    }
    const QImage image = picture();

    QCOMPARE(view->itemCount(), 0);
    QCOMPARE(view->plottableCount(), 2);
    auto* arrows = qobject_cast<TArrowPlottable*>(view->seriesPlottable(0));
    QVERIFY(arrows);
    // About one stroke per pixel column, not one per arrow.
    QVERIFY2(arrows->lastShapeCount() <= 2 * view->axisRect()->width(),
             qPrintable(QString::number(arrows->lastShapeCount())));
    QVERIFY(colourNear(image, 0.5, 0.5, rgb(0, 0, 255)));
    QVERIFY(colourNear(image, 0.5, 0.25, rgb(128, 0, 0)));

    // A cloud of a million points costs one marker per covered pixel at most.
    fn.SetActive(false);
    law.SetActive(false);
    TChartSeries& cloud = chart().addSeries("Series7", TSeriesKind::Point, rgb(255, 0, 0));
    for (int i = 0; i < n; ++i) cloud.AddXY(double(i % 1000) / 1000, double(i / 1000) / 1000);
    picture();
    auto* points = qobject_cast<TPointPlottable*>(view->seriesPlottable(2));
    QVERIFY(points);
    const QRect area = view->axisRect()->rect();
    QVERIFY(points->lastShapeCount() > 0);
    QVERIFY(points->lastShapeCount() <= (area.width() + 8) * (area.height() + 8));
    QCOMPARE(view->itemCount(), 0);
    fn.SetActive(true);
    cloud.SetActive(false);
    view->refresh();

    // Zoomed into a hundred arrows, they are drawn one by one, each with its start marker.
    view->xAxis->setRange(0.5, 0.5 + 100.0 / n);
    view->yAxis->setRange(0.49, 0.51);
    view->replot();
    QVERIFY(arrows->lastShapeCount() >= 100);
    QVERIFY(arrows->lastShapeCount() <= 400);
  }

  void aThinnedSourceDrawsThePixelsOfAllItsArrows() {
    const std::shared_ptr<TRecordingSource> source = recordedSteps();
    chart().setLeftAxisMinMax(0, 1.01);
    TChartSeries& fn = chart().addSeries("Series2", TSeriesKind::Arrow, rgb(0, 128, 0));
    // The same function, from the source and listed, on the whole plot, zoomed into the crowd
    // with the heights cut, zoomed into fewer steps than are merged but near many more, and
    // saved as a picture of another size.
    const auto draw = [&](bool sourced) {
      fn.Clear();
      if (sourced) {
        fn.setArrowSource(source);
      } else {
        for (std::size_t i = 0; i < source->count(); ++i) {
          const statorium::TChartArrow a = source->arrow(i);
          fn.AddArrow(a.x0, a.y0, a.x1, a.y1, "", a.color);
        }
      }
      chart().UndoZoom();
      QList<QImage> pictures{picture()};
      view->xAxis->setRange(0.02, 0.3);
      view->yAxis->setRange(0.3, 0.6);
      view->replot();
      pictures << picture();
      view->xAxis->setRange(0.4, 0.55);
      view->yAxis->setRange(0.7, 0.85);
      view->replot();
      pictures << picture();
      chart().UndoZoom();
      statorium::test::TempDir dir;
      const QString file = QString::fromStdString(dir.file("fn.png"));
      if (!view->savePicture(file, 300, 200)) return QList<QImage>();
      pictures << QImage(file);
      return pictures;
    };
    const QList<QImage> sourced = draw(true);
    const std::size_t asked = source->requests.size();
    QVERIFY(asked >= 4);
    int thinned = 0, mergedWhole = 0;
    for (const TRecordingSource::Request& r : source->requests) {
      if (r.thinned) {
        ++thinned;
        QVERIFY(r.given <= 3 * std::size_t(r.columns + 2));
      } else if (r.given < 2000 && r.nearby > 2000) {
        ++mergedWhole;
      }
    }
    QVERIFY(thinned >= 3);
    QVERIFY(mergedWhole >= 1);
    const QList<QImage> listed = draw(false);
    QCOMPARE(source->requests.size(), asked);  // listed arrows are not asked for
    QCOMPARE(sourced.size(), 4);
    QCOMPARE(listed.size(), 4);
    for (int i = 0; i < 4; ++i) {
      QVERIFY(!sourced[i].isNull());
      QVERIFY2(sourced[i] == listed[i], qPrintable(QString("picture %1").arg(i)));
    }
    QVERIFY(colourNear(sourced[0], 2.0, 1.0, rgb(0, 0, 255)));
  }

  void theSourceIsAskedForTheVisiblePartAgainOnEveryZoomAndResize() {
    const std::shared_ptr<TRecordingSource> source = recordedSteps();
    chart().setLeftAxisMinMax(0, 1.01);
    chart().addSeries("Series2", TSeriesKind::Arrow, 0).setArrowSource(source);
    picture();
    // Each drawing asks for the axes' ranges on the plot's width in pixels.
    const auto askedForTheView = [&] {
      if (source->requests.empty()) return false;
      const TRecordingSource::Request& r = source->requests.back();
      return r.columns == view->axisRect()->width() &&
             r.area.bottom.lower == view->xAxis->range().lower &&
             r.area.bottom.upper == view->xAxis->range().upper &&
             r.area.left.lower == view->yAxis->range().lower &&
             r.area.left.upper == view->yAxis->range().upper;
    };
    QVERIFY(askedForTheView());
    const statorium::TAxisRange whole = source->requests.back().area.bottom;

    std::size_t asked = source->requests.size();
    turnWheel(view->axisRect()->rect().center(), 120);
    view->replot();
    QVERIFY(source->requests.size() > asked);
    QVERIFY(askedForTheView());
    QVERIFY(source->requests.back().area.bottom.upper - source->requests.back().area.bottom.lower <
            whole.upper - whole.lower);

    asked = source->requests.size();
    view->resize(720, 360);
    picture();
    QVERIFY(source->requests.size() > asked);
    QVERIFY(askedForTheView());
    QVERIFY(source->requests.back().columns > 480 - 100);
  }
};

QTEST_MAIN(TestChartView)
#include "tst_chartview.moc"
