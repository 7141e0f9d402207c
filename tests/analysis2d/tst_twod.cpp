// The two-dimensional window: opening and composing, the transformation dialog, the report,
// the chart series with their check boxes, the correlation table page, and a cancelled reading.

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QtTest>
#include <random>

#include "analysis2d/ntransform.h"
#include "analysis2d/twod.h"
#include "app/windows.h"
#include "charts/chartview.h"
#include "core/model/statsobject.h"
#include "dialogs/selectdialog.h"
#include "dialogs/statobjcreation.h"
#include "tests/support/appfixture.h"
#include "tests/support/tempdir.h"
#include "widgets/radiogroup.h"

using statorium::TStatsObject;
using statorium::TValues;
using statorium::test::TempDir;

class TestTwoD : public QObject, public TAppFixture<> {
  Q_OBJECT

 private:
  Tfrm2D* win() { return windows->frm2D; }
  QString report() { return win()->findChild<QTextEdit*>("myout")->toPlainText(); }
  QString reportHint() { return win()->findChild<QTextEdit*>("myout")->toolTip(); }
  statorium::TChartSeries& series(const char* name) {
    return *win()->findChild<TChartView*>("Chart1")->chart().seriesByName(name);
  }
  QCheckBox* box(int k) {
    return win()->findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(k));
  }

  // A statobject of correlated properties (and more when asked), written to `name`.
  QString writeObject(const char* name, int properties, int n = 60) {
    std::mt19937 gen(11);
    std::normal_distribution<double> z(0, 1);
    TStatsObject obj;
    obj.name = "pairs";
    std::vector<TValues> props(static_cast<size_t>(properties));
    for (int i = 0; i < n; ++i) {
      const double x = 10 + 2 * z(gen);
      for (int p = 0; p < properties; ++p) props[static_cast<size_t>(p)].Add(x * (p + 1) + z(gen));
    }
    for (const TValues& p : props) obj.addValues(p);
    const std::string path = dir->file(name);
    obj.writeObject(path);
    return QString::fromStdString(path);
  }

  // Opens `path`; the transformation dialog is answered with `independent`.
  void open(const QString& path, bool independent = false) {
    prompter->openFileAnswers.push_back(path);
    prompter->dialogScripts.push_back([independent](QDialog* d) {
      auto* t = qobject_cast<TfrmNTransform*>(d);
      t->independentBox()->setChecked(independent);
      return int(QDialog::Accepted);
    });
    win()->findChild<QAction*>("Open1")->trigger();
  }

 private slots:
  void init() { startWindows(); }

  void cleanup() { endApplication(); }

  void openingTwoPropertiesRunsWithoutAskingWhich() {
    const QString path = writeObject("two.sta", 2);
    open(path);
    QCOMPARE(prompter->dialogsShown, QStringList{"frmNTransform"});
    QVERIFY(!windows->frmNTransform->standardBox()->isEnabled());
    QVERIFY(windows->frmNTransform->independentBox()->isEnabled());
    QVERIFY(report().startsWith("BASIC:\nE{x}="));
    QVERIFY(report().contains("There is linear regressive dependence."));
    QVERIFY(report().contains("PARABOLIC MODEL:"));
    QCOMPARE(series("Series7").count(), 60);
    QCOMPARE(series("Series11").count(), 1);
    QCOMPARE(series("Series8").count(), 200);
    QCOMPARE(series("Series17").count(), 200);
    QCOMPARE(win()->windowTitle(), "Two-dimensional analysis: " + path);
    QVERIFY(prompter->errors.isEmpty());
  }

  // A table with missing cells: the rows complete in the two properties, and a word on how many
  // were left out.
  void missingCellsLeaveOutTheirRows() {
    std::string table = "x,y\n";  // each row ends in a separator: no column of its own
    for (int i = 0; i < 30; ++i) {
      const std::string x = i == 3 ? "NA" : std::to_string(i);
      const std::string y = i == 7 || i == 8 ? "" : std::to_string(2 * i + (i % 5));
      table += x + "," + y + ",\n";
    }
    const std::string path = dir->write("missing.csv", table);
    open(QString::fromStdString(path));
    QCOMPARE(prompter->messages, QStringList{QString::fromStdString("Left out 3 rows of \"" + path +
                                                                    "\" with missing values.")});
    QVERIFY(prompter->errors.isEmpty());
    QVERIFY(report().startsWith("BASIC:\nE{x}="));
    QCOMPARE(series("Series7").count(), 27);  // the correlation field: one point a pair
  }

  void aCancelWhileReadingLeavesTheWindowAsItWas() {
    const QString path = writeObject("two.sta", 2);
    open(path);
    const QString before = report(), caption = win()->windowTitle();
    const std::uint64_t points = series("Series7").itemsRevision();
    // 2 x 20000 values take 400 000 bytes: the reading reports once before its end.
    const QString large = writeObject("large.sta", 2, 20000);
    prompter->progressShown.clear();
    prompter->cancelProgressAt = 0;
    prompter->openFileAnswers.push_back(large);
    win()->findChild<QAction*>("Open1")->trigger();
    QCOMPARE(prompter->progressShown, QStringList{"Reading large.sta...|100"});
    QCOMPARE(prompter->dialogsShown, QStringList{"frmNTransform"});  // of the first opening only
    QVERIFY(prompter->errors.isEmpty());
    QCOMPARE(report(), before);
    QCOMPARE(win()->windowTitle(), caption);
    QCOMPARE(series("Series7").itemsRevision(), points);
  }

  void threePropertiesAskAndACancelKeepsTheFirstTwo() {
    const QString path = writeObject("three.sta", 3);
    prompter->openFileAnswers.push_back(path);
    prompter->dialogScripts.push_back([](QDialog*) { return int(QDialog::Rejected); });
    prompter->dialogScripts.push_back([](QDialog*) { return int(QDialog::Accepted); });
    win()->findChild<QAction*>("Open1")->trigger();
    QCOMPARE(prompter->dialogsShown, (QStringList{"frmSelect", "frmNTransform"}));
    // X and Y are properties 1 and 2: Y is about twice X.
    const double ratio = win()->analysis().estimates.AY / win()->analysis().estimates.AX;
    QVERIFY2(ratio > 1.8 && ratio < 2.2, qPrintable(QString::number(ratio)));
  }

  // One property chosen as X and as Y: the selection refuses it and stays open for another
  // choice; the window, should such a pair reach it, refuses it too and changes nothing.
  void theSamePropertyTwiceIsRefused() {
    const QString path = writeObject("three.sta", 3);
    const QString same = QString::fromLatin1(kSamePropertyTwice);
    prompter->openFileAnswers.push_back(path);
    prompter->dialogScripts.push_back([&](QDialog* d) {
      auto* select = qobject_cast<TfrmSelect*>(d);
      select->setFirstIndex(1);
      select->setSecondIndex(1);
      select->accept();
      if (prompter->messages != QStringList{same} || select->result() == QDialog::Accepted)
        return int(QDialog::Rejected);  // fails the check of the pair below
      select->setSecondIndex(2);
      select->accept();
      return select->result();
    });
    prompter->dialogScripts.push_back([](QDialog*) { return int(QDialog::Accepted); });
    win()->findChild<QAction*>("Open1")->trigger();
    QCOMPARE(prompter->messages, QStringList{same});
    // X is property 2, Y property 3: Y is about 3/2 of X.
    const double ratio = win()->analysis().estimates.AY / win()->analysis().estimates.AX;
    QVERIFY2(ratio > 1.4 && ratio < 1.6, qPrintable(QString::number(ratio)));

    const QString before = report(), caption = win()->windowTitle();
    prompter->dialogsShown.clear();
    prompter->openFileAnswers.push_back(path);
    prompter->dialogScripts.push_back([](QDialog* d) {
      auto* select = qobject_cast<TfrmSelect*>(d);
      select->setFirstIndex(2);
      select->setSecondIndex(2);
      return int(QDialog::Accepted);
    });
    win()->findChild<QAction*>("Open1")->trigger();
    QCOMPARE(prompter->dialogsShown, QStringList{"frmSelect"});  // no analysis
    QCOMPARE(prompter->messages, (QStringList{same, same}));
    QCOMPARE(report(), before);
    QCOMPARE(win()->windowTitle(), caption);
    QVERIFY(prompter->errors.isEmpty());
  }

  void oneProperty_or_cancelledDialogs_changeNothing() {
    open(writeObject("two.sta", 2));
    const QString before = report();
    prompter->openFileAnswers.push_back(writeObject("one.sta", 1));
    win()->findChild<QAction*>("Open1")->trigger();
    prompter->openFileAnswers.push_back(QString());
    win()->findChild<QAction*>("Open1")->trigger();
    prompter->dialogScripts.push_back([](QDialog*) { return int(QDialog::Rejected); });
    win()->findChild<QAction*>("Composeobject1")->trigger();
    QCOMPARE(report(), before);
    QVERIFY(prompter->errors.isEmpty());
  }

  void composingRunsOnTheComposedObject() {
    const QString a = QString::fromStdString(dir->write("a.txt", "1\n2\n3\n4\n5\n6\n7\n8\n"));
    const QString b = QString::fromStdString(dir->write("b.txt", "2\n1\n4\n3\n6\n5\n8\n9\n"));
    prompter->dialogScripts.push_back([&](QDialog* d) {
      auto* w = qobject_cast<TfrmCreateStatObj*>(d);
      w->Load(a);
      w->Load(b);
      auto* props = w->findChild<QTableView*>("props");
      for (int row : {0, 1}) {
        props->selectRow(row);
        w->findChild<QAction*>("Addtoobject")->trigger();
      }
      w->findChild<QPushButton*>("btSave")->click();
      return d->result();
    });
    prompter->dialogScripts.push_back([](QDialog*) { return int(QDialog::Accepted); });
    win()->findChild<QAction*>("Composeobject1")->trigger();
    QVERIFY2(prompter->errors.isEmpty(), qPrintable(prompter->errors.join("; ")));
    QVERIFY(report().startsWith("BASIC:\nE{x}=4.5000 in ["));
    QCOMPARE(series("Series7").count(), 8);
  }

  void independentPropertiesAreTurnedApart() {
    open(writeObject("two.sta", 2), true);
    QVERIFY2(report().contains(QRegularExpression(R"(\nR=0 \(t=-?0\.\d{4}\) - not important\n)")),
             qPrintable(report()));
    QVERIFY(series("Series8").count() == 0);  // no linear regression without dependence
    // The axes name what is drawn, the turned pair, on the field and on the table page.
    auto* view = win()->findChild<TChartView*>("Chart1");
    view->refresh();
    const QString x = QString::fromUtf8("X': property #1 cos \u03c6 + property #2 sin \u03c6");
    const QString y = QString::fromUtf8("Y': property #2 cos \u03c6 \u2212 property #1 sin \u03c6");
    QCOMPARE(view->xAxis->label(), x);
    QCOMPARE(view->yAxis->label(), y);
    QCOMPARE(win()->tableAxis(Qt::Horizontal).title, x);
    QCOMPARE(win()->tableAxis(Qt::Vertical).title, y);
    // Run again without the turn: the properties' own names come back.
    windows->frmNTransform->independentBox()->setChecked(false);
    open(writeObject("two.sta", 2));
    view->refresh();
    QCOMPARE(view->xAxis->label(), QStringLiteral("X: property #1"));
    QCOMPARE(view->yAxis->label(), QStringLiteral("Y: property #2"));
  }

  // "Independent properties" on a pair on a straight line: the error says why and what to do.
  void aPairOnALineCannotBeTurnedApart() {
    TStatsObject obj;
    obj.addValues(TValues({1, 2, 3, 4, 5, 6}));
    obj.addValues(TValues({3, 5, 7, 9, 11, 13}));
    const std::string path = dir->file("line.sta");
    obj.writeObject(path);
    open(QString::fromStdString(path), true);
    windows->frmNTransform->independentBox()->setChecked(false);
    QCOMPARE(prompter->errors,
             QStringList{"Invalid floating point operation: the pairs lie on a straight line, so "
                         "one of the uncorrelated axes has no spread; analyse the pair without "
                         "\"Independent properties\"."});
  }

  // The mean point is drawn last, over the regression lines that pass through it.
  void theMeanPointIsDrawnOnTop() {
    const statorium::TChart& chart = win()->findChild<TChartView*>("Chart1")->chart();
    QCOMPARE(chart.series(chart.seriesCount() - 1).name(), std::string("Series11"));
  }

  void checkBoxesShowAndHideTheirSeries() {
    open(writeObject("two.sta", 2));
    box(2)->setChecked(false);
    QVERIFY(!series("Series2").active());
    QVERIFY(!series("Series3").active());
    QCOMPARE(series("Series2").count(), 200);
    box(2)->setChecked(true);
    QVERIFY(series("Series2").active() && series("Series3").active());
    box(9)->setChecked(false);
    QVERIFY(!series("Series1").active());
    // A new run keeps the states.
    box(7)->setChecked(false);
    open(writeObject("two.sta", 2));
    QVERIFY(!series("Series14").active() && !series("Series15").active());
  }

  void theTablePageDrawsCellsAndTheGrid() {
    auto* image = win()->findChild<QLabel*>("Image1");
    win()->show();
    win()->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
    QVERIFY(image->pixmap().isNull());  // blank before the first analysis
    open(writeObject("two.sta", 2));
    const int n = win()->analysis().table->n;
    QCOMPARE(series("Series1").count(), 2 * (n + 1));
    QCOMPARE(image->pixmap().size(), win()->findChild<QWidget*>("Panel1")->size());
    win()->resize(win()->width() + 80, win()->height() + 40);
    QApplication::processEvents();
    QCOMPARE(image->pixmap().size(), win()->findChild<QWidget*>("Panel1")->size());
  }

  // The field's legend names the drawn series with the check boxes' words, the linear and the
  // parabolic ones told apart, and follows the boxes; the axes carry the properties' names.
  void theFieldsLegendFollowsTheCheckBoxes_data() {
    QTest::addColumn<QList<int>>("unchecked");
    QTest::addColumn<QStringList>("legend");
    const QStringList all = {"Observations",
                             "Grid",
                             "Regression (linear)",
                             "Tolerant intervals (linear)",
                             "Confidence intervals (linear)",
                             "Interval evaluation (linear)",
                             "Regression (parabolic)",
                             "Tolerant intervals (parabolic)",
                             "Confidence intervals (parabolic)",
                             "Interval evaluation (parabolic)",
                             "Mean point"};
    QTest::newRow("all checked") << QList<int>{} << all;
    QStringList withoutBands = all;
    for (const char* gone :
         {"Grid", "Tolerant intervals (linear)", "Interval evaluation (parabolic)"})
      withoutBands.removeOne(gone);
    QTest::newRow("some unchecked") << QList<int>{9, 2, 8} << withoutBands;
    QTest::newRow("only the points")
        << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9} << QStringList{"Observations", "Mean point"};
  }

  void theFieldsLegendFollowsTheCheckBoxes() {
    QFETCH(QList<int>, unchecked);
    QFETCH(QStringList, legend);
    std::string table = "height,weight\n";
    for (int i = 0; i < 40; ++i)
      table += std::to_string(150 + i) + "," + std::to_string(50 + i / 2 + (i * 7) % 5) + "\n";
    open(QString::fromStdString(dir->write("body.csv", table)));
    QVERIFY2(prompter->errors.isEmpty(), qPrintable(prompter->errors.join("; ")));
    for (int k : unchecked) box(k)->setChecked(false);
    auto* view = win()->findChild<TChartView*>("Chart1");
    QStringList named;
    for (const statorium::TLegendEntry& entry : statorium::legendEntries(view->chart())) {
      named << QString::fromStdString(entry.name);
      // The words are the caption of a check box that shows the series.
      const QString caption = named.last().section(" (", 0, 0);
      if (named.last() != "Observations" && named.last() != "Mean point") {
        bool found = false;
        for (int k = 1; k <= 9; ++k) found = found || box(k)->text() == caption;
        QVERIFY2(found, qPrintable(caption));
      }
    }
    QCOMPARE(named, legend);
    view->refresh();
    QCOMPARE(view->legend->visible(), legend.size() > 1);
    QCOMPARE(view->legend->itemCount(), legend.size());
    QCOMPARE(view->xAxis->label(), QStringLiteral("X: height"));
    QCOMPARE(view->yAxis->label(), QStringLiteral("Y: weight"));
  }

  // The example file's default pair, painted after each of the user's steps: the field's long
  // legend wraps below the plot, and unticking a box, a resize, two exports, a double click
  // and a second file each draw it again.
  void theExampleFieldIsDrawnAgainAfterEveryStep() {
    auto example = [&](const char* name) {
      const std::string source = std::string(STATORIUM_SOURCE_DIR) + "/data/examples/" + name;
      return QString::fromStdString(dir->write(name, TempDir::read(source)));
    };
    auto* view = win()->findChild<TChartView*>("Chart1");
    auto painted = [&](const char* step) {
      QApplication::processEvents();
      const QImage picture = win()->grab().toImage();
      QVERIFY2(!picture.isNull(), step);
      QVERIFY2(prompter->errors.isEmpty(), qPrintable(step + (": " + prompter->errors.join("; "))));
      // Every drawn kind is named once, below the plot.
      QStringList names;
      for (int i = 0; i < view->legend->itemCount(); ++i)
        if (auto* item = qobject_cast<QCPPlottableLegendItem*>(view->legend->item(i)))
          names << item->plottable()->name();
      QStringList expected;
      for (const statorium::TLegendEntry& e : statorium::legendEntries(view->chart()))
        expected << QString::fromStdString(e.name);
      QVERIFY2(names == expected, qPrintable(step + (": " + names.join(", "))));
      QVERIFY2(view->legend->outerRect().top() > view->axisRect()->outerRect().bottom(), step);
    };
    win()->resize(900, 700);
    win()->show();
    QVERIFY(QTest::qWaitForWindowExposed(win()));
    // Four properties: the selection dialog is accepted with its first two.
    prompter->dialogScripts.push_back([](QDialog*) { return int(QDialog::Accepted); });
    open(example("body-north.csv"));
    QCOMPARE(prompter->dialogsShown, (QStringList{"frmSelect", "frmNTransform"}));
    QCOMPARE(view->chart().axisTitle(statorium::TAxisKind::Bottom), "X: height");
    painted("analysed");
    box(9)->setChecked(false);
    painted("grid unticked");
    win()->resize(760, 620);
    painted("resized");
    for (const char* name : {"field1.png", "field2.png"}) {
      const std::string path = dir->file(name);
      prompter->saveFileAnswers.push_back(QString::fromStdString(path));
      prompter->inputAnswers.push_back(QStringLiteral("640x480"));
      view->findChild<QMenu*>()->findChild<QAction*>("Export1")->trigger();
      QCOMPARE(QImage(QString::fromStdString(path)).size(), QSize(640, 480));
      painted(name);
    }
    const QPoint centre = view->axisRect()->rect().center();
    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, centre);
    painted("double-clicked");
    prompter->dialogScripts.push_back([](QDialog*) { return int(QDialog::Accepted); });
    open(example("body-south.csv"));
    QVERIFY(win()->windowTitle().endsWith("body-south.csv"));
    painted("second file");
  }

  // The table page's axes: a tick at every class edge of both properties, from the least value
  // to the greatest, the first and last written, and the properties' names as titles.
  void theTablePageMarksTheClassEdges() {
    win()->show();
    win()->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
    open(writeObject("two.sta", 2));
    const statorium::T2DVariant& table = *win()->analysis().table;
    const QImage picture = win()->findChild<QLabel*>("Image1")->pixmap().toImage();
    struct Axis {
      Qt::Orientation orientation;
      long double min, max;
      const char* title;
    };
    for (const Axis& a : {Axis{Qt::Horizontal, table.MinX, table.MaxX, "X: property #1"},
                          Axis{Qt::Vertical, table.MinY, table.MaxY, "Y: property #2"}}) {
      const Tfrm2D::TTableAxis& axis = win()->tableAxis(a.orientation);
      QCOMPARE(axis.title, QString::fromLatin1(a.title));
      QCOMPARE(axis.labels.size(), table.n + 1);
      QCOMPARE(axis.ticks.size(), table.n + 1);
      QCOMPARE(axis.labels.first(),
               QString::number(double(a.min), 'f', 4).remove(QRegularExpression("\\.?0+$")));
      QCOMPARE(axis.labels.last(),
               QString::number(double(a.max), 'f', 4).remove(QRegularExpression("\\.?0+$")));
      QVERIFY(axis.written.first() && axis.written.last());
      for (int k = 1; k <= table.n; ++k) {
        // Along the axis: right for X, up (smaller pixel rows) for Y.
        const int step = axis.ticks[k] - axis.ticks[k - 1];
        QVERIFY(a.orientation == Qt::Horizontal ? step > 0 : step < 0);
      }
    }
    // Each tick is a dark mark beside the cells: below them for X, left of them for Y.
    const Tfrm2D::TTableAxis& x = win()->tableAxis(Qt::Horizontal);
    const Tfrm2D::TTableAxis& y = win()->tableAxis(Qt::Vertical);
    for (int k = 0; k <= table.n; ++k) {
      QCOMPARE(qGray(picture.pixel(x.ticks[k], y.ticks[0] + 2)), 0);
      QCOMPARE(qGray(picture.pixel(x.ticks[0] - 2, y.ticks[k])), 0);
    }
    // A narrow page: the written edges keep apart, no two texts overlap, and some are left out.
    win()->findChild<QWidget*>("Panel1")->resize(200, 120);
    const QFontMetrics metrics(win()->font());
    const Tfrm2D::TTableAxis& narrow = win()->tableAxis(Qt::Horizontal);
    int previous = -1;
    QVERIFY(narrow.written.contains(false));
    for (int k = 0; k <= table.n; ++k) {
      if (!narrow.written[k]) continue;
      if (previous >= 0)
        QVERIFY(narrow.ticks[k] - narrow.ticks[previous] >=
                (metrics.horizontalAdvance(narrow.labels[k]) +
                 metrics.horizontalAdvance(narrow.labels[previous])) /
                    2);
      previous = k;
    }
  }

  // A failed run after a good one leaves nothing of the good one in view: the report, the field,
  // the class grid and the table page are empty, and the caption names the new file.
  // The report's hint lists each verdict's statistic and exact p-value in the report's order
  // (twenty falling pairs; the p-values are R's cor.test, aov, pchisq, paired t.test, lm and pf
  // for the two model checks);
  // a run that fails before any verdict leaves no hint of the last one.
  void theReportsHintListsEveryVerdict() {
    TStatsObject obj;
    obj.addValues(TValues({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    obj.addValues(
        TValues({31, 27, 29, 24, 26, 22, 25, 20, 23, 18, 21, 17, 19, 14, 16, 15, 12, 13, 9, 11}));
    const std::string path = dir->file("falling.sta");
    obj.writeObject(path);
    open(QString::fromStdString(path));
    QCOMPARE(reportHint(), QString("t = -14.9397, p < 0.0001\n"
                                   "F = 38.0214, p < 0.0001\n"
                                   "X2 = 1.5841, p = 0.8116\n"
                                   "t = -3.3743, p = 0.0064\n"
                                   "t = -14.9397, p < 0.0001\n"
                                   "Ta = 37.1057, p < 0.0001\n"
                                   "Tb = -14.9397, p < 0.0001\n"
                                   "f = 223.1941, p < 0.0001\n"
                                   "f = 106.0055, p < 0.0001"));
    for (const char* line : {"R<>0 (t=-14.9397)", "X2=1.5841", "t=-3.3743", "Ta=37.1057"})
      QVERIFY2(report().contains(line), line);
    TStatsObject constant;
    constant.addValues(TValues({1, 2, 3, 4, 5}));
    constant.addValues(TValues({7, 7, 7, 7, 7}));
    const std::string bad = dir->file("constant.sta");
    constant.writeObject(bad);
    open(QString::fromStdString(bad));
    QCOMPARE(prompter->errors.size(), 1);
    QCOMPARE(reportHint(), QString());
  }

  void aFailingRunShowsOneErrorAndStaysUsable() {
    open(writeObject("two.sta", 2));
    QVERIFY(series("Series1").count() > 0);
    QVERIFY(!win()->findChild<QLabel*>("Image1")->pixmap().isNull());
    TStatsObject obj;
    obj.addValues(TValues({1, 2, 3, 4, 5}));
    obj.addValues(TValues({7, 7, 7, 7, 7}));
    const std::string path = dir->file("constant.sta");
    obj.writeObject(path);
    open(QString::fromStdString(path));
    QCOMPARE(
        prompter->errors,
        QStringList{"The values of property #2 are all equal: it has no spread to correlate or "
                    "standardize."});
    QCOMPARE(report(), QString());
    QCOMPARE(series("Series7").count(), 0);
    QCOMPARE(series("Series1").count(), 0);
    QVERIFY(win()->findChild<QLabel*>("Image1")->pixmap().isNull());
    // A run that shows nothing names no file.
    QCOMPARE(win()->windowTitle(), QStringLiteral("Two-dimensional analysis"));
    const QString good = writeObject("two.sta", 2);
    open(good);
    QVERIFY(report().startsWith("BASIC:"));
    QCOMPARE(win()->windowTitle(), "Two-dimensional analysis: " + good);
    QCOMPARE(prompter->errors.size(), 1);
  }
};

QTEST_MAIN(TestTwoD)
#include "tst_twod.moc"
