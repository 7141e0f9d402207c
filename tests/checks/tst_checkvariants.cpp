// The two-series check window: the list, the check marks, the option and both memos.

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <initializer_list>
#include <optional>
#include <string>

#include "checks/checkvariants.h"
#include "core/model/statsobject.h"
#include "core/stats/twoseries.h"
#include "tests/checks/checkwindowfixture.h"
#include "tests/core/packagewriters.h"
#include "tests/support/tempdir.h"

using statorium::test::TempDir;

class TestCheckVariants : public QObject, public TCheckWindowFixture<TfrmCheckVariants> {
  Q_OBJECT

 private slots:
  void init() { startWindow(); }

  void cleanup() { endWindow(); }

  void startsAndClearsWithTheNeedForTwoSeries() {
    const QString need = "You need to have two series selected.";
    QCOMPARE(memo("textResults"), need);
    QCOMPARE(memo("normalResults"), need);
    select({file("a.txt", "1\n2\n3\n4\n5\n"), file("b.txt", "2\n4\n6\n8\n10\n")});
    QCOMPARE(list()->count(), 2);
    QCOMPARE(list()->item(0)->checkState(), Qt::Unchecked);
    check(0);
    check(1);
    QVERIFY(memo("textResults").startsWith("u = -1.576"));
    window->findChild<QPushButton*>("ClearList")->click();
    QCOMPARE(list()->count(), 0);
    QCOMPARE(memo("textResults"), need);
  }

  // The effect sizes under the verdicts, the same lines the batch program prints (R's
  // t.test(x, y)$conf.int -6.8877 0.8877, var.test 0.25 in [0.0260; 2.4011]); paired series of
  // two pairs have no Hedges' g, and the memo says why in its place, without an error box.
  void effectSizesFollowEachRun() {
    QCOMPARE(memo("effectResults"), QString());
    select({file("a.txt", "1\n2\n3\n4\n5\n"), file("b.txt", "2\n4\n6\n8\n10\n"),
            file("c.txt", "1\n2\n"), file("d.txt", "0.5\n2.25\n")});
    check(0);
    check(1);
    QCOMPARE(memo("effectResults"), QString("Difference of means = -3.000 in [-6.888;0.888]\n"
                                            "Hedges' g = -1.083 in [-2.299;0.132]\n"
                                            "Ratio of variances = 0.250 in [0.026;2.401]"));
    list()->item(0)->setCheckState(Qt::Unchecked);
    QCOMPARE(memo("effectResults"), QString());
    list()->item(1)->setCheckState(Qt::Unchecked);
    window->findChild<QCheckBox*>("isLock")->click();
    check(2);
    check(3);
    QVERIFY(memo("effectResults")
                .startsWith("Difference of means = 0.125 in [-4.640;4.890]\nHedges' g needs three "
                            "pairs at least"));
    QVERIFY(prompter->errors.isEmpty());
  }

  void onlyTheFirstTwoCheckedEntriesCountAndTheOptionReruns() {
    select({file("a.txt", "1\n2\n3\n4\n5\n"), file("skip.txt", "9\n9\n"),
            file("b.txt", "2\n4\n6\n8\n10\n"), file("c.txt", "100\n")});
    for (int row : {0, 2, 3}) check(row);
    QVERIFY(memo("normalResults").contains("t = -1.897"));
    window->findChild<QCheckBox*>("isLock")->click();
    QVERIFY(memo("normalResults").contains("t = -4.243"));
    QVERIFY(prompter->errors.isEmpty());
  }

  void aCancelledRerunOfTheOptionPutsItBack_data() {
    QTest::addColumn<bool>("dependent");  // the option before the click
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("set") << false << "t = -1.897"
                         << "t = -4.243";
    QTest::newRow("taken off") << true << "t = -4.243"
                               << "t = -1.897";
  }
  void aCancelledRerunOfTheOptionPutsItBack() {
    QFETCH(bool, dependent);
    QFETCH(QString, before);
    QFETCH(QString, after);
    auto* isLock = window->findChild<QCheckBox*>("isLock");
    if (dependent) isLock->click();
    select({file("a.txt", "1\n2\n3\n4\n5\n"), file("b.txt", "2\n4\n6\n8\n10\n")});
    check(0);
    check(1);
    const QString normal = memo("normalResults"), u = memo("textResults");
    QVERIFY(normal.contains(before));
    prompter->cancelProgressAt = 0;
    isLock->click();
    QCOMPARE(prompter->progressShown.size(), 3);  // the two ticks and the cancelled click
    QCOMPARE(isLock->isChecked(), dependent);
    QCOMPARE(memo("normalResults"), normal);
    QCOMPARE(memo("textResults"), u);
    prompter->cancelProgressAt.reset();
    isLock->click();
    QCOMPARE(isLock->isChecked(), !dependent);
    QVERIFY(memo("normalResults").contains(after));
    QVERIFY(prompter->errors.isEmpty());
  }

  // Each memo's hint holds the statistic and exact p-value of its verdicts (R's t.test and
  // var.test on the same series); the option's rerun renews it, no check leaves no stale one.
  void eachMemosHintGivesItsStatisticsAndPValues() {
    QCOMPARE(hint("textResults"), QString());
    select({file("a.txt", "1\n2\n3\n4\n5\n"), file("b.txt", "2\n4\n6\n8\n10\n")});
    check(0);
    check(1);
    QCOMPARE(hint("textResults"), QString("u = -1.576, p = 0.1150"));
    QCOMPARE(hint("normalResults"), QString("f = 4.000, p = 0.2080\nt = -1.897, p = 0.1075"));
    window->findChild<QCheckBox*>("isLock")->click();
    QCOMPARE(hint("normalResults"), QString("f = 4.000, p = 0.2080\nt = -4.243, p = 0.0132"));
    // The statistic of each hint is the one its memo shows.
    QVERIFY(memo("textResults").startsWith(hint("textResults").section(',', 0, 0)));
    list()->item(1)->setCheckState(Qt::Unchecked);
    QCOMPARE(hint("textResults"), QString());
    QCOMPARE(hint("normalResults"), QString());
    QVERIFY(prompter->errors.isEmpty());
  }

  void aStatobjectGivesItsFirstPropertyWhateverTheCase() {
    statorium::TStatsObject obj;
    obj.addValues(statorium::TValues({1, 2, 3, 4, 5}));
    obj.addValues(statorium::TValues({7}));
    obj.writeObject(dir->file("o.STA"));
    select({QString::fromStdString(dir->file("o.STA")), file("a.txt", "1\n2\n3\n4\n5\n")});
    check(0);
    check(1);
    QVERIFY(memo("textResults").startsWith("u = 0.000"));
  }

  // A workbook of several sheets in the list is asked for its sheet once: the reruns take the
  // answer again, a cancel of the question takes the check mark back, and "Clear list" forgets.
  void aWorkbookIsAskedForItsSheetOnceUntilTheListIsCleared() {
    const std::string book = dir->file("two.xlsx");
    const auto rows = [](std::initializer_list<int> values) {
      std::string text;
      for (int v : values) text += "<row><c><v>" + std::to_string(v) + "</v></c></row>";
      return text;
    };
    statorium::test::writeZip(
        book, statorium::test::workbookParts({rows({2, 4, 6, 8, 10}), rows({1, 2, 3, 4, 5})}));
    const QStringList files = {QString::fromStdString(book), file("b.txt", "2\n4\n6\n8\n10\n")};
    const QString question = "Select sheet|two.xlsx|Sheet1;Sheet2";
    select(files);
    prompter->choiceAnswers = {std::nullopt, 1};
    check(0);
    QCOMPARE(list()->item(0)->checkState(), Qt::Unchecked);
    check(0);
    check(1);
    QVERIFY(memo("textResults").startsWith("u = -1.576"));
    window->findChild<QCheckBox*>("isLock")->click();
    QCOMPARE(prompter->choicesAsked, QStringList(2, question));
    window->findChild<QPushButton*>("ClearList")->click();
    select(files);
    prompter->choiceAnswers = {0};
    check(0);
    check(1);
    QVERIFY(memo("textResults").startsWith("u = 0.000"));
    // Sheet1 is b.txt again, still paired: every difference is 0, and the paired t-criterion has
    // nothing to measure.
    QCOMPARE(prompter->errors, QStringList{statorium::kEqualDifferences});
    prompter->errors.clear();
    QCOMPARE(prompter->choicesAsked, QStringList(3, question));
    QVERIFY(prompter->errors.isEmpty());
  }

  // A series without spread is left out by name: no criterion can compare it.
  void aSeriesOfEqualValuesIsLeftOutByName() {
    const QString equal = file("e.txt", "4\n4\n4\n");
    select({file("a.txt", "1\n2\n3\n"), equal});
    check(0);
    check(1);
    QVERIFY(prompter->errors.isEmpty());
    QCOMPARE(memo("textResults"), QString("You need to have two series selected."));
    QCOMPARE(prompter->messages.last(), "Left out \"" + equal + "\": The values of the series \"" +
                                            equal +
                                            "\" are all equal: it has no spread to compare.");
  }

  void aDegenerateSeriesShowsOneErrorAfterTheUCriterionLines() {
    // Values whose spread underflows to 0 reach the F-criterion's division.
    select({file("a.txt", "1\n2\n3\n"), file("e.txt", "1e-4000\n2e-4000\n3e-4000\n")});
    check(0);
    check(1);
    QCOMPARE(prompter->errors, QStringList{"Floating point division by zero"});
    QCOMPARE(memo("textResults").split('\n').size(), 4);
    QCOMPARE(memo("normalResults"), QString());
    // The window stays usable.
    list()->item(1)->setCheckState(Qt::Unchecked);
    QCOMPARE(memo("textResults"), QString("You need to have two series selected."));
  }
};

QTEST_MAIN(TestCheckVariants)
#include "tst_checkvariants.moc"
