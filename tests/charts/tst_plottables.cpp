// The plottables of arrow and point series: the key and value ranges the plot reads from them,
// in every sign domain, within a key range and without one, and that nothing of theirs is
// selectable.

#include <QtTest>
#include <cmath>
#include <memory>

#include "charts/arrowplottable.h"
#include "charts/pointplottable.h"

using statorium::TChartSeries;
using statorium::TSeriesKind;

namespace {

const double kNaN = std::nan("");

// The points (1, 5), (2, -3), (4, NaN), (-2, 7).
void fillPoints(TChartSeries& series) {
  series.AddXY(1, 5);
  series.AddXY(2, -3);
  series.AddXY(4, kNaN);
  series.AddXY(-2, 7);
}

// The arrows (0, 1)-(2, 3), (5, -1)-(4, -2), (-3, 2)-(-1, NaN).
void fillArrows(TChartSeries& series) {
  series.AddArrow(0, 1, 2, 3, "", 0);
  series.AddArrow(5, -1, 4, -2, "", 0);
  series.AddArrow(-3, 2, -1, kNaN, "", 0);
}

}  // namespace

class TestPlottables : public QObject {
  Q_OBJECT

 private slots:
  void ranges_data() {
    QTest::addColumn<bool>("arrows");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<bool>("keyAxis");
    QTest::addColumn<int>("domain");
    QTest::addColumn<double>("keyLower");  // the key range of a value range; NaN: none
    QTest::addColumn<double>("keyUpper");
    QTest::addColumn<bool>("found");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    const int both = QCP::sdBoth, positive = QCP::sdPositive, negative = QCP::sdNegative;
    // Points: a y that is not a number is passed over.
    QTest::newRow("points keys") << false << true << true << both << kNaN << kNaN << true << -2.0
                                 << 4.0;
    QTest::newRow("points positive keys")
        << false << true << true << positive << kNaN << kNaN << true << 1.0 << 4.0;
    QTest::newRow("points negative keys")
        << false << true << true << negative << kNaN << kNaN << true << -2.0 << -2.0;
    QTest::newRow("points values")
        << false << true << false << both << kNaN << kNaN << true << -3.0 << 7.0;
    QTest::newRow("points positive values")
        << false << true << false << positive << kNaN << kNaN << true << 5.0 << 7.0;
    QTest::newRow("points values within keys")
        << false << true << false << both << 0.0 << 3.0 << true << -3.0 << 5.0;
    QTest::newRow("points values beyond keys")
        << false << true << false << both << 10.0 << 20.0 << false << 0.0 << 0.0;
    QTest::newRow("no points") << false << false << true << both << kNaN << kNaN << false << 0.0
                               << 0.0;
    // Arrows: both ends count; an arrow counts within a key range it reaches into.
    QTest::newRow("arrows keys") << true << true << true << both << kNaN << kNaN << true << -3.0
                                 << 5.0;
    QTest::newRow("arrows negative keys")
        << true << true << true << negative << kNaN << kNaN << true << -3.0 << -1.0;
    QTest::newRow("arrows values")
        << true << true << false << both << kNaN << kNaN << true << -2.0 << 3.0;
    QTest::newRow("arrows positive values")
        << true << true << false << positive << kNaN << kNaN << true << 1.0 << 3.0;
    QTest::newRow("arrows values within keys")
        << true << true << false << both << 3.0 << 4.5 << true << -2.0 << -1.0;
    QTest::newRow("arrows values beyond keys")
        << true << true << false << both << 6.0 << 9.0 << false << 0.0 << 0.0;
    QTest::newRow("no arrows") << true << false << false << both << kNaN << kNaN << false << 0.0
                               << 0.0;
  }

  void ranges() {
    QFETCH(bool, arrows);
    QFETCH(bool, filled);
    QFETCH(bool, keyAxis);
    QFETCH(int, domain);
    QFETCH(double, keyLower);
    QFETCH(double, keyUpper);
    QFETCH(bool, found);
    QFETCH(double, lower);
    QFETCH(double, upper);
    QCustomPlot plot;
    TChartSeries series("s", arrows ? TSeriesKind::Arrow : TSeriesKind::Point, 0);
    TSeriesPlottable* plottable = nullptr;
    if (arrows) {
      if (filled) fillArrows(series);
      plottable = new TArrowPlottable(plot.xAxis, plot.yAxis, series);
    } else {
      if (filled) fillPoints(series);
      plottable = new TPointPlottable(plot.xAxis, plot.yAxis, series);
    }
    const auto signDomain = static_cast<QCP::SignDomain>(domain);
    bool foundRange = !found;
    const QCPRange range =
        keyAxis ? plottable->getKeyRange(foundRange, signDomain)
                : plottable->getValueRange(
                      foundRange, signDomain,
                      std::isnan(keyLower) ? QCPRange() : QCPRange(keyLower, keyUpper));
    QCOMPARE(foundRange, found);
    if (found) {
      QCOMPARE(range.lower, lower);
      QCOMPARE(range.upper, upper);
    }
    QCOMPARE(plottable->selectTest(QPointF(0, 0), false), -1.0);
    QCOMPARE(plottable->selectTest(QPointF(0, 0), true), -1.0);
  }
};

QTEST_MAIN(TestPlottables)
#include "tst_plottables.moc"
