// The many-series check window: the list, check marks, the three memos and failing files.

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "checks/checkmanyvariants.h"
#include "tests/checks/checkwindowfixture.h"
#include "tests/support/tempdir.h"

using statorium::test::TempDir;

// Each test gets a fresh window from init() and ends it in cleanup(), and drives it through the
// fixture's select, check, memo and hint helpers and its recording prompter.
class TestCheckManyVariants : public QObject, public TCheckWindowFixture<TfrmCheckManyVariants> {
  Q_OBJECT

 private:
  // Leaves out effectResults, which stays empty while the other three show the "need two series"
  // text.
  void expectAllMemos(const QString& text) {
    QCOMPARE(memo("normalResults"), text);
    QCOMPARE(memo("univariateAnalysisResults"), text);
    QCOMPARE(memo("textResults"), text);
  }

 private slots:
  void init() { startWindow(); }

  void cleanup() { endWindow(); }

  // skip.txt is listed but never checked, so only the checked a, b and c count.
  void everyCheckedEntryCountsInListOrder() {
    const QString need = "You need to have two series selected at least.";
    expectAllMemos(need);
    select({file("a.txt", "1\n2\n3\n"), file("skip.txt", "100\n200\n"), file("b.txt", "2\n4\n6\n"),
            file("c.txt", "5\n6\n7\n")});
    QCOMPARE(list()->count(), 4);
    QCOMPARE(list()->item(0)->checkState(), Qt::Unchecked);
    // One checked series is still too few, so the memos keep the "need" text.
    check(0);
    expectAllMemos(need);
    check(2);
    QVERIFY(memo("normalResults").endsWith("D2"));
    // With a, b and c checked, all three criteria run on three series.
    check(3);
    QVERIFY(memo("normalResults").startsWith("X^2 = 1.134\n"));
    QVERIFY(memo("univariateAnalysisResults").startsWith("F = 6.000\n"));
    QVERIFY(memo("textResults").startsWith("H = 5.085\n"));
    QVERIFY(memo("textResults").endsWith("Accepted. Series are similar."));
    // Clearing the list brings the memos back to the starting "need" text.
    window->findChild<QPushButton*>("ClearList")->click();
    QCOMPARE(list()->count(), 0);
    expectAllMemos(need);
    QVERIFY(prompter->errors.isEmpty());
  }

  // Eta^2 and omega^2 below the criteria: SSb = 24, SSw = 4 (R's aov) give 24 / 28 and
  // (24 - 1 * 1) / (28 + 1). Too few series, no sizes.
  void effectSizesBelowTheCriteria() {
    // The effect memo is empty from the start, not set to the "need" text.
    QCOMPARE(memo("effectResults"), QString());
    select({file("a.txt", "1\n2\n3\n"), file("b.txt", "2\n4\n6\n"), file("c.txt", "5\n6\n7\n")});
    check(0);
    QCOMPARE(memo("effectResults"), QString());
    // Only the third checked series makes the effect sizes appear.
    check(2);
    QCOMPARE(memo("effectResults"), QString("Eta^2 = 0.857\nOmega^2 = 0.793"));
  }

  // Each memo's hint: its statistic and exact p-value (R's bartlett.test; F(2, 6) exceeds 6
  // with probability 1/27; chi-square of 2 exceeds H = 300/59, corrected for its two pairs of
  // ties, with e^-(150/59)). No check, no hint.
  void eachMemosHintGivesItsStatisticAndPValue() {
    select({file("a.txt", "1\n2\n3\n"), file("b.txt", "2\n4\n6\n"), file("c.txt", "5\n6\n7\n")});
    // All three entries are checked, so each memo holds a three-series result.
    for (int row : {0, 1, 2}) check(row);
    const struct {
      const char* memo;
      QString hint;
    } cases[] = {{"normalResults", "X^2 = 1.134, p = 0.5672"},
                 {"univariateAnalysisResults", "F = 6.000, p = 0.0370"},
                 {"textResults", "H = 5.085, p = 0.0787"}};
    for (const auto& c : cases) {
      QCOMPARE(hint(c.memo), c.hint);
      // The hint's statistic, up to its comma, is also the memo's first line.
      QVERIFY(memo(c.memo).startsWith(c.hint.section(',', 0, 0) + "\n"));
    }
    // One checked series is left, so every hint is cleared rather than left stale.
    for (int row : {1, 2}) list()->item(row)->setCheckState(Qt::Unchecked);
    for (const auto& c : cases) QCOMPARE(hint(c.memo), QString());
    QVERIFY(prompter->errors.isEmpty());
  }

  void aFailingFileOrSeriesShowsOneErrorAndEmptyMemos() {
    // missing.txt is only named and never written, so reading it fails.
    select({file("a.txt", "1\n2\n3\n"), file("const.txt", "4\n4\n4\n"),
            QString::fromStdString(dir->file("missing.txt"))});
    check(0);
    check(1);
    // The constant series gives exactly one error, and every memo is emptied.
    QCOMPARE(
        prompter->errors,
        QStringList{QString::fromStdString("The values of the series \"" + dir->file("const.txt") +
                                           "\" are all equal: it has no spread to compare.")});
    expectAllMemos(QString());
    list()->item(1)->setCheckState(Qt::Unchecked);
    // With const.txt unchecked, the missing file is checked, which adds a second error.
    check(2);
    QCOMPARE(prompter->errors.size(), 2);
    QVERIFY(prompter->errors.last().endsWith("missing.txt\". No such file or directory"));
    expectAllMemos(QString());
    // Still usable: unchecking the bad entry runs the check again.
    list()->item(2)->setCheckState(Qt::Unchecked);
    expectAllMemos("You need to have two series selected at least.");
  }
};

QTEST_MAIN(TestCheckManyVariants)
#include "tst_checkmanyvariants.moc"
