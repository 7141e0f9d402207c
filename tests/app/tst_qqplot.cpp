// The main window's Q-Q plot page: one point per value of the working sample against the
// quantiles of the fitted law (the normal law of the sample's mean and deviation without one),
// the line y = x, redrawn when the sample or the law changes, and Copy and Export of its chart.

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTabWidget>
#include <QtTest>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "app/mainwindow.h"
#include "charts/chartview.h"
#include "core/stats/qqplot.h"
#include "tests/support/appfixture.h"
#include "widgets/radiogroup.h"

using Values = std::vector<long double>;

class TestQQPlot : public QObject, public TAppFixture<> {
  Q_OBJECT

 private:
  int fileNumber = 0;

  template <class W>
  W* w(const char* name) {
    W* widget = main()->findChild<W*>(QString::fromLatin1(name));
    if (!widget) qFatal("no control %s", name);
    return widget;
  }
  TChartView* view() { return w<TChartView>("chQQPlot"); }
  statorium::TChart& chart() { return view()->chart(); }
  const statorium::TChartSeries& points() { return *chart().seriesByName("Points"); }
  const statorium::TChartSeries& line() { return *chart().seriesByName("Line"); }
  void showPage() {
    w<QTabWidget>("pcDataDisplay")->setCurrentWidget(w<QWidget>("tsQQPlot"));
  }

  void open(const Values& values) {
    std::ostringstream text;
    text << std::setprecision(21);
    for (long double v : values) text << v << "\n";
    prompter->openFileAnswers.push_back(QString::fromStdString(
        dir->write("sample" + std::to_string(++fileNumber) + ".txt", text.str())));
    w<QAction>("Open1")->trigger();
  }

  // The points as drawn, twice: a drawing after a change does not trip over the last one.
  void expectPoints(const std::vector<std::pair<double, double>>& expected) {
    for (int drawing = 0; drawing < 2; ++drawing) QVERIFY(!view()->picture().isNull());
    QCOMPARE(points().count(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
      QVERIFY2(qAbs(points().points()[i].x - expected[i].first) < 1e-12,
               qPrintable(QString("x %1 of %2").arg(points().points()[i].x).arg(expected[i].first)));
      QCOMPARE(points().points()[i].y, expected[i].second);
    }
  }

  // Values against the normal law of mean m and deviation s, at R's ppoints.
  static std::vector<std::pair<double, double>> normalPoints(const Values& sorted, long double m,
                                                             long double s) {
    std::vector<std::pair<double, double>> out;
    const auto n = static_cast<std::int64_t>(sorted.size());
    for (std::int64_t i = 1; i <= n; ++i)
      out.emplace_back(
          double(m + s * statorium::normalQuantile(statorium::plottingPosition(i, n))),
          double(sorted[static_cast<size_t>(i - 1)]));
    return out;
  }

 private slots:
  void init() { startApplication(); }
  void cleanup() { endApplication(); }

  // Beside the histogram and the function, before the characteristics.
  void thePageStandsBesideTheFunctionTab() {
    auto* tabs = w<QTabWidget>("pcDataDisplay");
    QCOMPARE(tabs->tabText(2), QString("Q-Q plot"));
    QCOMPARE(tabs->widget(2), w<QWidget>("tsQQPlot"));
    QCOMPARE(tabs->tabText(3), QString("Characteristics"));
    showPage();
    QVERIFY(view()->isVisible());
    QVERIFY(!w<TChartView>("chSampleChat")->isVisible());
    QCOMPARE(points().count(), 0);  // no sample yet
  }

  // 1..10: the normal law is suggested and fitted with m = 5.5 and sigma = sd(1:10).
  void onePointPerValueAgainstTheFittedLaw() {
    open({4, 1, 7, 2, 9, 3, 10, 5, 8, 6});
    showPage();
    const long double sd = 3.0276503540974916654L;
    expectPoints(normalPoints({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 5.5L, sd));
    QCOMPARE(chart().titleLines(), std::vector<std::string>{"Normal Q-Q plot"});
    QCOMPARE(line().count(), 2);
    const double low = points().points().front().x, high = points().points().back().x;
    QCOMPARE(line().points()[0].x, low);
    QCOMPARE(line().points()[0].y, low);
    QCOMPARE(line().points()[1].y, high);
    QVERIFY(statorium::legendShown(chart()));
  }

  // A new value, a transformation and another law each redraw the page it is shown on.
  void redrawsWhenTheSampleOrTheLawChanges() {
    open({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    showPage();
    QCOMPARE(points().count(), 10);
    prompter->inputAnswers.push_back(QString("11"));
    w<QAction>("Insertvalue1")->trigger();
    QCOMPARE(points().count(), 11);
    QCOMPARE(points().points().back().y, 11.0);
    w<TRadioGroup>("rgLaw")->clickItem(2);  // uniform: a, b = 6 -+ sqrt(3 * 10) (divisor n)
    QCOMPARE(chart().titleLines(), std::vector<std::string>{"Uniform Q-Q plot"});
    QVERIFY(qAbs(points().points()[0].x - (6 - std::sqrt(30.0) + 0.5 / 11 * 2 * std::sqrt(30.0))) <
            1e-9);
    w<TRadioGroup>("rgLaw")->clickItem(4);  // no law: the normal law of mean and deviation
    QCOMPARE(chart().titleLines().size(), size_t(2));
    QCOMPARE(chart().titleLines()[0], std::string("Normal Q-Q plot"));
    w<QAbstractButton>("btnGetStandart")->click();
    for (int drawing = 0; drawing < 2; ++drawing) QVERIFY(!view()->picture().isNull());
    QCOMPARE(points().count(), 11);
    QVERIFY(points().points().back().y < 2);  // standardized
    QVERIFY(prompter->errors.isEmpty());
  }

  // While another page is shown the plot waits; it is drawn when its page is shown.
  void drawnWhenItsPageIsShown() {
    open({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    showPage();
    w<QTabWidget>("pcDataDisplay")->setCurrentIndex(0);
    open({3, 1, 2});
    QCOMPARE(points().count(), 10);
    showPage();
    expectPoints(normalPoints({1, 2, 3}, 2, 1));
  }

  void theChartCopiesAndExports() {
    open({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    showPage();
    auto* menu = view()->findChild<QMenu*>();
    QVERIFY(menu);
    auto action = [&](const char* name) { return menu->findChild<QAction*>(name); };
    view()->resize(321, 123);
    QGuiApplication::clipboard()->clear();
    action("CopyChart1")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->image(), view()->picture());
    QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(321, 123));
    const std::string path = dir->file("qq.pdf");
    prompter->saveFileAnswers.push_back(QString::fromStdString(path));
    prompter->inputAnswers.push_back(QString("400x300"));
    action("Export1")->trigger();
    QVERIFY(statorium::test::TempDir::read(path).starts_with("%PDF"));
    QVERIFY(prompter->errors.isEmpty());
  }
};

QTEST_MAIN(TestQQPlot)
#include "tst_qqplot.moc"
