// The main window's analysis views driven offscreen through the scripted prompter: the
// characteristics grid, law fitting at the level of the settings window, the class count, the
// abnormal-value modes, the transformations, the chart on each tab, the settings and About
// windows and the class data window.

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "app/about.h"
#include "app/classtable.h"
#include "app/mainwindow.h"
#include "app/settings.h"
#include "app/windows.h"
#include "charts/chartview.h"
#include "core/base/numtext.h"
#include "core/session/sampleanalysis.h"
#include "core/stats/fitcriteria.h"
#include "tests/support/appfixture.h"
#include "tests/support/fakeprompter.h"
#include "tests/support/near.h"
#include "tests/support/tempdir.h"
#include "widgets/radiogroup.h"
#include "widgets/stringgrid.h"

using statorium::rgb;
using statorium::TColor;
using statorium::test::TempDir;
using Values = std::vector<long double>;

// Drives the main window like a user and checks that every analysis view agrees with the loaded
// values. Each test starts a fresh application and writes its values to a numbered temporary file.
// It loads that file through the Open action, then works the controls, which it finds by object
// name. Answers to file, input, colour and dialog prompts go into the prompter's queues before the
// action that asks for them. The prompter records shown errors, messages, dialogs and opened URLs,
// which the tests compare together with labels, grid cells, the analysis model and the chart
// series. The macro registers std::optional<QColor> with the meta-type system, which
// QTest::addColumn needs for the colour-answer column.
Q_DECLARE_METATYPE(std::optional<QColor>)

namespace {

// Both ends are included, so range(1, 10) gives ten values and range(5, 15) gives eleven; a start
// above the end gives an empty sample.
Values range(int from, int to) {
  Values v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

// The standard normal quantile, by bisection on the distribution function.
double normalQuantile(double p) {
  // Phi(x) = 0.5 erfc(-x / sqrt 2); the ternary picks lo or hi as the target, so lo rises while
  // Phi(mid) < p and hi falls otherwise. Each of the 200 steps halves the interval of width 20,
  // far past double precision, so lo ends next to the quantile; a p beyond Phi(+-10) leaves lo at
  // an edge.
  double lo = -10, hi = 10;
  for (int i = 0; i < 200; ++i) {
    const double mid = (lo + hi) / 2;
    (0.5 * std::erfc(-mid / std::sqrt(2.0)) < p ? lo : hi) = mid;
  }
  // lo is the last point found with Phi below p, so the result is the quantile from below.
  return lo;
}

// 40 values at the normal quantiles of mean 50 and deviation 10, two decimals: as normal as a
// sample of 40 can be.
Values normalSample() {
  // The probabilities (i - 0.5) / 40 run 0.0125, 0.0375, ..., 0.9875 and pair up around 0.5, so
  // the values lie nearly symmetric around 50. Rounding to hundredths (times 100, round, divide)
  // keeps them short in the file, e.g. p = 0.4875 gives about 49.69.
  Values v;
  for (int i = 1; i <= 40; ++i)
    v.push_back(std::round((50 + 10 * normalQuantile((i - 0.5) / 40)) * 100) / 100);
  return v;
}

// A sample with negative values, sorted.
const Values kMixedSigns = {-5, -1, 2, 3, 4, 6, 7, 9, 10, 12};

}  // namespace

// QObject makes the private slots test functions for QtTest; the fixture supplies main(), the
// prompter, the temporary directory, the windows and the start and end of the application.
class TestAnalysisViews : public QObject, public TAppFixture<> {
  Q_OBJECT

 private:
  // Each open() raises it, so two loads in one test write sample1.txt and sample2.txt instead of
  // overwriting one file.
  int fileNumber = 0;

  template <class W>
  W* w(const char* name) {
    W* widget = main()->findChild<W*>(QString::fromLatin1(name));
    // qFatal stops the run at once, so a renamed control shows as a named failure instead of a
    // null pointer in a later step.
    if (!widget) qFatal("no control %s", name);
    return widget;
  }
  QAction* action(const char* name) { return w<QAction>(name); }
  // Every series and axis check goes through the chart held by the view named chSampleChat.
  statorium::TChart& chart() { return w<TChartView>("chSampleChat")->chart(); }
  // The series are looked up by their names, Series1 to Series6, as the chart holds them.
  statorium::TChartSeries& series(const char* name) { return *chart().seriesByName(name); }
  TRadioGroup* rgLaw() { return w<TRadioGroup>("rgLaw"); }
  QString label(const char* name) { return w<QLabel>(name)->text(); }
  // The criteria labels carry their statistic and p-value in the tooltip, not in the text.
  QString hint(const char* name) { return w<QLabel>(name)->toolTip(); }

  // Opens a file of `values` through the menu as a user does.
  void open(const Values& values) {
    std::ostringstream text;
    // 21 significant digits let a long double such as 5.001 or the two-decimal normal values reach
    // the file without losing digits.
    text << std::setprecision(21);
    for (long double v : values) text << v << "\n";
    // The path is queued before the trigger because the Open action asks the prompter for the file
    // while it runs.
    prompter->openFileAnswers.push_back(QString::fromStdString(
        dir->write("sample" + std::to_string(++fileNumber) + ".txt", text.str())));
    action("Open1")->trigger();
  }

  // QAbstractButton covers push buttons, check boxes and radio buttons alike, so one helper serves
  // all three.
  void click(const char* button) { w<QAbstractButton>(button)->click(); }

  // Types `text` into an edit and presses Enter in it.
  void type(const char* edit, const QString& text) {
    QLineEdit* e = w<QLineEdit>(edit);
    // setText alone emits no editingFinished; the Return key makes the edit emit it, which is what
    // runs the window's handler.
    e->setText(text);
    QTest::keyClick(e, Qt::Key_Return);
  }

  // Cell (row, column) of the characteristics grid, counting its header row and caption
  // column as row 0 and column 0.
  QString characteristic(int row, int column) {
    auto* grid = w<QTableWidget>("sgQuantityCharacteristics");
    // Grid indices are one less than the arguments. For example characteristic(1, 2) reads item(0,
    // 1), the value of the first row; characteristic(0, 0) asks for header item -1, gets null and
    // returns an empty string.
    const QTableWidgetItem* item = row == 0      ? grid->horizontalHeaderItem(column - 1)
                                   : column == 0 ? grid->verticalHeaderItem(row - 1)
                                                 : grid->item(row - 1, column - 1);
    return item ? item->text() : QString();
  }
  QStringList characteristicsRow(int row) {
    QStringList cells;
    // Five cells: the caption and the four data columns (left edge, value, right edge, quadratic
    // average).
    for (int c = 0; c < 5; ++c) cells << characteristic(row, c);
    return cells;
  }

  // Shows the settings window from the menu; `script` acts on it while it is shown and
  // returns how it was closed.
  void showSettings(const std::function<int(TfrmSettings*)>& script) {
    // The script is queued before the trigger; the prompter runs it when the settings dialog is
    // shown modally. qobject_cast yields null for any other dialog.
    prompter->dialogScripts.push_back(
        [script](QDialog* d) { return script(qobject_cast<TfrmSettings*>(d)); });
    action("Settings1")->trigger();
  }
  // Moves the level's track bar to `position` and closes with "Apply".
  void applyLevel(int position) {
    showSettings([position](TfrmSettings* s) {
      // The slider position p gives the level (100 - p) / 100, so 95 is 0.05 and 1 is 0.99.
      s->findChild<QSlider*>("Significance")->setValue(position);
      // Button1 is the settings window's Apply button; the script returns the result the click
      // leaves.
      QTest::mouseClick(s->findChild<QPushButton*>("Button1"), Qt::LeftButton);
      return s->result();
    });
  }

  void compareValues(const Values& actual, const Values& expected) {
    // A failed QCOMPARE returns from this helper, so the loop below never indexes past the shorter
    // vector.
    QCOMPARE(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
      QVERIFY2(statorium::test::near(actual[i], expected[i], 1e-15L),
               qPrintable(
                   QString("value %1: ").arg(i) +
                   QString::fromStdString(statorium::test::describeNear(actual[i], expected[i]))));
  }

 private slots:
  // init and cleanup run around each test function and each data row, so queues, loads and window
  // state never carry over from one row to the next.
  void init() { startApplication(); }

  void cleanup() { endApplication(); }

  // ---- Characteristics ----

  void characteristicsGridAfterALoad() {
    // The values are 1..10 shuffled, so the expected numbers below are those of 1..10 and cannot
    // depend on the file's order.
    open({7, 3, 10, 1, 5, 2, 9, 4, 8, 6});
    // mid(1) skips the empty corner cell of the header row.
    QCOMPARE(characteristicsRow(0).mid(1),
             (QStringList{"Left edge (0.05)", "Value", "Right edge (0.05)",
                          "Quadratic Average of values"}));
    // The model's grid uses the same numbering as characteristic(), header row and caption column
    // included, so the widget must mirror it cell for cell.
    const statorium::CharacteristicsGrid& grid = main()->analysis().characteristicsGrid;
    for (int r = 1; r < 8; ++r)
      for (int c = 0; c < 5; ++c)
        QCOMPARE(characteristic(r, c), QString::fromStdString(grid[r][c]));
    // 1..10: mean 5.5 with error s / sqrt(10), s = sqrt(82.5 / 9), no skew, s / mean. The mean's
    // edges are Student's, 5.5 -+ t(0.025, 9) s / sqrt(10) with t(0.025, 9) = 2.2622; the
    // deviation's s sqrt(9 / X^2(0.025, 9)) and s sqrt(9 / X^2(0.975, 9)), X^2 = 19.0228 and
    // 2.7004 (computed apart with mpmath).
    QCOMPARE(characteristicsRow(1),
             (QStringList{"Average", "3.3341", "5.5000", "7.6659", "0.9574"}));
    // Edge factors sqrt(9 / 19.0228) = 0.6878 and sqrt(9 / 2.7004) = 1.8256 give 2.0825 and
    // 5.5273. The quadratic average is s / sqrt(2n) = 3.0277 / 4.4721 = 0.6770.
    QCOMPARE(characteristicsRow(2),
             (QStringList{"Standard Deviation", "2.0825", "3.0277", "5.5273", "0.6770"}));
    // The skewness's error sqrt(6*10*9 / (8*11*13)) of ten normal values; the coefficient of
    // variation's v sqrt(2v^2 + 1) / sqrt(20).
    QCOMPARE(characteristicsRow(3).mid(0, 3), (QStringList{"Skewness", "-1.3466", "0.0000"}));
    // v = 3.0277 / 5.5 = 0.5505; its error is 0.5505 * sqrt(1.6061) / 4.4721 = 0.1560, and 0.5505
    // - 1.96 * 0.1560 = 0.2447.
    QCOMPARE(characteristicsRow(4).mid(0, 3),
             (QStringList{"Coefficient of variation", "0.2447", "0.5505"}));
    // Only the captions of the last three rows are checked here; their values are compared with
    // the model above.
    QCOMPARE(characteristic(5, 0), QString("Kurtosis"));
    QCOMPARE(characteristic(6, 0), QString("Antikurtosis"));
    QCOMPARE(characteristic(7, 0), QString("Absolute digression"));
  }

  void zeroMeanLeavesTheCoefficientOfVariationRowBlank() {
    // Standard turns 1..10 into values of mean 0 and deviation 1, which makes the coefficient of
    // variation s / mean undefined.
    open(range(1, 10));
    click("btnGetStandart");
    QVERIFY(prompter->errors.isEmpty());
    // The whole row goes blank, caption included, while the other rows keep their content.
    QCOMPARE(characteristicsRow(4), (QStringList{"", "", "", "", ""}));
    // With s = 1, the left edge is the bare factor sqrt(9 / 19.0228) = 0.6878 from the
    // unstandardized case.
    QCOMPARE(characteristicsRow(2).mid(0, 3),
             (QStringList{"Standard Deviation", "0.6878", "1.0000"}));
    for (int r : {1, 3, 5, 6, 7})
      for (int c = 0; c < 5; ++c) QVERIFY(!characteristic(r, c).isEmpty());
  }

  void selectingACharacteristicShowsItInTheHint() {
    open(range(1, 10));
    auto* grid = w<QTableWidget>("sgQuantityCharacteristics");
    // Before any cell is chosen, the tooltip is "-".
    QCOMPARE(grid->toolTip(), QString("-"));
    // Widget coordinates have no header offset: (1, 1) is the deviation's value, 3.0277, and (0,
    // 0) below is the mean's left edge, 3.3341.
    grid->setCurrentCell(1, 1);
    QCOMPARE(grid->toolTip(), QString("3.0277"));
    grid->setCurrentCell(0, 0);
    QCOMPARE(grid->toolTip(), QString("3.3341"));
  }

  // ---- Law fitting at the level of the settings window ----

  void lawLabelsAtTheChosenLevel_data() {
    QTest::addColumn<Values>("values");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("apply");
    QTest::addColumn<int>("chosenLaw");  // clicked after the settings, -1 for none
    // Exact texts of the three law labels; the level in parentheses comes from the slider
    // position.
    QTest::addColumn<QString>("params");
    QTest::addColumn<QString>("kolmogorov");
    QTest::addColumn<QString>("pearson");
    const QString normal = "Normal law parameters: m=50.0000, sigma=9.9668";
    // sigma 11.6905 is the deviation of 1..40 with n - 1 in the denominator: sqrt(40 * 41 / 12) =
    // sqrt(136.667).
    const QString normalOnUniform = "Normal law parameters: m=20.5000, sigma=11.6905";
    const QString k = "Kolmogorov's criteria: H0: Fn(x)=F(x) is ";
    const QString p = "Pearson's criteria: H0: Fn(x)=F(x) is ";
    // Position 95 stands for 0.05, 90 for 0.1, 1 for 0.99 and 50 for 0.5; -1 keeps the law that
    // the load picked.
    QTest::newRow("normal data at 0.05") << normalSample() << 95 << true << -1 << normal
                                         << k + "accepted (0.05)." << p + "accepted (0.05).";
    QTest::newRow("normal data at 0.1") << normalSample() << 90 << true << -1 << normal
                                        << k + "accepted (0.1)." << p + "accepted (0.1).";
    // The normal quantiles of 1/80, 3/80, ...: a normal law fits their merged classes almost
    // exactly, so Pearson's p-value rounds to 1 and the fit is accepted even at 0.99.
    QTest::newRow("normal data at 0.99") << normalSample() << 1 << true << -1 << normal
                                         << k + "accepted (0.99)." << p + "accepted (0.99).";
    // Item 0 is clicked to force the normal law on the even data. Its p-values of 0.93 and 0.95
    // fall below 0.99, so both fits are rejected.
    QTest::newRow("normal law on even data at 0.99")
        << range(1, 40) << 1 << true << 0 << normalOnUniform
        << k + "rejected, significance level is equal to 0.99."
        << p + "rejected, significance level is equal to 0.99.";
    // The level is read from the track bar, so it counts at the next fit even without "Apply".
    // Pearson's p-value for the normal law on 1..40 is 0.93 (Kolmogorov's 0.95).
    QTest::newRow("level moved, window closed, law chosen")
        << range(1, 40) << 50 << false << 0 << normalOnUniform << k + "accepted (0.5)."
        << p + "accepted (0.5).";
  }

  void lawLabelsAtTheChosenLevel() {
    QFETCH(Values, values);
    QFETCH(int, position);
    QFETCH(bool, apply);
    QFETCH(int, chosenLaw);
    QFETCH(QString, params);
    QFETCH(QString, kolmogorov);
    QFETCH(QString, pearson);
    open(values);
    // The script runs while trigger() is on the stack, so capturing the fetched locals by
    // reference is fine.
    showSettings([&](TfrmSettings* s) {
      s->findChild<QSlider*>("Significance")->setValue(position);
      if (apply)
        QTest::mouseClick(s->findChild<QPushButton*>("Button1"), Qt::LeftButton);
      else
        s->reject();
      return s->result();
    });
    // Clicking a law refits it at the level now read from the settings.
    if (chosenLaw >= 0) rgLaw()->clickItem(chosenLaw);
    QCOMPARE(label("DistributionLawParams"), params);
    QCOMPARE(label("lCriterias1"), kolmogorov);
    QCOMPARE(label("lCriterias2"), pearson);
    QVERIFY(prompter->errors.isEmpty());
  }

  // Each criterion's label hints its statistic and exact p-value: Kolmogorov's sqrt(N) D
  // and Pearson's chi-square sum, with the p-value that decides the verdict at the level shown.
  // A law that cannot be fitted leaves no hint.
  void criteriaLabelsHintTheirStatisticAndPValue() {
    open(normalSample());
    const statorium::TSampleAnalysis& a = main()->analysis();
    // Normal data is expected to get a fitted law on load; the statistics below need it.
    QVERIFY(a.law);
    // The normal law's statistic: sqrt(N) times Lilliefors' distance.
    const long double lambda = std::sqrt(40.0L) * statorium::EdfDistance(a.variants, *a.law);
    // The hint reads "<name> = <statistic to four decimals>, p = <p-value to four decimals>";
    // capture 2 is the p-value.
    const QRegularExpression form(R"(^(lambda|X\^2) = \d+\.\d{4}, p = (\d\.\d{4})$)");
    const struct {
      const char* label;
      QString statistic;
    } cases[] = {
        {"lCriterias1", "lambda = " + QString::fromStdString(statorium::formatFixed(lambda, 4))},
        {"lCriterias2", "X^2 = " + QString::fromStdString(statorium::formatFixed(
                                       statorium::PearsonsStatistic(a.classes, *a.law), 4))},
    };
    for (const auto& c : cases) {
      const QRegularExpressionMatch m = form.match(hint(c.label));
      QVERIFY2(m.hasMatch(), qPrintable(hint(c.label)));
      // The prefix check ties the hint's statistic to the recomputed one to four decimals; the
      // regex alone only checks the form.
      QVERIFY2(hint(c.label).startsWith(c.statistic + ", "), qPrintable(hint(c.label)));
      QVERIFY(label(c.label).endsWith("accepted (0.05)."));
      // The label says accepted at 0.05 only when p is at least 0.05, so the p-value must agree
      // with the verdict.
      QVERIFY2(m.captured(2).toDouble() >= 0.05, qPrintable(hint(c.label)));
    }
    // These ten values have a mean of exactly 0, so the exponential law cannot be fitted and both
    // hints are cleared.
    open(Values{-5, -4, -3, -2, -1, 1, 2, 3, 4, 5});
    rgLaw()->clickItem(1);  // exponential on a zero mean
    QCOMPARE(hint("lCriterias1"), QString());
    QCOMPARE(hint("lCriterias2"), QString());
    QVERIFY(prompter->errors.isEmpty());
  }

  void notDefinedClearsTheLawAndKeepsTheVerdicts() {
    open(normalSample());
    QCOMPARE(rgLaw()->itemIndex(), 0);
    // The fitted normal law fills Series3 with 201 points after load.
    QCOMPARE(series("Series3").count(), 201);
    const QString k = label("lCriterias1"), p = label("lCriterias2");
    // Item 4, by this test's name, is the "not defined" choice.
    rgLaw()->clickItem(4);
    QCOMPARE(label("DistributionLawParams"), QString("Law was not selected"));
    // The verdicts of the last fit stay while the law itself and its four series go away.
    QCOMPARE(label("lCriterias1"), k);
    QCOMPARE(label("lCriterias2"), p);
    for (const char* name : {"Series3", "Series4", "Series5", "Series6"})
      QCOMPARE(series(name).count(), 0);
  }

  void aLawThatCannotBeFittedIsReportedWithoutAnErrorBox_data() {
    QTest::addColumn<Values>("values");
    QTest::addColumn<int>("law");
    QTest::addColumn<QString>("text");
    // A zero mean: the exponential law's 1 / mean has no value.
    QTest::newRow("exponential, zero mean")
        << Values{-5, -4, -3, -2, -1, 1, 2, 3, 4, 5} << 1
        << "It is imposible to apply Exponential law to this data";
    QTest::newRow("Weibull, negative values")
        << kMixedSigns << 3 << "It is imposible to apply Weibull law to this data";
  }

  void aLawThatCannotBeFittedIsReportedWithoutAnErrorBox() {
    QFETCH(Values, values);
    QFETCH(int, law);
    QFETCH(QString, text);
    open(values);
    // The parameters of the law picked on load are kept, to prove that a refused law overwrites
    // nothing there.
    const QString params = label("DistributionLawParams");
    rgLaw()->clickItem(law);
    // The reason goes into the first criterion's label and the second is blanked; no error box is
    // raised.
    QCOMPARE(label("lCriterias1"), text);
    QCOMPARE(label("lCriterias2"), QString());
    QCOMPARE(label("DistributionLawParams"), params);
    // The radio stays on the refused law although the model holds no law and Series3 is empty.
    QCOMPARE(rgLaw()->itemIndex(), law);
    QVERIFY(!main()->analysis().law);
    QCOMPARE(series("Series3").count(), 0);
    QVERIFY(prompter->errors.isEmpty());
  }

  void aLawChosenBeforeALoadIsNotFitted() {
    // With nothing loaded, choosing a law only sets the placeholder texts.
    rgLaw()->clickItem(0);
    QCOMPARE(label("DistributionLawParams"), QString("Law was not selected"));
    QCOMPARE(label("lCriterias1"), QString("Criterias: "));
    QVERIFY(prompter->errors.isEmpty());
  }

  void aChosenLawSurvivesTheClassCountButNotATransformation() {
    open(range(1, 10));
    rgLaw()->clickItem(3);
    QVERIFY(label("DistributionLawParams").startsWith("Weibull law parameters: "));
    click("cbSetClassCount");
    // Four classes of 1..10 replace the automatic three; the Weibull fit is redone on them without
    // resetting the choice.
    type("classCount", "4");
    QCOMPARE(main()->classes().count(), 4);
    QCOMPARE(rgLaw()->itemIndex(), 3);
    QVERIFY(label("DistributionLawParams").startsWith("Weibull law parameters: "));
    // 1..10 has no negative value, so Move changes nothing and the law choice is left alone.
    click("btnGetPositive");  // nothing to move: no refresh, the choice stays
    QCOMPARE(rgLaw()->itemIndex(), 3);
    // Ln changes every value, and the refreshed analysis picks its own law again.
    click("btnGetLn");
    QVERIFY(rgLaw()->itemIndex() != 3);
    QVERIFY(prompter->errors.isEmpty());
  }

  // ---- Class count ----

  void classCountEdit_data() {
    // The text typed into the class-count edit, and what the edit shows after Enter.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // 10 values: the automatic count is 3.
    QTest::newRow("not a number") << "abc"
                                  << "3";
    QTest::newRow("zero") << "0"
                          << "3";
    QTest::newRow("negative") << "-3"
                              << "3";
    QTest::newRow("explicit") << "4"
                              << "4";
  }

  void classCountEdit() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    open(range(1, 10));
    // Before the box is checked, the edit shows the automatic count and is disabled.
    QCOMPARE(w<QLineEdit>("classCount")->text(), QString("3"));
    QVERIFY(!w<QLineEdit>("classCount")->isEnabled());
    click("cbSetClassCount");
    QVERIFY(w<QLineEdit>("classCount")->isEnabled());
    type("classCount", text);
    QCOMPARE(w<QLineEdit>("classCount")->text(), shown);
    QCOMPARE(main()->classes().count(), shown.toInt());
    // The histogram series holds one point more than there are classes: the closing point at the
    // right end.
    QCOMPARE(series("Series1").count(), shown.toInt() + 1);
    QVERIFY(prompter->errors.isEmpty());
  }

  // A count the values cannot fill is refused at once with one error box. The box takes the
  // focus from the edit, whose editing then finishes again: no handler runs from inside the box.
  void aClassCountThatCannotWorkShowsOneErrorAndRunsOnce_data() {
    QTest::addColumn<QString>("text");
    // 11 classes cannot be filled by 10 values, and a hundred million is far beyond them.
    QTest::newRow("more classes than values") << "11";
    QTest::newRow("a hundred million") << "100000000";
  }

  void aClassCountThatCannotWorkShowsOneErrorAndRunsOnce() {
    QFETCH(QString, text);
    open(range(1, 10));
    click("cbSetClassCount");
    QLineEdit* edit = w<QLineEdit>("classCount");
    int boxes = 0;
    // While the box is shown, editingFinished is re-emitted the way lost focus would emit it. The
    // cap of three stops the recursion if every emission raised another box.
    prompter->whileErrorShown = [&] {
      if (++boxes <= 3) emit edit->editingFinished();  // bounded, should the handler run again
    };
    type("classCount", text);
    // Cleared so the later typing runs without the callback.
    prompter->whileErrorShown = nullptr;
    QCOMPARE(prompter->errors, QStringList{"Class count error"});
    // One box means the re-emitted signals did not run the check a second time.
    QCOMPARE(boxes, 1);
    // The refused count leaves the previous three classes and four histogram points as they were.
    QCOMPARE(main()->classes().count(), 3);
    QCOMPARE(series("Series1").count(), 4);
    // The window stays usable.
    type("classCount", "10");
    QCOMPARE(main()->classes().count(), 10);
    QCOMPARE(prompter->errors.size(), 1);
  }

  void uncheckingTheClassCountRestoresTheAutomaticCount() {
    open(range(1, 10));
    click("cbSetClassCount");
    type("classCount", "5");
    QCOMPARE(main()->classes().count(), 5);
    // The second click unchecks the box; the edit then shows 3 again and the classes follow it.
    click("cbSetClassCount");
    QVERIFY(!w<QLineEdit>("classCount")->isEnabled());
    QCOMPARE(w<QLineEdit>("classCount")->text(), QString("3"));
    QCOMPARE(main()->classes().count(), 3);
  }

  // ---- Abnormal values ----

  void abnormalModes_data() {
    QTest::addColumn<QString>("radio");
    // The edit typed into first, set without Enter; the Return in the right edit then runs the
    // handler, which reads both edits.
    QTest::addColumn<QString>("leftEdit");  // "" types nothing
    QTest::addColumn<QString>("leftText");
    QTest::addColumn<QString>("rightEdit");
    QTest::addColumn<QString>("rightText");
    QTest::addColumn<Values>("expected");
    // The sample is -3, 1..19, 2000: 21 values.
    Values all = range(1, 19);
    all.insert(all.begin(), -3);
    all.push_back(2000);
    Values inner = range(1, 19);
    Values withTop = inner;
    withTop.push_back(2000);
    QTest::newRow("keep all") << "rbDontDrop"
                              << ""
                              << ""
                              << ""
                              << "" << all;
    // -3 is 1/21 < 0.05 of the values; 2000 is 1/20, not below 0.05.
    QTest::newRow("probabilities at start") << "rbGammaDrop"
                                            << ""
                                            << ""
                                            << ""
                                            << "" << withTop;
    // Left: -3 and 1 (2/21 < 0.12), right: 2000 (1/19 < 0.1, 2/19 is not).
    QTest::newRow("probabilities typed") << "rbGammaDrop"
                                         << "gamma1"
                                         << "0.12"
                                         << "gamma2"
                                         << "0.1" << range(2, 19);
    // "abc" and an empty edit both count as 0, which drops nothing.
    QTest::newRow("unparsable probabilities are 0") << "rbGammaDrop"
                                                    << "gamma1"
                                                    << "abc"
                                                    << "gamma2"
                                                    << "" << all;
    // A left probability of 2 is above every share, so all values go.
    QTest::newRow("probabilities above 1 drop everything") << "rbGammaDrop"
                                                           << "gamma1"
                                                           << "2"
                                                           << "gamma2"
                                                           << "0" << Values();
    // The interval starts as 0..1000, which drops -3 and 2000.
    QTest::newRow("interval at start") << "rbIntervalDrop"
                                       << ""
                                       << ""
                                       << ""
                                       << "" << inner;
    // Both bounds are inclusive: 5..15 keeps eleven values.
    QTest::newRow("interval typed") << "rbIntervalDrop"
                                    << "LeftValue"
                                    << "5"
                                    << "RightValue"
                                    << "15" << range(5, 15);
    QTest::newRow("right bound emptied is 1000") << "rbIntervalDrop"
                                                 << "LeftValue"
                                                 << "5"
                                                 << "RightValue"
                                                 << "" << range(5, 19);
    QTest::newRow("unparsable left bound is 0") << "rbIntervalDrop"
                                                << "LeftValue"
                                                << "x"
                                                << "RightValue"
                                                << "12" << range(1, 12);
  }

  void abnormalModes() {
    QFETCH(QString, radio);
    QFETCH(QString, leftEdit);
    QFETCH(QString, leftText);
    QFETCH(QString, rightEdit);
    QFETCH(QString, rightText);
    QFETCH(Values, expected);
    Values all = range(1, 19);
    all.insert(all.begin(), -3);
    all.push_back(2000);
    open(all);
    // The keep-all radio starts checked, so another mode is chosen first; otherwise the click
    // would change nothing.
    if (radio == "rbDontDrop") click("rbIntervalDrop");
    click(qPrintable(radio));
    QVERIFY(w<QRadioButton>(qPrintable(radio))->isChecked());
    if (!leftEdit.isEmpty()) {
      w<QLineEdit>(qPrintable(leftEdit))->setText(leftText);
      type(qPrintable(rightEdit), rightText);
      QCOMPARE(w<QLineEdit>(qPrintable(leftEdit))->text(), leftText);
      QCOMPARE(w<QLineEdit>(qPrintable(rightEdit))->text(), rightText);
    }
    // The mode filters only the working sample; the values read from the file stay whole.
    QCOMPARE(main()->sample().data(), expected);
    QCOMPARE(main()->fileData().data(), all);
    const bool gamma = radio == "rbGammaDrop", interval = radio == "rbIntervalDrop";
    // Only the controls of the chosen mode are enabled: probabilities and their labels for one
    // mode, bounds and their labels for the other.
    for (const char* name : {"gamma1", "gamma2", "lGamma1", "lGamma2"})
      QCOMPARE(w<QWidget>(name)->isEnabled(), gamma);
    for (const char* name : {"LeftValue", "RightValue", "lLeftValue", "lRightValue"})
      QCOMPARE(w<QWidget>(name)->isEnabled(), interval);
    QVERIFY(prompter->errors.isEmpty());
  }

  // ---- Transformations ----

  void transformations_data() {
    QTest::addColumn<Values>("values");
    QTest::addColumn<QString>("button");
    // Queued as the answer to the power query; empty for the buttons that ask nothing.
    QTest::addColumn<QString>("power");  // the answer to the power query
    QTest::addColumn<Values>("expected");
    // Messages and errors are recorded apart: a refused power shows as a message, a failed
    // calculation as an error.
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("errors");
    auto map = [](const Values& v, long double (*f)(long double)) {
      Values out;
      for (long double x : v) out.push_back(f(x));
      return out;
    };
    Values moved;
    // 5.001 lifts the smallest value, -5, to 0.001, so the moved sample is positive and Ln can
    // take it.
    for (long double x : kMixedSigns) moved.push_back(x + 5.001L);
    const QStringList none;
    const QStringList wrongPower{"Wrong power!"};

    QTest::newRow("Move") << kMixedSigns << "btnGetPositive"
                          << "" << moved << none << none;
    // 0..9 has no negative value, so Move changes nothing.
    QTest::newRow("Move, nothing negative") << range(0, 9) << "btnGetPositive"
                                            << "" << range(0, 9) << none << none;
    QTest::newRow("Ln moves first")
        << kMixedSigns << "btnGetLn"
        << "" << map(moved, [](long double x) { return std::log(x); }) << none << none;
    // Nothing is negative, so nothing is moved and log(0) fails; the sample stays as loaded.
    QTest::newRow("Ln of 0") << range(0, 9) << "btnGetLn"
                             << "" << range(0, 9) << none
                             << QStringList{"Invalid floating point operation"};
    QTest::newRow("Exp") << kMixedSigns << "btnGetExp"
                         << "" << map(kMixedSigns, [](long double x) { return std::exp(x); })
                         << none << none;
    // exp(20000) is far beyond the long double range, whose natural-log limit is about 11356.
    Values huge = range(1, 9);
    huge.push_back(20000);
    QTest::newRow("Exp overflow") << huge << "btnGetExp"
                                  << "" << huge << none << QStringList{"Floating point overflow"};
    // s of 1..10 is sqrt(82.5 / 9) = 3.0277, so 1 becomes (1 - 5.5) / 3.0277 = -1.4863.
    QTest::newRow("Standard")
        << range(1, 10) << "btnGetStandart"
        << "" << map(range(1, 10), [](long double x) { return (x - 5.5L) / std::sqrt(82.5L / 9); })
        << none << none;
    // Squares stay at the values' positions: -5 becomes 25 at the front, ahead of 1.
    QTest::newRow("Power 2 keeps the order of positions")
        << kMixedSigns << "btnGetPower"
        << "2" << Values{25, 1, 4, 9, 16, 36, 49, 81, 100, 144} << none << none;
    QTest::newRow("Power of a word") << kMixedSigns << "btnGetPower"
                                     << "abc" << kMixedSigns << wrongPower << none;
    QTest::newRow("Power 0.5 of negative values") << kMixedSigns << "btnGetPower"
                                                  << "0.5" << kMixedSigns << wrongPower << none;
    // A power is refused as a whole: 0, which would make every value 1, before anything
    // changes; and one whose values all come out equal, which no analysis takes.
    QTest::newRow("Power 0") << kMixedSigns << "btnGetPower"
                             << "0" << kMixedSigns << wrongPower << none;
    const Values plusMinus = {-2, -2, -2, 2, 2, 2};
    QTest::newRow("Power 2 of +-2, all equal") << plusMinus << "btnGetPower"
                                               << "2" << plusMinus << wrongPower << none;
  }

  void transformations() {
    QFETCH(Values, values);
    QFETCH(QString, button);
    QFETCH(QString, power);
    QFETCH(Values, expected);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, errors);
    open(values);
    if (!power.isEmpty()) prompter->inputAnswers.push_back(power);
    click(qPrintable(button));
    if (!power.isEmpty())
      QCOMPARE(prompter->inputPrompts, QStringList{"Enter power|Please enter power|1"});
    compareValues(main()->sample().data(), expected);
    QCOMPARE(prompter->messages, messages);
    QCOMPARE(prompter->errors, errors);
    // Whatever the transformation does, the file data stays as loaded.
    QCOMPARE(main()->fileData().data(), values);
    // The grid shows the sample as it is, changed or, after a message, as it was.
    auto* sampleGrid = w<TStringGrid>("sgSample");
    // After a refused or failed step, expected[0] is the original first value, so this checks that
    // the grid was not left part-changed.
    QCOMPARE(sampleGrid->cellText(0, 0),
             QString::fromStdString(statorium::formatGeneral(expected[0])));
    // The window stays usable: the next action works and adds no message.
    click("btnGetFirstValues");
    QCOMPARE(main()->sample().data(), values);
    QCOMPARE(prompter->errors, errors);
  }

  void cancelledPowerChangesNothing() {
    open(kMixedSigns);
    // nullopt stands for a cancelled input box.
    prompter->inputAnswers.push_back(std::nullopt);
    click("btnGetPower");
    QCOMPARE(main()->sample().data(), kMixedSigns);
    QVERIFY(prompter->messages.isEmpty());
  }

  // A power that puts the values out of order: the grid keeps their positions, and every view
  // (series, classes, characteristics, chart) is built from them in ascending order.
  void powerOutOfOrderRefreshesEveryView_data() {
    QTest::addColumn<QString>("before");  // a button clicked before the power, or none
    QTest::addColumn<QString>("power");
    QTest::addColumn<Values>("expected");
    const Values values = range(1, 18);
    Values inverse, squares;
    for (long double x : values) inverse.push_back(1 / x);
    // 1..18 standardized: mean 9.5 and variance 28.5 (n - 1 in the denominator).
    for (long double x : values) squares.push_back((x - 9.5L) * (x - 9.5L) / 28.5L);
    // 1/x turns 1..18 into a falling sequence from 1 down to 1/18.
    QTest::newRow("negative exponent reverses the order") << ""
                                                          << "-1" << inverse;
    QTest::newRow("even exponent after Standard mixes it") << "btnGetStandart"
                                                           << "2" << squares;
  }

  void powerOutOfOrderRefreshesEveryView() {
    QFETCH(QString, before);
    QFETCH(QString, power);
    QFETCH(Values, expected);
    open(range(1, 18));
    // Standard comes before the power so that the squares mix the order instead of keeping it.
    if (!before.isEmpty()) click(qPrintable(before));
    prompter->inputAnswers.push_back(power);
    click("btnGetPower");
    QVERIFY2(prompter->messages.isEmpty(), qPrintable(prompter->messages.join("; ")));
    QVERIFY2(prompter->errors.isEmpty(), qPrintable(prompter->errors.join("; ")));

    // The working sample and its grid keep the positions.
    compareValues(main()->sample().data(), expected);
    auto* sampleGrid = w<TStringGrid>("sgSample");
    // The grid's first three cells show the sample in its own, unsorted order.
    for (int c = 0; c < 3; ++c)
      QCOMPARE(sampleGrid->cellText(0, c),
               QString::fromStdString(statorium::formatGeneral(main()->sample().getAt(c))));

    // The series is ascending and holds every value.
    Values sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    const statorium::TVariants& variants = main()->variants();
    QVERIFY(std::is_sorted(variants.xs().begin(), variants.xs().end()));
    // m_Total counts all 18 values, repeats included; here no two squares are equal.
    QCOMPARE(variants.m_Total, 18);
    QVERIFY(statorium::test::near(variants.xs().front(), sorted.front(), 1e-15L));
    QVERIFY(statorium::test::near(variants.xs().back(), sorted.back(), 1e-15L));

    // The characteristics and the chart are those of the new values.
    long double mean = 0;
    // The mean of the values in file order; the grid's Average cell must show it to four decimals.
    for (long double x : expected) mean += x / expected.size();
    QCOMPARE(characteristic(1, 2), QString::fromStdString(statorium::formatFixed(mean, 4)));
    const std::vector<statorium::TChartPoint> histogram = series("Series1").points();
    QVERIFY(!histogram.empty());
    // The first histogram point starts at the lowest class, which starts at the smallest value.
    QCOMPARE(histogram.front().x, static_cast<double>(main()->classes().xs().front()));
    // qFuzzyCompare fails for values near zero, so both sides are shifted by 1 first.
    QVERIFY(qFuzzyCompare(histogram.front().x + 1, static_cast<double>(sorted.front()) + 1));
    double highest = 0;
    for (const statorium::TChartPoint& p : histogram) highest = std::max(highest, p.y);
    // The vertical axis reaches 0.01 above the tallest bar, as 0.41 does for 0.4 on the histogram
    // tab.
    QVERIFY(qFuzzyCompare(chart().leftAxisRange().upper, highest + 0.01));
    const std::vector<statorium::TChartArrow> fn = series("Series2").arrows();
    // The function has one step for each distinct value, and the steps run from left to right.
    QCOMPARE(fn.size(), variants.xs().size());
    QVERIFY(qFuzzyCompare(fn.back().x0, static_cast<double>(sorted.back())));
    QVERIFY(std::is_sorted(fn.begin(), fn.end(),
                           [](const auto& a, const auto& b) { return a.x0 < b.x0; }));
  }

  void initialRestoresTheLoadedValuesAndTheMode() {
    open(kMixedSigns);
    // The default 0..1000 interval drops -5 and -1, leaving eight values.
    click("rbIntervalDrop");  // 0 .. 1000 drops the negative values
    QCOMPARE(main()->sample().count(), 8);
    click("btnGetLn");
    prompter->inputAnswers.push_back(QString("2"));
    click("btnGetPower");
    // After Ln and Power have both changed the sample, First Values brings back the file's ten
    // values and the keep-all mode.
    click("btnGetFirstValues");
    QCOMPARE(main()->sample().data(), kMixedSigns);
    QVERIFY(w<QRadioButton>("rbDontDrop")->isChecked());
    QVERIFY(!w<QLineEdit>("LeftValue")->isEnabled());
    // The grid shows -5 again, printed the way formatGeneral prints it.
    QCOMPARE(w<TStringGrid>("sgSample")->cellText(0, 0), QString("-5"));
    QVERIFY(prompter->errors.isEmpty() && prompter->messages.isEmpty());
  }

  // ---- The chart ----

  void histogramAndEmpiricalFunction() {
    open(range(1, 10));
    // 3 classes of width 3 from 1: 1..4, 5..7, 8..10, and the closing point.
    const std::vector<statorium::TChartPoint> histogram = series("Series1").points();
    // The range 9 split into 3 classes gives width 3.
    QCOMPARE(histogram.size(), size_t(4));
    // The last point repeats the last class's height at x = 10 so the step closes at the right
    // end.
    const double expected[4][2] = {{1, 0.4}, {4, 0.3}, {7, 0.3}, {10, 0.3}};
    for (int i = 0; i < 4; ++i) {
      QCOMPARE(histogram[i].x, expected[i][0]);
      QCOMPARE(histogram[i].y, expected[i][1]);
    }
    const std::vector<statorium::TChartArrow> fn = series("Series2").arrows();
    QCOMPARE(fn.size(), size_t(10));
    // Each value holds 1/10; the first step spans 1 to 2 at height 0.1.
    QCOMPARE(fn[0].y0, 0.1);
    QCOMPARE(fn[0].x1, 2.0);
    QCOMPARE(fn[9].x0, 10.0);
    // The last step has no next value, so it runs only 0.01 past 10 at height 1.
    QCOMPARE(fn[9].x1, 10.01);
    QCOMPARE(fn[9].y1, 1.0);
    QCOMPARE(fn[9].color, rgb(0, 0, 255));
  }

  void empiricalFunctionByClasses() {
    open(range(1, 10));
    // cbFn switches the function to steps by class; a second click brings back the ten steps by
    // value.
    click("cbFn");
    // Classes at 1, 4, 7 of width 3 holding 4, 3, 3 values.
    const std::vector<statorium::TChartArrow> fn = series("Series2").arrows();
    QCOMPARE(fn.size(), size_t(3));
    QCOMPARE(fn[0].x0, 1.0);
    QCOMPARE(fn[0].x1, 4.0);
    // The heights are cumulative class shares: 0.4, 0.4 + 0.3 = 0.7 and 1.0.
    QCOMPARE(fn[0].y0, 0.4);
    QCOMPARE(fn[1].y0, 0.7);
    QCOMPARE(fn[2].x0, 7.0);
    QCOMPARE(fn[2].x1, 10.0);
    QCOMPARE(fn[2].y1, 1.0);
    click("cbFn");
    QCOMPARE(series("Series2").count(), 10);
  }

  void eachTabShowsItsSeries_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("active");
    QTest::addColumn<QString>("title");
    // The upper bound of the left axis: the tallest bar or 1, plus 0.01.
    QTest::addColumn<double>("axisMax");
    QTest::addColumn<QString>("leftTitle");
    QTest::addColumn<QStringList>("legend");
    // 1..10 in 3 classes: the largest relative class frequency is 0.4, above the normal law's
    // density times the class width, 0.395 (ten values cannot tell a kurtosis of -1.2 from the
    // normal law's 0, so the normal law is suggested).
    QTest::newRow("histogram") << 0 << QStringList{"Series1", "Series6"} << "Frequency histogram"
                               << 0.41 << "Relative frequency"
                               << QStringList{"Histogram",
                                              "Normal law density \u00d7 class width"};
    // Four series are active but only three legend entries are listed.
    QTest::newRow("function") << 1 << QStringList{"Series2", "Series4", "Series3", "Series5"}
                              << "Empirical and law function" << 1.01 << "F(x)"
                              << QStringList{"Empirical function Fn(x)",
                                             "95% confidence band of F(x)", "Normal law F(x)"};
  }

  void eachTabShowsItsSeries() {
    QFETCH(int, tab);
    QFETCH(QStringList, active);
    QFETCH(QString, title);
    QFETCH(double, axisMax);
    QFETCH(QString, leftTitle);
    QFETCH(QStringList, legend);
    open(range(1, 10));
    auto* tabs = w<QTabWidget>("pcDataDisplay");
    // The characteristics tab is selected first so the switch to the wanted tab is a real change,
    // and the hidden chart beforehand is part of the check.
    tabs->setCurrentWidget(w<QWidget>("TabSheet5"));
    QVERIFY(!chart().visible());
    tabs->setCurrentIndex(tab);
    QVERIFY(chart().visible());
    QVERIFY(w<TChartView>("chSampleChat")->isVisible());
    QStringList shown;
    // The active series are gathered in the chart's own order, which the expected lists follow.
    for (int i = 0; i < chart().seriesCount(); ++i)
      if (chart().series(i).active()) shown << QString::fromStdString(chart().series(i).name());
    QCOMPARE(shown, active);
    for (const QString& name : active) QVERIFY(series(qPrintable(name)).count() > 0);
    QCOMPARE(chart().titleLines(), std::vector<std::string>{title.toStdString()});
    QCOMPARE(chart().leftAxisRange().lower, 0.0);
    QVERIFY(qFuzzyCompare(chart().leftAxisRange().upper, axisMax));
    QCOMPARE(chart().axisTitle(statorium::TAxisKind::Bottom), "Value");
    QCOMPARE(QString::fromStdString(chart().axisTitle(statorium::TAxisKind::Left)), leftTitle);
    QStringList named;
    for (const statorium::TLegendEntry& entry : statorium::legendEntries(chart()))
      named << QString::fromStdString(entry.name);
    QCOMPARE(named, legend);
    QVERIFY(statorium::legendShown(chart()));
    // A refresh on the tab keeps its scale.
    prompter->inputAnswers.push_back(QString("1"));
    click("btnGetPower");
    QVERIFY(qFuzzyCompare(chart().leftAxisRange().upper, axisMax));
  }

  void characteristicsTabHidesTheChart() {
    open(range(1, 10));
    // Switching to the characteristics tab hides both the chart model and its view, and shows the
    // grid.
    w<QTabWidget>("pcDataDisplay")->setCurrentWidget(w<QWidget>("TabSheet5"));
    QVERIFY(!chart().visible());
    QVERIFY(!w<TChartView>("chSampleChat")->isVisible());
    QVERIFY(w<QTableWidget>("sgQuantityCharacteristics")->isVisible());
  }

  // ---- Settings window ----

  void applyRecoloursTheChart_data() {
    QTest::addColumn<QString>("clicked");  // "" clicks nothing
    // nullopt means the colour query was cancelled; it goes unused when nothing is clicked.
    QTest::addColumn<std::optional<QColor>>("answer");
    QTest::addColumn<TColor>("histogram");
    QTest::addColumn<TColor>("density");
    const TColor maroon = rgb(128, 0, 0), blue = rgb(0, 0, 255);
    // Apply sets the swatches' colours even when none was touched: the histogram goes maroon from
    // the pink it has after load.
    QTest::newRow("unchanged swatches") << "" << std::optional<QColor>() << maroon << blue;
    QTest::newRow("histogram panel beside its swatch")
        << "Panel1" << std::optional<QColor>(QColor(0, 128, 0)) << rgb(0, 128, 0) << blue;
    QTest::newRow("function swatch")
        << "frequencyFunction" << std::optional<QColor>(QColor(10, 20, 30)) << maroon
        << rgb(10, 20, 30);
    // A cancelled colour keeps the swatch as it was, so both colours match the unchanged row.
    QTest::newRow("function panel, colour cancelled")
        << "Panel2" << std::optional<QColor>() << maroon << blue;
  }

  void applyRecoloursTheChart() {
    QFETCH(QString, clicked);
    QFETCH(std::optional<QColor>, answer);
    QFETCH(TColor, histogram);
    QFETCH(TColor, density);
    open(normalSample());
    // The colours after load, before the settings are applied.
    QCOMPARE(series("Series1").seriesColor(), rgb(255, 128, 128));
    QCOMPARE(series("Series6").seriesColor(), rgb(0, 0, 255));
    showSettings([&](TfrmSettings* s) {
      if (!clicked.isEmpty()) {
        prompter->colorAnswers.push_back(answer);
        auto* target = s->findChild<QWidget*>(clicked);
        // A click on a panel lands left of its swatch.
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(4, target->height() / 2));
      }
      QTest::mouseClick(s->findChild<QPushButton*>("Button1"), Qt::LeftButton);
      return s->result();
    });
    // An empty queue shows the click asked for a colour and used the queued answer.
    QVERIFY(prompter->colorAnswers.empty());  // the click asked for the colour
    QCOMPARE(series("Series1").seriesColor(), histogram);
    QCOMPARE(series("Series6").seriesColor(), density);
    // The colour query is not listed among the dialogs shown; only the settings window is.
    QCOMPARE(prompter->dialogsShown, QStringList{"frmSettings"});
  }

  void closingTheSettingsAppliesNoColour() {
    open(normalSample());
    showSettings([](TfrmSettings* s) {
      // Closing without Apply leaves the histogram's colour as it was after load.
      s->reject();
      return s->result();
    });
    QCOMPARE(series("Series1").seriesColor(), rgb(255, 128, 128));
  }

  void levelLabelFollowsTheTrackBar_data() {
    QTest::addColumn<char>("separator");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hint");
    // If the slider already holds 95, setValue emits no valueChanged, so this row sees the text
    // and hint the label starts with.
    QTest::newRow("start") << '.' << 95 << "0.05"
                           << "95% accurate ";
    QTest::newRow("lowest position") << '.' << 1 << "0.99"
                                     << "1% accurate recognition of null hypothesis (H0)";
    QTest::newRow("highest position") << '.' << 99 << "0.01"
                                      << "99% accurate recognition of null hypothesis (H0)";
    // The separator scope makes the level print as 0,1.
    QTest::newRow("decimal comma") << ',' << 90 << "0,1"
                                   << "90% accurate recognition of null hypothesis (H0)";
  }

  void levelLabelFollowsTheTrackBar() {
    QFETCH(char, separator);
    QFETCH(int, position);
    QFETCH(QString, text);
    QFETCH(QString, hint);
    // The separator chosen by the row applies while scope lives, which is the rest of this row.
    statorium::DecimalSeparatorScope scope(separator);
    // The settings window is driven directly, without being shown.
    TfrmSettings* s = windows->frmSettings;
    s->findChild<QSlider*>("Significance")->setValue(position);
    auto* level = s->findChild<QLabel*>("lSignificance");
    QCOMPARE(level->text(), text);
    QCOMPARE(level->toolTip(), hint);
    // The level is (100 - position) / 100, so position 90 gives 0.1.
    QCOMPARE(s->SignificanceLevel(), (100 - position) / 100.0L);
  }

  // ---- About window ----

  void aboutLinksOpenInTheBrowser() {
    QList<QUrl> expected;
    prompter->dialogScripts.push_back([&](QDialog* d) {
      // The URLs are built from the edits' texts, so the test follows whatever addresses the
      // window shows.
      auto* edit1 = d->findChild<QLineEdit*>("Edit1");
      auto* edit2 = d->findChild<QLineEdit*>("Edit2");
      // The order is Edit2 then Edit1, the same order as the clicks below.
      expected << QUrl("https://" + edit2->text()) << QUrl("https://" + edit1->text());
      QTest::mouseClick(edit2, Qt::LeftButton);
      QTest::mouseClick(edit1, Qt::LeftButton);
      // urlsOpened must hold only the two edit URLs, so this click opens nothing.
      QTest::mouseClick(d->findChild<QLabel*>("LinkLabel1"), Qt::LeftButton);
      QTest::mouseClick(d->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
      return d->result();
    });
    action("About1")->trigger();
    QCOMPARE(prompter->dialogsShown, QStringList{"frmAboutBox"});
    QCOMPARE(expected.size(), 2);
    // Non-empty hosts stop two empty edits from passing the comparison trivially.
    QVERIFY(!expected[0].host().isEmpty() && !expected[1].host().isEmpty());
    QCOMPARE(prompter->urlsOpened, expected);
    QVERIFY(!windows->frmAboutBox->isVisible());
    // OK closes the box as accepted and hides it.
    QCOMPARE(windows->frmAboutBox->result(), int(QDialog::Accepted));
  }

  // ---- Class data window ----

  void classDataWindowFromTheChartMenu_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    // The grid is laid out sideways: one column per element, with rows for Xi, Ni and Fi; its
    // first column holds these headings.
    QTest::addColumn<QList<QStringList>>("columns");  // Xi, Ni, Fi of each element
    // 1, 1, 2, 5, 5, 5, 7, 8, 8, 10.
    QTest::newRow("variants") << "ShowVariantsTable"
                              << "Variational series data, values count equals 10"
                              << QList<QStringList>{
                                     {"1.0000", "2", "0.2000"}, {"2.0000", "1", "0.1000"},
                                     {"5.0000", "3", "0.3000"}, {"7.0000", "1", "0.1000"},
                                     {"8.0000", "2", "0.2000"}, {"10.0000", "1", "0.1000"}};
    // 3 classes of width 3; 7 lies on the boundary 1 + 2 * 3 and belongs to the lower class.
    QTest::newRow("classes") << "ShowClassesTable"
                             << "Classified variational series data, values count equals 10"
                             << QList<QStringList>{{"1.0000", "3", "0.3000"},
                                                   {"4.0000", "4", "0.4000"},
                                                   {"7.0000", "3", "0.3000"}};
  }

  void classDataWindowFromTheChartMenu() {
    QFETCH(QString, item);
    QFETCH(QString, caption);
    QFETCH(QList<QStringList>, columns);
    // The unsorted file has repeats, so the variants table must count them: 5 appears three times.
    open({5, 1, 8, 5, 2, 10, 7, 1, 8, 5});
    QString shownCaption;
    QList<QStringList> shownColumns;
    int rows = 0;
    prompter->dialogScripts.push_back([&](QDialog* d) {
      shownCaption = d->findChild<QLabel*>("Label1")->text();
      auto* grid = d->findChild<TStringGrid*>("sgClassTable");
      // Read while the dialog is shown; Rejected then closes it without any button.
      rows = grid->model()->rowCount();
      for (int c = 0; c < grid->model()->columnCount(); ++c)
        shownColumns << QStringList{grid->cellText(0, c), grid->cellText(1, c),
                                    grid->cellText(2, c)};
      return int(QDialog::Rejected);
    });
    action(qPrintable(item))->trigger();
    QCOMPARE(prompter->dialogsShown, QStringList{"frmClassTable"});
    QCOMPARE(shownCaption, caption);
    QCOMPARE(rows, 3);
    QVERIFY(!shownColumns.isEmpty());
    // The first column holds the row headings; the rest must match the data row.
    QCOMPARE(shownColumns.takeFirst(), (QStringList{"Xi", "Ni", "Fi"}));
    QCOMPARE(shownColumns, columns);
  }

  void classDataWindowShowsNothingBeforeALoad() {
    // With nothing loaded, neither table window opens and no error is shown.
    action("ShowVariantsTable")->trigger();
    action("ShowClassesTable")->trigger();
    QVERIFY(prompter->dialogsShown.isEmpty());
    QVERIFY(prompter->errors.isEmpty());
  }

  // ---- Errors escaping a handler ----

  // The new file's values show under its name, and nothing of the old file's results stays.
  void classCountErrorShowsOneErrorBoxAndTheWindowStaysUsable() {
    open(normalSample());
    // Ten equal values give a zero range, which no class count can split.
    open(Values(10, 3));
    QCOMPARE(prompter->errors,
             QStringList{"Class count error: all 10 values are 3; the characteristics and the "
                         "classes need values that differ."});
    // The values are still loaded and shown; only the results from them are cleared.
    QCOMPARE(main()->sample().data(), Values(10, 3));
    // The law labels and the Average cell go back to their empty state instead of keeping the
    // normal sample's results.
    QCOMPARE(label("DistributionLawParams"), QString("Distribution law parameters: "));
    QCOMPARE(label("lCriterias1"), QString("Criterias: "));
    QCOMPARE(characteristic(1, 2), QString());
    // A later good file loads fully and adds no second error.
    open(range(1, 10));
    QCOMPARE(prompter->errors.size(), 1);
    QCOMPARE(main()->sample().data(), range(1, 10));
    QCOMPARE(characteristic(1, 2), QString("5.5000"));
    QVERIFY(label("DistributionLawParams").startsWith("Normal law parameters: "));
  }
};

// QTEST_MAIN creates the application object and runs every test slot; the .moc include below is
// needed because this Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestAnalysisViews)
#include "tst_analysisviews.moc"
