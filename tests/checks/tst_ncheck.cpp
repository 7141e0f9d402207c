// The multi-dimensional similarity check window: statobjects only, the two memos, failures.

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "checks/ncheck.h"
#include "core/model/statsobject.h"
#include "tests/checks/checkwindowfixture.h"
#include "tests/core/stafiles.h"
#include "tests/support/tempdir.h"

using statorium::test::TempDir;

class TestNCheck : public QObject, public TCheckWindowFixture<TfrmNCheck> {
  Q_OBJECT

 private:
  void selectAndCheck(const QStringList& files) {
    select(files);
    for (int row = 0; row < list()->count(); ++row) check(row);
  }
  QString object(const char* name, const std::vector<std::vector<long double>>& props) {
    return QString::fromStdString(statorium::test::writeStaFile(*dir, name, props, "o"));
  }

 private slots:
  void init() { startWindow(); }

  void cleanup() { endWindow(); }

  void theSameStatobjectTwiceIsSimilar() {
    const QString path = object("a.sta", {{1, 2, 3, 4, 6, 5}, {2, 1, 4, 3, 5, 7}});
    selectAndCheck({path, path});
    QVERIFY2(prompter->errors.isEmpty(), qPrintable(prompter->errors.join("; ")));
    QVERIFY(memo("textResults").contains("Accepted. DC1 = DC2 = ... = DC2"));
    QVERIFY(memo("textResults").contains("Accepted. E1 = E2 = ... = E2"));
    QVERIFY(memo("normalResults").endsWith("Accepted. E1 = E2"));
  }

  // Each memo's hint lists "V = ..., p = ..." for its verdicts in order; the V's and the
  // p-values are R's on the same two samples: Box's M with Bartlett's factor 1 - (1/6 + 1/8 -
  // 1/14) / 3 under chi-square of one degree of freedom, pchisq(0.92659 M, 1, FALSE) = 0.5447.
  void eachMemosHintListsItsVerdictsStatisticsAndPValues() {
    selectAndCheck({object("a.sta", {{4, 7, 5, 9, 6, 8, 5}}),
                    object("b.sta", {{12, 9, 15, 11, 14, 10, 13, 16, 12}})});
    QVERIFY2(prompter->errors.isEmpty(), qPrintable(prompter->errors.join("; ")));
    QCOMPARE(hint("textResults"), QString("V = 0.396, p = 0.5447\nV = 36.158, p < 0.0001"));
    QCOMPARE(hint("normalResults"), QString("V = 16.610, p < 0.0001"));
    QVERIFY(memo("textResults").startsWith("V = 0.396\n"));
    QVERIFY(memo("textResults").contains("\nV = 36.158\n"));
    QVERIFY(memo("normalResults").startsWith("V = 16.610\n"));
    list()->item(1)->setCheckState(Qt::Unchecked);
    QCOMPARE(hint("textResults"), QString());
    QCOMPARE(hint("normalResults"), QString());
  }

  // A file that is no statobject is left out by name; a statobject file in upper case is one.
  void otherFilesAreSkippedByName() {
    const QString need = "You need to have two series selected at least.";
    QCOMPARE(memo("textResults"), need);
    const std::string text = dir->write("b.txt", "1\n2\n3\n");
    selectAndCheck({object("a.STA", {{1, 2, 3, 4}, {2, 1, 4, 3}}), QString::fromStdString(text)});
    QCOMPARE(memo("textResults"), need);
    QCOMPARE(memo("normalResults"), need);
    QCOMPARE(prompter->messages.size(), 1);  // the rerun with the text file checked
    QCOMPARE(prompter->messages.last(),
             QString::fromStdString("Left out \"" + text + "\": The file \"" + text +
                                    "\" is not a statobject file."));
  }

  // The messages number the statobjects by their entries in the list, whatever was left out.
  void messagesNumberTheStatobjectsByTheirEntries() {
    selectAndCheck({QString::fromStdString(dir->file("missing.sta")),
                    object("a.sta", {{1, 2, 3, 4, 6, 5}, {2, 1, 4, 3, 5, 7}}),
                    object("b.sta", {{1, 2, 3, 4, 5, 6}})});
    QVERIFY(!prompter->errors.isEmpty());
    QCOMPARE(prompter->errors.last(),
             QStringLiteral(
                 "The statobjects have different numbers of properties: #2 has 2, #3 has 1."));
  }

  void aSingularObjectShowsOneErrorAndDifferentDimensionsAreRefused() {
    selectAndCheck({object("a.sta", {{1, 2, 3, 4}, {5, 5, 5, 5}}),
                    object("b.sta", {{1, 2, 3, 5}, {2, 1, 4, 3}})});
    QCOMPARE(prompter->errors.size(), 1);
    window->findChild<QPushButton*>("ClearList")->click();
    selectAndCheck(
        {object("c.sta", {{1, 2, 3, 4, 5}}), object("d.sta", {{1, 2, 3, 4}, {2, 1, 4, 3}})});
    QCOMPARE(prompter->errors.size(), 2);
    QCOMPARE(memo("textResults"), QString());
  }
};

QTEST_MAIN(TestNCheck)
#include "tst_ncheck.moc"
