// The box plot pages of the two-series and many-series check windows: one box per compared
// series with the core's numbers, named after its file, redrawn after every change of the check
// marks and the list; Copy and Export of the chart.

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "charts/chartview.h"
#include "checks/checkmanyvariants.h"
#include "checks/checkvariants.h"
#include "core/stats/boxstats.h"
#include "tests/support/windowfixture.h"

using statorium::TBoxStats;

class TestBoxPlotPages : public QObject, public TPrompterFixture<> {
  Q_OBJECT

 private:
  std::unique_ptr<TSeriesCheckWindow> window;

  template <class Window>
  void open() {
    window = std::make_unique<Window>(*prompter, nullptr);
    window->show();
    // The page of the box plots shown, so that every change is drawn as the user sees it.
    auto* pages = window->findChild<QTabWidget*>("pcSeries");
    pages->setCurrentWidget(window->findChild<QWidget*>("tsBoxPlots"));
  }
  TChartView* view() { return window->findChild<TChartView*>("chBoxPlots"); }
  const statorium::TChartSeries& boxes() { return *view()->chart().seriesByName("Boxes"); }
  const statorium::TChartSeries& means() { return *view()->chart().seriesByName("Means"); }
  QListWidget* list() { return window->findChild<QListWidget*>("data"); }
  QString file(const char* name, const char* content) {
    return QString::fromStdString(dir->write(name, content));
  }
  void select(const QStringList& files) {
    prompter->openFilesAnswers.push_back(files);
    window->findChild<QPushButton*>("Select")->click();
  }
  void setChecked(int row, bool checked) {
    list()->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  }
  // The names under the boxes, as the model has them; the drawn bottom axis must show the same
  // at the boxes' places, and numbers when there is no box.
  QStringList names() {
    QStringList out;
    for (const statorium::TAxisLabel& l : view()->chart().bottomAxisLabels())
      out << QString::fromStdString(l.text);
    view()->refresh();
    auto texts = qSharedPointerDynamicCast<QCPAxisTickerText>(view()->xAxis->ticker());
    if (out.isEmpty()) {
      if (texts) return {"the axis still shows texts"};
    } else {
      if (!texts) return {"the axis shows no texts"};
      QStringList drawn;
      int key = 1;
      for (auto it = texts->ticks().constBegin(); it != texts->ticks().constEnd(); ++it, ++key)
        drawn << (it.key() == key ? it.value() : QString("misplaced"));
      if (drawn != out) return drawn;
    }
    return out;
  }

  // The chart drawn as it stands, twice: the plot holds one box per box of the model, each with
  // the numbers of the model, and a drawing after a change does not trip over the last one.
  void expectDrawnBoxes(const std::vector<TBoxStats>& expected) {
    for (int drawing = 0; drawing < 2; ++drawing) {
      const QImage image = view()->picture();
      QVERIFY(!image.isNull());
    }
    QCOMPARE(boxes().count(), static_cast<int>(expected.size()));
    QCOMPARE(means().count(), static_cast<int>(expected.size()));
    // The legend below the plot, where it hides no whisker.
    QCOMPARE(view()->legend->visible(), !expected.empty());
    if (!expected.empty()) QCOMPARE(view()->legend->layout(), view()->plotLayout());
    auto* plot = qobject_cast<QCPStatisticalBox*>(view()->seriesPlottable(0));
    QVERIFY(plot);
    QCOMPARE(plot->dataCount(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
      const TBoxStats& b = expected[i];
      const QCPStatisticalBoxData& d = *(plot->data()->constBegin() + static_cast<int>(i));
      QCOMPARE(d.key, double(i + 1));
      QCOMPARE(d.minimum, double(b.lowerWhisker));
      QCOMPARE(d.lowerQuartile, double(b.lowerQuartile));
      QCOMPARE(d.median, double(b.median));
      QCOMPARE(d.upperQuartile, double(b.upperQuartile));
      QCOMPARE(d.maximum, double(b.upperWhisker));
      QCOMPARE(d.outliers.size(), static_cast<qsizetype>(b.outliers.size()));
      for (size_t k = 0; k < b.outliers.size(); ++k)
        QCOMPARE(d.outliers[static_cast<qsizetype>(k)], double(b.outliers[k]));
      QCOMPARE(means().points()[i].y, double(b.mean));
    }
  }

  static TBoxStats statsOf(std::vector<long double> values) {
    return statorium::boxStats(values);
  }

 private slots:
  void init() { startPrompter(); }
  void cleanup() {
    expectNothingUnexpected();
    window.reset();
    endPrompter();
  }

  // The two compared series, the first two checked top to bottom; one checked shows its box
  // alone, the check saying it needs two.
  void twoSeriesShowsTheBoxesOfTheComparedSeries() {
    open<TfrmCheckVariants>();
    QCOMPARE(boxes().count(), 0);
    select({file("north.txt", "1\n2\n3\n4\n5\n6\n30\n"), file("skip.txt", "7\n8\n"),
            file("south.txt", "2\n2\n3\n5\n8\n")});
    setChecked(0, true);
    expectDrawnBoxes({statsOf({1, 2, 3, 4, 5, 6, 30})});
    QCOMPARE(names(), QStringList{"north.txt"});
    setChecked(2, true);
    expectDrawnBoxes({statsOf({1, 2, 3, 4, 5, 6, 30}), statsOf({2, 2, 3, 5, 8})});
    QCOMPARE(names(), (QStringList{"north.txt", "south.txt"}));
    QCOMPARE(boxes().boxes()[0].outliers, std::vector<double>{30});
    setChecked(1, true);  // now the first two checked are north and skip
    expectDrawnBoxes({statsOf({1, 2, 3, 4, 5, 6, 30}), statsOf({7, 8})});
    QCOMPARE(names(), (QStringList{"north.txt", "skip.txt"}));
    window->findChild<QPushButton*>("ClearList")->click();
    QCOMPARE(boxes().count(), 0);
    QVERIFY(names().isEmpty());
    QVERIFY(!view()->picture().isNull());
    QVERIFY(prompter->errors.isEmpty());
  }

  // A check that fails part way (a spread that underflows to 0) still shows both boxes, those
  // of the tiny values drawn at 0.
  void twoSeriesKeepsTheBoxesWhenTheCheckFails() {
    open<TfrmCheckVariants>();
    select({file("a.txt", "1\n2\n3\n"), file("e.txt", "1e-4000\n2e-4000\n3e-4000\n")});
    setChecked(0, true);
    setChecked(1, true);
    QCOMPARE(prompter->errors, QStringList{"Floating point division by zero"});
    expectDrawnBoxes({statsOf({1, 2, 3}), statsOf({1e-4000L, 2e-4000L, 3e-4000L})});
    QCOMPARE(boxes().boxes()[1].upperWhisker, 0.0);
  }

  // Every checked series in list order; a file that cannot be read empties the page with the
  // memos.
  void manySeriesShowsABoxPerCheckedSeries() {
    open<TfrmCheckManyVariants>();
    select({file("a.txt", "1\n2\n3\n"), file("b.txt", "2\n4\n6\n40\n"), file("c.txt", "5\n6\n7\n"),
            QString::fromStdString(dir->file("gone.txt"))});
    for (int row : {0, 1, 2}) setChecked(row, true);
    expectDrawnBoxes({statsOf({1, 2, 3}), statsOf({2, 4, 6, 40}), statsOf({5, 6, 7})});
    QCOMPARE(names(), (QStringList{"a.txt", "b.txt", "c.txt"}));
    setChecked(1, false);
    expectDrawnBoxes({statsOf({1, 2, 3}), statsOf({5, 6, 7})});
    QCOMPARE(names(), (QStringList{"a.txt", "c.txt"}));
    setChecked(3, true);
    QCOMPARE(prompter->errors.size(), 1);
    expectDrawnBoxes({});
    setChecked(3, false);
    expectDrawnBoxes({statsOf({1, 2, 3}), statsOf({5, 6, 7})});
  }

  // The chart's pop-up menu copies the picture and exports it as the other charts do.
  void theBoxPlotsCopyAndExport() {
    open<TfrmCheckManyVariants>();
    select({file("a.txt", "1\n2\n3\n"), file("b.txt", "2\n4\n6\n")});
    setChecked(0, true);
    setChecked(1, true);
    auto* menu = view()->findChild<QMenu*>();
    QVERIFY(menu);
    auto action = [&](const char* name) { return menu->findChild<QAction*>(name); };
    QVERIFY(action("CopyChart1") && action("Export1"));
    view()->resize(321, 123);
    QGuiApplication::clipboard()->clear();
    action("CopyChart1")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(321, 123));
    QCOMPARE(QGuiApplication::clipboard()->image(), view()->picture());
    const std::string path = dir->file("boxes.png");
    prompter->saveFileAnswers.push_back(QString::fromStdString(path));
    prompter->inputAnswers.push_back(QString("300x200"));
    action("Export1")->trigger();
    QCOMPARE(QImage(QString::fromStdString(path)).size(), QSize(300, 200));
    QVERIFY(prompter->errors.isEmpty());
  }
};

QTEST_MAIN(TestBoxPlotPages)
#include "tst_boxplotpages.moc"
