// The experiment window: panels, the details grid, result labels, the pair window, failures
// and cancelling.

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>
#include <cmath>

#include "checks/pairmatch.h"
#include "checks/paramscheck.h"
#include "core/base/memorylimits.h"
#include "core/base/numtext.h"
#include "core/numeric/quantiles.h"
#include "tests/support/windowfixture.h"
#include "tests/support/windowtexts.h"
#include "widgets/radiogroup.h"
#include "widgets/stringgrid.h"

class TestParamsCheck : public QObject, public TPrompterFixture<> {
  Q_OBJECT

 private:
  std::unique_ptr<QWidget> owner;
  TfrmParamsCheck* window = nullptr;
  TfrmPairMatch* pairs = nullptr;

  TStringGrid* details() { return window->findChild<TStringGrid*>("details"); }
  TStringGrid* pairGrid() { return pairs->findChild<TStringGrid*>("StringGrid1"); }
  QString label(const char* name) { return window->findChild<QLabel*>(name)->text(); }
  QString hint(const char* name) { return window->findChild<QLabel*>(name)->toolTip(); }
  QLineEdit* edit(const char* name) { return window->findChild<QLineEdit*>(name); }
  void run(bool expectPairWindow = true) {
    if (expectPairWindow)
      prompter->dialogScripts.push_back([](QDialog*) { return int(QDialog::Accepted); });
    window->findChild<QPushButton*>("Button1")->click();
  }
  void chooseLaw(int index) { window->findChild<TRadioGroup*>("rgType")->clickItem(index); }
  int filledRows() {
    int rows = 0;
    while (!details()->cellText(rows, 0).isEmpty()) ++rows;
    return rows;
  }

 private slots:
  void init() {
    startPrompter();
    owner = std::make_unique<QWidget>();
    window = new TfrmParamsCheck(*prompter, owner.get());
    pairs = new TfrmPairMatch(*prompter, owner.get());
    window->setPairMatch(pairs);
    window->setRandomSeed(17);
  }

  void cleanup() {
    expectNothingUnexpected();
    owner.reset();
    endPrompter();
  }

  void startsWithTheDefaults() {
    QCOMPARE(window->windowTitle(), QStringLiteral("Parameters check..."));
    QCOMPARE(edit("eCount")->text(), QStringLiteral("100"));
    QCOMPARE(edit("eCheckCount")->text(), QStringLiteral("25"));
    QCOMPARE(edit("eL")->text(), QStringLiteral("0.3"));
    QCOMPARE(details()->model()->headerData(3, Qt::Horizontal).toString(),
             QStringLiteral("t-Test result"));
    QCOMPARE(details()->model()->rowCount(), 1);
    window->show();
    QVERIFY(window->findChild<QWidget*>("pE")->isVisible());
    QVERIFY(!window->findChild<QWidget*>("pN")->isVisible());
    chooseLaw(2);
    QVERIFY(window->findChild<QWidget*>("pW")->isVisible());
    QVERIFY(!window->findChild<QWidget*>("pE")->isVisible());
  }

  // Sizes whose series and pair table cannot fit into the available memory are refused with the
  // memory message before the first check: the grid and the labels keep the last run.
  void aRunThatCannotFitIsRefusedBeforeItStarts() {
    run();
    const QString first = details()->cellText(0, 0), result = label("result1");
    prompter->dialogsShown.clear();
    const struct {
      const char* size;
      const char* checks;
    } cases[] = {{"1000000", "1000"}, {"1", "100000"}};  // the series; the pair table
    const qsizetype progressBefore = prompter->progressShown.size();
    statorium::setAvailableMemoryForTesting(8.0L * 1024 * 1024 * 1024);
    for (const auto& c : cases) {
      edit("eCount")->setText(QString::fromLatin1(c.size));
      edit("eCheckCount")->setText(QString::fromLatin1(c.checks));
      run(false);
    }
    statorium::setAvailableMemoryForTesting(std::nullopt);
    const QString message = QString::fromStdString(statorium::notEnoughMemoryText("action"));
    QCOMPARE(prompter->errors, (QStringList{message, message}));
    QVERIFY(prompter->dialogsShown.isEmpty());
    QCOMPARE(prompter->progressShown.size(), progressBefore);  // no check was started
    QCOMPARE(details()->model()->rowCount(), 26);
    QCOMPARE(details()->cellText(0, 0), first);
    QCOMPARE(label("result1"), result);
  }

  // "Law type" is said once, by the bold text over the group, as in the series creation.
  void saysLawTypeOnce() {
    QStringList captions;
    for (const QLabel* l : window->findChildren<QLabel*>()) captions << l->text();
    for (const QGroupBox* g : window->findChildren<QGroupBox*>()) captions << g->title();
    QCOMPARE(captions.count("Law type"), 1);
  }

  void theDefaultRunFillsGridLabelsAndPairTable() {
    run();
    QCOMPARE(prompter->dialogsShown, QStringList{"frmPairMatch"});
    QCOMPARE(details()->model()->rowCount(), 26);  // 25 checks and the empty row
    QCOMPARE(filledRows(), 25);
    const QRegularExpression verdict(R"(^(accepted|rejected) -?\d+\.\d{3}$)");
    for (int r = 0; r < 25; ++r) {
      QVERIFY(verdict.match(details()->cellText(r, 1)).hasMatch());
      QCOMPARE(details()->cellText(r, 2), QString());
    }
    QVERIFY(QRegularExpression(R"(^\d+\.\d{3}; (accepted|rejected) -?\d+\.\d{3}$)")
                .match(label("result1"))
                .hasMatch());
    QCOMPARE(pairGrid()->model()->rowCount(), 25);
    QCOMPARE(pairGrid()->model()->columnCount(), 25);
    int filled = 0;
    for (int i = 0; i < 25; ++i)
      for (int j = 0; j < 25; ++j) filled += !pairGrid()->cellText(i, j).isEmpty();
    QCOMPARE(filled, 300);
    QVERIFY(pairGrid()->cellText(1, 0).isEmpty());
    QVERIFY(QRegularExpression(R"(^[+-]\(\d+\.\d{3}\)$)")
                .match(pairGrid()->cellText(0, 24))
                .hasMatch());
    // Every filled cell hints its u, the number it shows, and the two-sided normal p-value of
    // u; the verdict "+" holds exactly when that p-value is at least 0.05.
    const QRegularExpression form(R"(^u = (\d+\.\d{3}), p (=|<) (\d\.\d{4})$)");
    QAbstractItemModel* pairModel = pairGrid()->model();
    for (int i = 0; i < 25; ++i)
      for (int j = 0; j < 25; ++j) {
        const QString cellHint =
            pairModel->data(pairModel->index(i, j), Qt::ToolTipRole).toString();
        if (j <= i) {
          QVERIFY(cellHint.isEmpty());
          continue;
        }
        const QRegularExpressionMatch m = form.match(cellHint);
        QVERIFY2(m.hasMatch(), qPrintable(cellHint));
        const QString cell = pairGrid()->cellText(i, j);
        QCOMPARE(cell.mid(2, cell.size() - 3), m.captured(1));
        const double u = m.captured(1).toDouble();
        QVERIFY2(std::fabs(m.captured(3).toDouble() - std::erfc(u / std::sqrt(2.0))) < 0.0006 ||
                     m.captured(2) == "<",
                 qPrintable(cellHint));
        QCOMPARE(cell.startsWith('+'), u <= 1.96);
      }
  }

  // Every cell of the details shows its whole estimate and verdict: the columns are widened for
  // each check's row, so that a later, longer verdict is not cut to a number that reads as
  // another ("accepted -0.1" for "accepted -0.123").
  void everyDetailShowsWhole_data() {
    QTest::addColumn<int>("law");
    QTest::addColumn<QString>("mean");
    QTest::newRow("exponential") << 0 << QString();
    QTest::newRow("normal about 35") << 1 << QString();
    QTest::newRow("normal about a million") << 1 << QString("-1234567.5");
    // Estimates on either side of a billion: the later ones may need a digit more.
    QTest::newRow("normal about a billion") << 1 << QString("1000000000");
  }
  void everyDetailShowsWhole() {
    QFETCH(int, law);
    QFETCH(QString, mean);
    chooseLaw(law);
    if (!mean.isEmpty()) edit("eM")->setText(mean);
    window->show();
    run();
    QCOMPARE(filledRows(), 25);
    const QStringList cut = statorium::test::cellsNotShownWhole(details());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
  }

  // Each result label hints its verdict's statistic, Student's t of the eight averaged
  // estimates, with its two-sided p-value on 7 degrees of freedom; the label shows the normal
  // score of that p-value, so the score's own normal p-value is the hint's (both within the
  // rounding of the printed decimals).
  void eachResultLabelHintsItsStatisticAndPValue() {
    QCOMPARE(hint("result1"), QString());
    chooseLaw(1);
    edit("eCheckCount")->setText("8");
    run();
    const QRegularExpression form(R"(^t = (-?\d+\.\d{3}), p = (\d\.\d{4})$)");
    const QRegularExpression score(R"( (-?\d+\.\d{3})$)");
    for (const char* name : {"result1", "result2"}) {
      const QRegularExpressionMatch m = form.match(hint(name));
      QVERIFY2(m.hasMatch(), qPrintable(hint(name)));
      const double t = m.captured(1).toDouble(), p = m.captured(2).toDouble();
      QVERIFY2(std::fabs(p - double(statorium::studentTwoSided(t, 7))) < 0.0006,
               qPrintable(hint(name)));
      const QRegularExpressionMatch z = score.match(label(name));
      QVERIFY2(z.hasMatch(), qPrintable(label(name)));
      const double u = z.captured(1).toDouble();
      QVERIFY2(std::fabs(p - std::erfc(std::fabs(u) / std::sqrt(2.0))) < 0.0006,
               qPrintable(label(name)));
      QCOMPARE(u < 0, t < 0);
      QCOMPARE(label(name).contains("accepted"), p >= 0.05);
    }
    // So does each check's verdict cell in the details grid, with the exact test's own
    // statistic: sigma's chi-square, m's Student's t. The number the cell shows is the normal
    // score of that test's p-value, so erfc(|score| / sqrt 2) gives the p-value back. The
    // estimates have no hint.
    QAbstractItemModel* grid = details()->model();
    const QRegularExpression exact(R"(^(X\^2|t) = (-?\d+\.\d{3}), p (=|<) (\d\.\d{4})$)");
    for (int r = 0; r < 8; ++r) {
      for (int c : {1, 3}) {
        const QString cellHint = grid->data(grid->index(r, c), Qt::ToolTipRole).toString();
        const QRegularExpressionMatch m = exact.match(cellHint);
        QVERIFY2(m.hasMatch(), qPrintable(cellHint));
        QCOMPARE(m.captured(1), QString(c == 1 ? "X^2" : "t"));
        const QString cell = details()->cellText(r, c);
        const double score = cell.section(' ', -1).toDouble();
        QVERIFY2(std::fabs(m.captured(4).toDouble() -
                           std::erfc(std::fabs(score) / std::sqrt(2.0))) < 0.0006 ||
                     m.captured(3) == "<",
                 qPrintable(cell + " / " + cellHint));
        QCOMPARE(cell.startsWith("accepted"), std::fabs(score) <= 1.96);
      }
      QVERIFY(!grid->data(grid->index(r, 0), Qt::ToolTipRole).isValid());
    }
    // The hint over a cell goes with it: a shorter run leaves none behind.
    edit("eCheckCount")->setText("2");
    run();
    QCOMPARE(grid->rowCount(), 3);  // two checks and the empty row
    QVERIFY(!grid->data(grid->index(2, 1), Qt::ToolTipRole).isValid());
  }

  void anExponentialRunKeepsTheNormalRunsSecondLine() {
    chooseLaw(1);
    edit("eCheckCount")->setText("5");
    run();
    QCOMPARE(filledRows(), 5);
    QVERIFY(!details()->cellText(0, 3).isEmpty());
    const QString second = label("result2");
    QVERIFY(!second.isEmpty());
    chooseLaw(0);
    run();
    QVERIFY(details()->cellText(0, 3).isEmpty());
    QCOMPARE(label("result2"), second);
  }

  void aBlankAfterTheChecksCountRunsOneCheckAndStops() {
    edit("eCheckCount")->setText("25 ");
    edit("eCount")->setText(" 50 ");
    run(false);
    QCOMPARE(filledRows(), 1);
    QCOMPARE(prompter->errors,
             QStringList{"The experiment needs at least two checks to test the average "
                         "parameters; 1 was done."});
    QCOMPARE(label("result1"), QString());
    QVERIFY(prompter->dialogsShown.isEmpty());
  }

  void aBadParameterStopsAtTheFirstCheck() {
    edit("eL")->setText("abc");
    run(false);
    QCOMPARE(prompter->errors,
             QStringList{QString::fromUtf8(
                 "Floating point division by zero: λ \"abc\" is not a number, so every "
                 "parameter counts as 0; enter a positive number for λ.")});
    QCOMPARE(filledRows(), 0);
    // The window stays usable.
    edit("eL")->setText(QString::fromStdString(statorium::formatGeneral(0.5L)));
    edit("eCheckCount")->setText("3");
    run();
    QCOMPARE(filledRows(), 3);
  }

  void cancellingKeepsTheRowsAndChangesNothingElse() {
    edit("eCheckCount")->setText("10");
    prompter->cancelProgressAt = 4;
    run(false);
    QCOMPARE(prompter->progressShown, QStringList{"Running checks...|20"});
    QCOMPARE(filledRows(), 4);
    QCOMPARE(label("result1"), QString());
    QVERIFY(prompter->dialogsShown.isEmpty());
    QVERIFY(prompter->errors.isEmpty());
  }
};

QTEST_MAIN(TestParamsCheck)
#include "tst_paramscheck.moc"
