// The multi-dimensional window: open and compose, the grids of both analysis pages, the main
// components file, Evaluate with its hint and the regression window, failing objects, and the
// progress of long readings and analyses with their cancel.

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <algorithm>
#include <cfenv>
#include <random>

#include "analysis2d/ntransform.h"
#include "analysisnd/nd.h"
#include "analysisnd/regression.h"
#include "app/windows.h"
#include "charts/chartview.h"
#include "core/model/statsobject.h"
#include "core/stats/dependence.h"
#include "dialogs/statobjcreation.h"
#include "tests/cli/clirunner.h"
#include "tests/core/stafiles.h"
#include "tests/support/appfixture.h"
#include "tests/support/tempdir.h"
#include "tests/support/windowtexts.h"
#include "widgets/stringgrid.h"

using statorium::TStatsObject;
using statorium::TValues;
using statorium::test::TempDir;

class TestND : public QObject, public TAppFixture<> {
  Q_OBJECT

 private:
  TfrmND* win() { return windows->frmND; }
  TStringGrid* grid(const char* name) { return win()->findChild<TStringGrid*>(name); }
  // Cell (column, row) as the grids address them.
  QString cell(const char* name, int column, int row) { return grid(name)->cellText(row, column); }
  void trigger(const char* action) { win()->findChild<QAction*>(action)->trigger(); }

  QString write(const char* name, const std::vector<std::vector<long double>>& props) {
    return QString::fromStdString(statorium::test::writeStaFile(*dir, name, props, "nd"));
  }
  // Three properties with pairwise correlation exactly 0 (orthogonal contrasts).
  QString uncorrelated(const char* name) {
    return write(
        name,
        {{1, -1, 1, -1, 1, -1, 1, -1}, {1, 1, -1, -1, 1, 1, -1, -1}, {1, -1, -1, 1, 1, -1, -1, 1}});
  }
  // The third property is the sum of the first two plus small noise.
  QString sumOfTwo(const char* name) {
    std::mt19937 gen(4);
    std::normal_distribution<double> z(0, 1);
    std::vector<long double> a, b, c;
    for (int i = 0; i < 40; ++i) {
      a.push_back(10 + 3 * z(gen));
      b.push_back(5 + 2 * z(gen));
    }
    // b is made exactly uncorrelated with a: an insignificant sample correlation between them
    // would count as 0 and understate the multiple correlation of the sum.
    long double ma = 0, mb = 0, sab = 0, saa = 0;
    for (int i = 0; i < 40; ++i) ma += a[i] / 40, mb += b[i] / 40;
    for (int i = 0; i < 40; ++i) sab += (a[i] - ma) * (b[i] - mb), saa += (a[i] - ma) * (a[i] - ma);
    for (int i = 0; i < 40; ++i) b[i] -= sab / saa * (a[i] - ma);
    for (int i = 0; i < 40; ++i) c.push_back(a[i] + b[i] + 0.05L * z(gen));
    return write(name, {a, b, c});
  }
  // Opens `path`, answering the transformation dialog with `standard`; the message of the main
  // components is expected.
  void open(const QString& path, bool standard = false) {
    prompter->openFileAnswers.push_back(path);
    prompter->dialogScripts.push_back([standard](QDialog* d) {
      qobject_cast<TfrmNTransform*>(d)->standardBox()->setChecked(standard);
      return int(QDialog::Accepted);
    });
    trigger("Open1");
  }

 private slots:
  void init() { startWindows(); }

  void cleanup() { endApplication(); }

  void uncorrelatedPropertiesAreAllMainComponents() {
    const QString path = uncorrelated("sample.sta");
    open(path);
    QVERIFY2(prompter->errors.isEmpty(), qPrintable(prompter->errors.join("; ")));
    QVERIFY(windows->frmNTransform->standardBox()->isEnabled());
    QVERIFY(!windows->frmNTransform->independentBox()->isEnabled());
    QCOMPARE(prompter->messages, QStringList{"There are 3 main components"});
    for (int i = 1; i <= 3; ++i) {
      QVERIFY(cell("ownVV", i, 0).endsWith("*"));
      QCOMPARE(cell("gR", i, i), QStringLiteral("1"));
      QCOMPARE(cell("DD", 1, i), QStringLiteral("1.0000"));
    }
    QCOMPARE(cell("gAvg", 0, 0), QStringLiteral("  #1"));
    QCOMPARE(cell("gR", 2, 1), QStringLiteral("0.0000"));
    QCOMPARE(grid("transData")->model()->rowCount(), 9);
    QVERIFY(QFileInfo::exists(dir->file("samplei.sta").c_str()));
    QCOMPARE(win()->windowTitle(), "Multi-dimensional analysis: " + path);
  }

  void standardizedDataHaveZeroMeansAndUnitVariances() {
    open(sumOfTwo("sum.sta"), true);
    for (int i = 1; i <= 3; ++i) {
      QVERIFY(QRegularExpression(R"(^-?0\.0000$)").match(cell("gAvg", i - 1, 1)).hasMatch());
      QCOMPARE(cell("gD", i, i), QStringLiteral("1.0000"));
    }
    windows->frmNTransform->standardBox()->setChecked(false);
  }

  void anExistingComponentsFileIsReplacedOnlyWithConsent() {
    const QString path = uncorrelated("data.sta");
    const std::string target = dir->write("datai.sta", "keep me");
    prompter->yesNoAnswers.push_back(false);
    prompter->saveFileAnswers.push_back(QString());  // then the save dialog is cancelled
    open(path);
    QCOMPARE(prompter->questions.size(), 1);
    QVERIFY(prompter->questions[0].contains("datai.sta"));
    QFile kept(QString::fromStdString(target));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("keep me"));
    kept.close();
    prompter->yesNoAnswers.push_back(true);
    open(path);
    TStatsObject components;
    components.readObject(target);
    QCOMPARE(components.propCount(), 3);
  }

  void evaluateWithoutAnObjectTellsWhatToDo() {
    win()->findChild<QPushButton*>("bEval")->click();
    QCOMPARE(prompter->captions, QStringList{"There is no object"});
    QCOMPARE(prompter->messages,
             QStringList{"Select object first: Statobject->Open or Statobject->Compose"});
  }

  void evaluateHintsAndTheRegressionWindow() {
    prompter->yesNoAnswers.push_back(true);
    open(sumOfTwo("sum.sta"));
    win()->findChild<QPushButton*>("bEval")->click();
    QVERIFY2(prompter->errors.isEmpty(), qPrintable(prompter->errors.join("; ")));
    QCOMPARE(cell("gMR", 2, 0), QStringLiteral("  #3"));
    QVERIFY2(cell("gMR", 2, 1).startsWith("0.99") || cell("gMR", 2, 1).startsWith("1.0000"),
             qPrintable(cell("gMR", 2, 1) + "|" + cell("gMR", 0, 1)));
    // The diagonal of the partial correlations is empty: no comment.
    win()->gPRClick(1, 1);
    QCOMPARE(grid("gPR")->toolTip(), QStringLiteral("*No comments*"));
    win()->gPRClick(3, 1);
    QVERIFY2(grid("gPR")->toolTip().startsWith("95% in ["), qPrintable(grid("gPR")->toolTip()));
    // A header cell is not a correlation.
    win()->gMRClick(2, 0);
    QCOMPARE(prompter->messages.last(), QStringLiteral("This correlation is not important."));
    prompter->dialogScripts.push_back([](QDialog* d) {
      const QString results = d->findChild<QPlainTextEdit*>("textResults")->toPlainText();
      return results.startsWith("Regression is important (f > F):") ? int(QDialog::Accepted)
                                                                    : int(QDialog::Rejected);
    });
    win()->gMRClick(2, 1);
    QCOMPARE(prompter->dialogsShown.last(), QStringLiteral("frmRegression"));
    auto* regression = windows->frmRegression;
    QCOMPARE(regression->findChild<TStringGrid*>("gA")->cellText(1, 0), QStringLiteral(" Ak"));
    statorium::TChart& diagram = regression->findChild<TChartView*>("Chart1")->chart();
    QCOMPARE(diagram.seriesByName("Series1")->count(), 40);
    // The residuals over the observed values of the explained property, named by its number
    // when its file gives it no name.
    QCOMPARE(diagram.axisTitle(statorium::TAxisKind::Bottom), "Observed property #3");
    QCOMPARE(diagram.axisTitle(statorium::TAxisKind::Left), "Residual");
  }

  // The results' hint gives the model check's statistic and exact p-value: the F of R's
  // lm(c ~ a + b - 1), 394.9542 on 2 and 18 degrees of freedom (p 1.4e-15), whatever the
  // multiple correlation shown (0.3 here). A click on a multiple correlation renews it.
  void theRegressionResultsHintTheModelCheck() {
    std::vector<long double> a, b, c;
    for (int i = 0; i < 20; ++i) {
      a.push_back(i % 7);
      b.push_back((i * 3) % 5);
      c.push_back(a.back() + b.back() + (i % 3));
    }
    TStatsObject obj;
    for (const auto& p : {a, b, c}) obj.addValues(TValues(p));
    auto* regression = windows->frmRegression;
    auto* results = regression->findChild<QPlainTextEdit*>("textResults");
    regression->showRegression(statorium::RegressionOnOtherProperties(obj, 2, "0.3000"));
    QCOMPARE(results->toolTip(), QStringLiteral("f = 394.9542, p < 0.0001"));
    // Each coefficient's value cell hints its t and p-value; the other cells have none.
    QAbstractItemModel* gA = regression->findChild<TStringGrid*>("gA")->model();
    for (int column = 1; column <= 2; ++column) {
      const QString cellHint = gA->data(gA->index(1, column), Qt::ToolTipRole).toString();
      QVERIFY2(
          QRegularExpression(R"(^t = -?\d+\.\d{4}, p (=|<) \d\.\d{4}$)").match(cellHint).hasMatch(),
          qPrintable(cellHint));
      QVERIFY(!gA->data(gA->index(0, column), Qt::ToolTipRole).isValid());
    }
    QVERIFY(results->toPlainText().contains("\nf = 394.9542\n"));

    prompter->yesNoAnswers.push_back(true);
    open(sumOfTwo("sum.sta"));
    win()->findChild<QPushButton*>("bEval")->click();
    QString hint;
    prompter->dialogScripts.push_back([&hint](QDialog* d) {
      hint = d->findChild<QPlainTextEdit*>("textResults")->toolTip();
      return int(QDialog::Accepted);
    });
    win()->gMRClick(2, 1);
    QVERIFY2(prompter->errors.isEmpty(), qPrintable(prompter->errors.join("; ")));
    QVERIFY2(hint.startsWith(results->toPlainText().section('\n', 1, 1) + ", p "),
             qPrintable(hint));
    QVERIFY2(hint.endsWith("p < 0.0001"), qPrintable(hint));  // a sum and its terms
  }

  // The dependence grids belong to the statobject they were evaluated for: another one opened
  // empties them, so that no click regresses the new object with the old values.
  void anotherStatobjectEmptiesTheDependenceGrids() {
    prompter->yesNoAnswers.push_back(true);
    open(sumOfTwo("sum.sta"));
    win()->findChild<QPushButton*>("bEval")->click();
    QVERIFY(!gridCells("gMR").isEmpty());
    prompter->yesNoAnswers.push_back(true);
    open(uncorrelated("other.sta"));
    QCOMPARE(gridCells("gPR"), QStringList{"0x0"});
    QCOMPARE(gridCells("gMR"), QStringList{"0x0"});
    win()->gMRClick(2, 1);
    QCOMPARE(prompter->messages.last(), QStringLiteral("This correlation is not important."));
    QVERIFY(!prompter->dialogsShown.contains("frmRegression"));
    win()->findChild<QPushButton*>("bEval")->click();
    QCOMPARE(cell("gMR", 2, 0), QStringLiteral("  #3"));
    QVERIFY2(prompter->errors.isEmpty(), qPrintable(prompter->errors.join("; ")));
  }

  // A composed statobject has no file: the caption and the components file are named after it.
  // Samples of different lengths compose an object analysed on the rows all of them have.
  void aComposedStatobjectNamesTheCaptionAndTheComponentsFile_data() {
    QTest::addColumn<int>("shortest");
    QTest::addColumn<QString>("note");
    QTest::newRow("equal lengths") << 12 << QString();
    QTest::newRow("one sample shorter")
        << 9 << QStringLiteral("Left out 3 rows of \"Parts\" with missing values.");
  }
  void aComposedStatobjectNamesTheCaptionAndTheComponentsFile() {
    QFETCH(int, shortest);
    QFETCH(QString, note);
    std::string a, b, c;
    for (int i = 0; i < 12; ++i) {
      a += std::to_string(i) + "\n";
      b += std::to_string((i * 7) % 12) + "\n";
      if (i < shortest) c += std::to_string((i * 5) % 11) + "\n";
    }
    const QStringList files = {QString::fromStdString(dir->write("a.txt", a)),
                               QString::fromStdString(dir->write("b.txt", b)),
                               QString::fromStdString(dir->write("c.txt", c))};
    prompter->dialogScripts.push_back([&](QDialog* d) {
      auto* w = qobject_cast<TfrmCreateStatObj*>(d);
      w->findChild<QLineEdit*>("objname")->setText("Parts");
      for (const QString& f : files) w->Load(f);
      auto* props = w->findChild<QTableView*>("props");
      for (int row : {0, 1, 2}) {
        props->selectRow(row);
        w->findChild<QAction*>("Addtoobject")->trigger();
      }
      w->findChild<QPushButton*>("btSave")->click();
      return d->result();
    });
    prompter->dialogScripts.push_back([](QDialog*) { return int(QDialog::Accepted); });
    prompter->saveFileAnswers.push_back(QString());
    trigger("Composeobject1");
    QVERIFY2(prompter->errors.isEmpty(), qPrintable(prompter->errors.join("; ")));
    QCOMPARE(prompter->fileDialogs.last().fileName, QStringLiteral("Partsi.sta"));
    QCOMPARE(win()->windowTitle(), QStringLiteral("Multi-dimensional analysis: Parts"));
    const QStringList notes = prompter->messages.filter(QStringLiteral("Left out"));
    QCOMPARE(notes, note.isEmpty() ? QStringList() : QStringList{note});
    QCOMPARE(win()->object()->MinValuesCount(), shortest);
    QCOMPARE(win()->object()->Prop(0).count(), shortest);
  }

  // The MMC page: the MMC table shows its three columns of numbers without scrolling, beside
  // its row labels; the own vectors take the rest of the width (at least their labels and one
  // vector) and scroll where their columns do not fit; the user may move the splitter between.
  void theMainComponentsPageShowsItsTables_data() {
    QTest::addColumn<int>("properties");
    QTest::addColumn<int>("observations");
    QTest::newRow("8 properties") << 8 << 200;
    QTest::newRow("10 properties") << 10 << 60;
    QTest::newRow("500 properties") << 500 << 12;
  }
  void theMainComponentsPageShowsItsTables() {
    QFETCH(int, properties);
    QFETCH(int, observations);
    open(large("wide.sta", properties, observations));
    QVERIFY2(prompter->errors.isEmpty(), qPrintable(prompter->errors.join("; ")));
    win()->resize(820, 600);
    win()->show();
    win()->findChild<QTabWidget*>("MMC")->setCurrentIndex(2);
    QCoreApplication::processEvents();
    TStringGrid* table = grid("DD");
    TStringGrid* vectors = grid("ownVV");
    // Every column of the MMC table within its view, unscrolled, and every cell whole.
    QCOMPARE(table->model()->columnCount(), 4);
    QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
    QVERIFY2(table->columnViewportPosition(3) + table->columnWidth(3) <= table->viewport()->width(),
             qPrintable(QString("%1 %2")
                            .arg(table->columnViewportPosition(3))
                            .arg(table->viewport()->width())));
    const QStringList cut = statorium::test::cellsNotShownWhole(table);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
    // The table takes no more than its columns and a scroll bar: the rest is the vectors'.
    int columns = 0;
    for (int c = 0; c < 4; ++c) columns += table->columnWidth(c);
    QVERIFY2(
        table->viewport()->width() - columns <= table->verticalScrollBar()->sizeHint().width() + 2,
        qPrintable(QString("%1 %2").arg(table->viewport()->width()).arg(columns)));
    QVERIFY(vectors->columnViewportPosition(1) + vectors->columnWidth(1) <=
            vectors->viewport()->width());
    const bool vectorsFit = vectors->horizontalHeader()->length() <= vectors->viewport()->width();
    QCOMPARE(vectors->horizontalScrollBar()->isVisible(), !vectorsFit);
    if (properties == 500) {
      QVERIFY(!vectorsFit);
      QVERIFY(table->verticalScrollBar()->isVisible());
      QVERIFY(grid("transData")->horizontalScrollBar()->isVisible());
    }
    // The splitter gives the table more room when the user moves it.
    auto* split = win()->findChild<QSplitter*>("mmcSplit");
    QVERIFY(split && split->isAncestorOf(table) && split->isAncestorOf(vectors));
    const int before = table->width();
    split->setSizes({before + 100, split->width() - before - 100 - split->handleWidth()});
    QCoreApplication::processEvents();
    QCOMPARE(table->width(), before + 100);
    win()->hide();
  }

  // The caption names the statobject whose results the window shows: a second file that cannot
  // be read, or whose run fails before it fills a grid, leaves the window empty and its caption
  // without a file name.
  void theCaptionFollowsTheResults_data() {
    QTest::addColumn<QByteArray>("content");  // of the second file; empty for a constant property
    QTest::addColumn<QString>("error");
    QTest::newRow("unreadable") << QByteArray("not a statobject at all") << QString();
    QTest::newRow("a constant property") << QByteArray() << QString("all equal");
  }
  void theCaptionFollowsTheResults() {
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    const QString first = uncorrelated("first.sta");
    open(first);
    QCOMPARE(win()->windowTitle(), "Multi-dimensional analysis: " + first);
    QCOMPARE(gridCells("gAvg").size(), 1 + 2 * 3);
    QString second;
    if (content.isEmpty()) {
      open(write("constant.sta", {{1, 2, 3, 4}, {5, 5, 5, 5}}));
    } else {
      second = QString::fromStdString(dir->write("second.sta", content.toStdString()));
      prompter->openFileAnswers.push_back(second);
      trigger("Open1");
    }
    QCOMPARE(prompter->errors.size(), 1);
    QVERIFY2(prompter->errors.first().contains(error), qPrintable(prompter->errors.first()));
    QCOMPARE(win()->windowTitle(), QStringLiteral("Multi-dimensional analysis"));
    for (const char* name : {"gAvg", "gD", "gR", "DD", "ownVV", "transData"}) {
      const QStringList cells = gridCells(name);
      QVERIFY2(
          std::all_of(cells.begin() + 1, cells.end(), [](const QString& c) { return c.isEmpty(); }),
          qPrintable(QString(name) + ": " + cells.join(' ')));
    }
    // A good file after it names itself again.
    prompter->yesNoAnswers.push_back(true);  // its components file is there from the first run
    open(first);
    QCOMPARE(win()->windowTitle(), "Multi-dimensional analysis: " + first);
    QCOMPARE(prompter->errors.size(), 1);
  }

  void aPropertyOrNoneIsKeptButNotAnalysed() {
    open(uncorrelated("sample.sta"));
    const QString before = cell("gR", 1, 2);
    prompter->openFileAnswers.push_back(write("one.sta", {{1, 2, 3}}));
    trigger("Open1");
    QVERIFY(win()->object() != nullptr);
    QCOMPARE(cell("gR", 1, 2), before);
    prompter->openFileAnswers.push_back(QString());
    trigger("Open1");
    QVERIFY(win()->object() == nullptr);
  }

  void aConstantPropertyShowsOneErrorAndTheWindowStaysUsable() {
    open(write("constant.sta", {{1, 2, 3, 4}, {5, 5, 5, 5}}));
    QCOMPARE(prompter->errors.size(), 1);
    open(uncorrelated("sample.sta"));
    QCOMPARE(prompter->errors.size(), 1);
    QCOMPARE(prompter->messages.last(), QStringLiteral("There are 3 main components"));
  }

  // The size of a grid and the cells of its first rows.
  QStringList gridCells(const char* name) {
    const QAbstractItemModel* model = grid(name)->model();
    QStringList cells{QStringLiteral("%1x%2").arg(model->columnCount()).arg(model->rowCount())};
    for (int r = 0; r < std::min(model->rowCount(), 12); ++r)
      for (int c = 0; c < model->columnCount(); ++c) cells << grid(name)->cellText(r, c);
    return cells;
  }
  // Everything the window shows of its statobject and analyses.
  QStringList shownState() {
    QStringList state{win()->windowTitle()};
    for (const char* name : {"gAvg", "gD", "gR", "gPR", "gMR", "DD", "ownVV", "transData"})
      state << gridCells(name);
    return state;
  }
  // `properties` correlated properties of `observations` observations.
  QString large(const char* name, int properties, int observations) {
    std::mt19937 gen(7);
    std::normal_distribution<double> z(0, 1);
    std::vector<std::vector<long double>> props(properties);
    for (int l = 0; l < observations; ++l) {
      const double common = z(gen);
      for (int k = 0; k < properties; ++k) props[k].push_back(k + common + (k + 1) * z(gen));
    }
    return write(name, props);
  }

  void aCancelLeavesTheWindowAsItWas_data() {
    QTest::addColumn<int>("properties");
    QTest::addColumn<int>("observations");
    QTest::addColumn<int>("cancelAt");
    QTest::addColumn<QStringList>("displays");
    // 8 x 6000 values take 480 000 bytes, read with a report; 8 x 3000 are read without one.
    const QStringList both{"Reading big.sta...|100", "Analysing...|100"};
    QTest::newRow("while reading") << 8 << 6000 << 0 << QStringList{"Reading big.sta...|100"};
    QTest::newRow("while analysing") << 8 << 3000 << 0 << both;
    // Many properties and few observations: most of the run is the eigen decomposition of the
    // correlations (from about 1% to 16% of it) and the texts of the grids.
    QTest::newRow("many properties, at the first report") << 150 << 20 << 0 << both;
    QTest::newRow("many properties, in the eigen decomposition") << 150 << 20 << 4 << both;
    QTest::newRow("many properties, in the grids") << 150 << 20 << 50 << both;
    QTest::newRow("many properties, at the last report") << 150 << 20 << 100 << both;
  }

  void aCancelLeavesTheWindowAsItWas() {
    QFETCH(int, properties);
    QFETCH(int, observations);
    QFETCH(int, cancelAt);
    QFETCH(QStringList, displays);
    open(uncorrelated("sample.sta"));
    win()->findChild<QPushButton*>("bEval")->click();
    const QStringList before = shownState();
    const TStatsObject* kept = win()->object();
    const std::vector<long double> first = kept->Prop(0).data();
    const int messages = prompter->messages.size();
    const QString big = large("big.sta", properties, observations);
    prompter->progressShown.clear();
    prompter->progressValues.clear();
    prompter->cancelProgressAt = cancelAt;
    if (displays.size() > 1) {
      prompter->dialogScripts.push_back([](QDialog* d) {
        qobject_cast<TfrmNTransform*>(d)->standardBox()->setChecked(true);
        return int(QDialog::Accepted);
      });
    }
    prompter->openFileAnswers.push_back(big);
    trigger("Open1");
    QCOMPARE(prompter->progressShown, displays);
    // The run asked nothing after the report that was answered with the cancel.
    QVERIFY(!prompter->progressValues.isEmpty());
    QVERIFY(prompter->progressValues.last() >= cancelAt);
    QVERIFY(std::count_if(prompter->progressValues.begin(), prompter->progressValues.end(),
                          [&](int v) { return v >= cancelAt; }) == 1);
    QVERIFY2(prompter->errors.isEmpty(), qPrintable(prompter->errors.join("; ")));
    QCOMPARE(prompter->messages.size(), messages);
    QCOMPARE(shownState(), before);
    QCOMPARE(win()->object(), kept);
    QCOMPARE(win()->object()->Prop(0).data(), first);
    QVERIFY(!QFileInfo::exists(dir->file("bigi.sta").c_str()));
    windows->frmNTransform->standardBox()->setChecked(false);
  }

  void aWatchedAnalysisShowsWhatTheCoreComputes() {
    const QString big = large("big.sta", 8, 6000);
    open(big);
    QVERIFY2(prompter->errors.isEmpty(), qPrintable(prompter->errors.join("; ")));
    QCOMPARE(prompter->progressShown, (QStringList{"Reading big.sta...|100", "Analysing...|100"}));
    QVERIFY(prompter->progressValues.size() >= 10);
    TStatsObject obj;
    obj.readObject(big.toStdString());
    statorium::NDAnalysis expected;
    statorium::MultiDimensionalAnalysis(obj, false, expected);
    for (int i = 0; i <= 8; ++i)
      for (int j = 0; j <= 8; ++j)
        QCOMPARE(cell("gR", i, j), QString::fromStdString(expected.gR.cell(i, j)));
    QCOMPARE(cell("transData", 3, 5000), QString::fromStdString(expected.transData.cell(3, 5000)));
    QCOMPARE(prompter->messages, QStringList{QString::fromStdString(expected.message())});
  }

  void aCancelledEvaluateKeepsItsGrids() {
    open(large("big.sta", 8, 3000));
    win()->findChild<QPushButton*>("bEval")->click();
    const QStringList partial = gridCells("gPR"), multiple = gridCells("gMR");
    QCOMPARE(multiple.size(), 1 + 2 * 8);
    prompter->cancelProgressAt = 0;
    prompter->progressShown.clear();
    win()->findChild<QPushButton*>("bEval")->click();
    QCOMPARE(prompter->progressShown, QStringList{"Evaluating...|100"});
    QVERIFY2(prompter->errors.isEmpty(), qPrintable(prompter->errors.join("; ")));
    // The correlations are still those of the complete run.
    QCOMPARE(gridCells("gPR"), partial);
    QCOMPARE(gridCells("gMR"), multiple);
  }

  void aCancelledRegressionLeavesItsWindowUnopened() {
    prompter->yesNoAnswers.push_back(true);
    open(large("big.sta", 8, 3000));
    win()->findChild<QPushButton*>("bEval")->click();
    prompter->cancelProgressAt = 0;
    prompter->progressShown.clear();
    // Clicked as the user clicks, through the window's handler.
    TStringGrid* correlations = grid("gMR");
    emit correlations->clicked(correlations->model()->index(1, 2));
    QCOMPARE(prompter->progressShown, QStringList{"Computing the regression...|100"});
    QVERIFY2(prompter->errors.isEmpty(), qPrintable(prompter->errors.join("; ")));
    QVERIFY(!prompter->dialogsShown.contains("frmRegression"));
    QCOMPARE(windows->frmRegression->findChild<TChartView*>("Chart1")
                 ->chart()
                 .seriesByName("Series1")
                 ->count(),
             0);
    // Without the cancel the same click shows the regression of the 3000 observations.
    prompter->cancelProgressAt.reset();
    prompter->dialogScripts.push_back([](QDialog*) { return int(QDialog::Accepted); });
    win()->gMRClick(2, 1);
    QCOMPARE(prompter->dialogsShown.last(), QStringLiteral("frmRegression"));
    QCOMPARE(windows->frmRegression->findChild<TChartView*>("Chart1")
                 ->chart()
                 .seriesByName("Series1")
                 ->count(),
             3000);
  }

  // The texts of a grid's rows, cells joined by tabs as the batch program prints them.
  static QStringList rowsOf(const TStringGrid* grid) {
    QStringList rows;
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < grid->model()->columnCount(); ++c) cells << grid->cellText(r, c);
      rows << cells.join('\t');
    }
    return rows;
  }
  // The share of the picture's pixels that are dark.
  static double darkShare(const QImage& image) {
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 64;
    return double(dark) / std::max(1, image.width() * image.height());
  }
  // Paints the window as the screen would, with the fault flags raised beforehand as drawing
  // code leaves them.
  static QImage paintedAfterFaults(QWidget* w) {
    std::feraiseexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    QApplication::processEvents();
    std::feraiseexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    return w->grab().toImage();
  }

  // The worked example of the dependence page: an example file opened, Evaluate, and a click on
  // the multiple correlation of property #2, every step painted after drawing code left the
  // fault flags raised. The regression window shows what the batch program prints for the same
  // regression, its results and diagram are drawn, and both windows close and go cleanly.
  void theExampleRegressionShowsWhatTheBatchProgramPrints_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");  // empty: the example file of the name
    QTest::newRow("body-north.csv") << "body-north.csv" << QString();
    // Two properties: the second regressed on the first alone.
    QString pair = "x,y\n";
    for (int i = 0; i < 30; ++i)
      pair += QStringLiteral("%1,%2\n").arg(10 + i).arg(3 + 2 * (10 + i) + (i * 7) % 5 - 2);
    QTest::newRow("pair.csv") << "pair.csv" << pair;
  }

  void theExampleRegressionShowsWhatTheBatchProgramPrints() {
    QFETCH(QString, file);
    QFETCH(QString, text);
    const std::string source =
        std::string(STATORIUM_SOURCE_DIR) + "/data/examples/" + file.toStdString();
    const std::string path =
        dir->write(file.toStdString(), text.isEmpty() ? TempDir::read(source) : text.toStdString());
    const statorium::test::CliOutcome printed = statorium::test::runCli({"regression", path, "2"});
    QCOMPARE(printed.code, 0);

    win()->resize(820, 600);
    win()->show();
    QVERIFY(QTest::qWaitForWindowExposed(win()));
    open(QString::fromStdString(path));
    win()->findChild<QTabWidget*>("MMC")->setCurrentIndex(1);
    paintedAfterFaults(win());
    win()->findChild<QPushButton*>("bEval")->click();
    paintedAfterFaults(win());
    QVERIFY2(prompter->errors.isEmpty(), qPrintable(prompter->errors.join("; ")));

    QString shown;
    QImage results, diagram;
    prompter->dialogScripts.push_back([&](QDialog* d) {
      paintedAfterFaults(d);
      d->resize(900, 700);
      paintedAfterFaults(d);
      QStringList lines{QStringLiteral("Regression parameters")};
      lines << rowsOf(d->findChild<TStringGrid*>("gA")) << QString() << QStringLiteral("Intervals")
            << rowsOf(d->findChild<TStringGrid*>("g2")) << QString()
            << d->findChild<QPlainTextEdit*>("textResults")->toPlainText();
      shown = lines.join('\n') + '\n';
      results = paintedAfterFaults(d->findChild<QPlainTextEdit*>("textResults")->viewport());
      diagram = paintedAfterFaults(d->findChild<TChartView*>("Chart1"));
      return int(QDialog::Accepted);
    });
    // The user's click on the cell of #2.
    TStringGrid* correlations = grid("gMR");
    const QModelIndex second = correlations->model()->index(1, 1);
    QVERIFY(!cell("gMR", 1, 1).isEmpty());
    QTest::mouseClick(correlations->viewport(), Qt::LeftButton, Qt::NoModifier,
                      correlations->visualRect(second).center());
    QCOMPARE(prompter->dialogsShown.last(), QStringLiteral("frmRegression"));
    QVERIFY2(prompter->errors.isEmpty(), qPrintable(prompter->errors.join("; ")));
    QCOMPARE(shown, QString::fromStdString(printed.out));
    // The results are dark words on a light ground, and the diagram's points are red.
    QVERIFY2(darkShare(results) < 0.2, qPrintable(QString::number(darkShare(results))));
    int red = 0;
    for (int y = 0; y < diagram.height(); ++y)
      for (int x = 0; x < diagram.width(); ++x) red += (diagram.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
    QVERIFY(red > 20);
    QVERIFY2(darkShare(diagram) < 0.2, qPrintable(QString::number(darkShare(diagram))));

    // Closed and destroyed with the flags raised as well.
    std::feraiseexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    windows->frmRegression->close();
    win()->close();
    QApplication::processEvents();
    QVERIFY(prompter->unexpected.isEmpty());
    windows.reset();
    std::feclearexcept(FE_ALL_EXCEPT);
  }

  void theSimilarityCheckOpensFromTheMenu() {
    prompter->dialogScripts.push_back([](QDialog*) { return int(QDialog::Rejected); });
    trigger("Similaritycheck1");
    QCOMPARE(prompter->dialogsShown, QStringList{"frmNCheck"});
  }
};

QTEST_MAIN(TestND)
#include "tst_nd.moc"
