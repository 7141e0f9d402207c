// The series creation window, alone and from the main window's "Create series".

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextBlock>
#include <QToolTip>
#include <QtTest>
#include <cmath>
#include <filesystem>

#include "app/mainwindow.h"
#include "app/windows.h"
#include "core/base/memorylimits.h"
#include "core/base/numtext.h"
#include "dialogs/seriescreation.h"
#include "tests/support/appfixture.h"
#include "tests/support/tempdir.h"
#include "widgets/radiogroup.h"

using statorium::test::TempDir;

class TestSeriesCreation : public QObject, public TAppFixture<> {
  Q_OBJECT

 private:
  TfrmSeriesCreation* window() { return windows->frmSeriesCreation; }
  QString data() { return QString::fromStdString(dir->file("data")); }

  // "Create series" from the main menu, with the window's controls set by `prepare`.
  QStringList createFromMenu(const std::function<void(TfrmSeriesCreation*)>& prepare) {
    QStringList memo;
    prompter->dialogScripts.push_back([&](QDialog* d) {
      auto* w = qobject_cast<TfrmSeriesCreation*>(d);
      w->setDataFolder(data());
      prepare(w);
      w->findChild<QPushButton*>("Button1")->click();
      memo = w->findChild<QPlainTextEdit*>("textResult")->toPlainText().split('\n');
      return d->result();
    });
    windows->frmMain->findChild<QAction*>("Createseries1")->trigger();
    return memo;
  }

 private slots:
  void init() { startApplication(); }

  void cleanup() { endApplication(); }

  void startTextsAndPanels() {
    QCOMPARE(window()->windowTitle(), QString("Series creation..."));
    QCOMPARE(window()->findChild<QLineEdit*>("eCount")->text(), QString("100"));
    QCOMPARE(window()->findChild<QLineEdit*>("eS")->text(), QString("100.3"));
    QCOMPARE(window()->findChild<QLineEdit*>("eB")->text(), QString("4.2"));
    window()->show();
    auto* type = window()->findChild<TRadioGroup*>("rgType");
    QCOMPARE(type->itemIndex(), 0);
    for (int i : {1, 2, 0}) {
      type->clickItem(i);
      QCOMPARE(window()->findChild<QWidget*>("pE")->isVisible(), i == 0);
      QCOMPARE(window()->findChild<QWidget*>("pN")->isVisible(), i == 1);
      QCOMPARE(window()->findChild<QWidget*>("pW")->isVisible(), i == 2);
    }
    window()->hide();
  }

  // "Law type" is said once, by the bold text over the group; the window has one size, which
  // holds every law's panel.
  void oneLawTypeCaptionAndAFixedSize() {
    QStringList captions;
    for (const QLabel* l : window()->findChildren<QLabel*>()) captions << l->text();
    for (const QGroupBox* g : window()->findChildren<QGroupBox*>()) captions << g->title();
    QCOMPARE(captions.count("Law type"), 1);
    window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    const QSize size = window()->size();
    QCOMPARE(window()->minimumSize(), size);
    QCOMPARE(window()->maximumSize(), size);
    auto* type = window()->findChild<TRadioGroup*>("rgType");
    for (int law : {1, 2, 0}) {
      type->clickItem(law);
      QCOMPARE(window()->size(), size);
      window()->layout()->activate();  // as before the window is painted
      const QSize needed = window()->layout()->totalMinimumSize();
      QVERIFY2(needed.width() <= size.width() && needed.height() <= size.height(),
               qPrintable(QString("needs %1 x %2 of %3 x %4")
                              .arg(needed.width())
                              .arg(needed.height())
                              .arg(size.width())
                              .arg(size.height())));
      for (const char* edit : {"eCount", "eL", "eS", "eM", "eA", "eB"}) {
        auto* e = window()->findChild<QLineEdit*>(edit);
        if (!e->isVisible()) continue;
        const QRect r(e->mapTo(window(), QPoint()), e->size());
        QVERIFY2(window()->rect().contains(r), edit);
      }
    }
    window()->hide();
  }

  // A size whose series cannot fit into the available memory is refused before anything is
  // generated: the memory message, no file, the window open with the typed texts, nothing loaded.
  void aSizeThatCannotFitIsRefusedBeforeItStarts() {
    statorium::setAvailableMemoryForTesting(1024.0L * 1024 * 1024);
    const QStringList memo = createFromMenu(
        [](TfrmSeriesCreation* w) { w->findChild<QLineEdit*>("eCount")->setText("100000000"); });
    statorium::setAvailableMemoryForTesting(std::nullopt);
    QCOMPARE(prompter->errors,
             QStringList{QString::fromStdString(statorium::notEnoughMemoryText("action"))});
    QCOMPARE(memo, QStringList{QString()});
    QVERIFY(!QFileInfo::exists(data()));
    QCOMPARE(window()->findChild<QLineEdit*>("eCount")->text(), QString("100000000"));
    QVERIFY(windows->frmMain->sample().data().empty());
  }

  // The Weibull law's "a = a0: " line compares with a^(1/b): its hint says so with the value.
  void theWeibullScaleCheckHintsTheValueItComparesWith() {
    const QStringList memo = createFromMenu([](TfrmSeriesCreation* w) {
      w->findChild<TRadioGroup*>("rgType")->clickItem(2);
      w->findChild<QLineEdit*>("eA")->setText("10.5");
      w->findChild<QLineEdit*>("eB")->setText("4.2");
    });
    QCOMPARE(memo.size(), 4);
    QVERIFY(memo[2].startsWith("a = a0: "));
    const QString a0 = QString::fromStdString(statorium::formatFixed(std::pow(10.5L, 1 / 4.2L), 3));
    QCOMPARE(a0, QString("1.750"));
    QVERIFY2(window()->lineHint(2).startsWith("a0 = a^(1/b) = " + a0 + ": "),
             qPrintable(window()->lineHint(2)));
    // Each check line's hint ends in its statistic, the number its line shows, and p-value.
    for (int line : {2, 3}) {
      const QString hint = window()->lineHint(line);
      const QString t = memo[line].section(' ', -1);
      QVERIFY2(hint.section('\n', -1).startsWith("t = " + t + ", p = "), qPrintable(hint));
    }
    for (int line : {0, 1}) QCOMPARE(window()->lineHint(line), QString());

    // The hint shows over that line, and over no other.
    window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    auto* text = window()->findChild<QPlainTextEdit*>("textResult");
    auto hintOver = [&](int line) {
      QTextCursor c(text->document()->findBlockByNumber(line));
      const QPoint at = text->cursorRect(c).center();
      QHelpEvent help(QEvent::ToolTip, at, text->viewport()->mapToGlobal(at));
      QApplication::sendEvent(text->viewport(), &help);
      return QToolTip::text();
    };
    QCOMPARE(hintOver(0), QString());
    QCOMPARE(hintOver(2), window()->lineHint(2));
    window()->hide();

    // Other laws' check lines hint only their statistic and p-value; estimates have none. The
    // exponential law's rate is checked by its exact chi-square statistic.
    createFromMenu(
        [](TfrmSeriesCreation* w) { w->findChild<TRadioGroup*>("rgType")->clickItem(0); });
    QCOMPARE(window()->lineHint(0), QString());
    QVERIFY2(window()->lineHint(1).startsWith("X^2 = "), qPrintable(window()->lineHint(1)));
  }

  void startTextsFollowTheLocale() {
    statorium::DecimalSeparatorScope comma(',');
    TApplicationWindows other(*prompter);
    QCOMPARE(other.frmSeriesCreation->findChild<QLineEdit*>("eL")->text(), QString("0,3"));
  }

  void createsEvaluatesAndLoadsEachNewSeries() {
    const QStringList memo = createFromMenu([](TfrmSeriesCreation*) {});
    const QString first = data() + "/100/EXP1";
    QCOMPARE(window()->fileName(), first);
    QCOMPARE(memo.size(), 2);
    QVERIFY(memo[0].startsWith("L = "));
    QVERIFY(memo[1].startsWith("L = L0: "));
    QCOMPARE(windows->frmMain->windowTitle(), "Statorium: " + first);
    QCOMPARE(windows->frmMain->fileData().count(), 100);
    const std::vector<long double> firstValues = windows->frmMain->fileData().data();

    // Another seed, as the clock gives each creation its own.
    window()->setRandomSeed(20261214);
    createFromMenu([](TfrmSeriesCreation*) {});
    QCOMPARE(window()->fileName(), data() + "/100/EXP2");
    QVERIFY(std::filesystem::exists(first.toStdString()));
    QVERIFY(windows->frmMain->fileData().data() != firstValues);
  }

  void normalAndWeibullLines_data() {
    QTest::addColumn<int>("law");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("prefixes");
    QTest::newRow("normal") << 1 << "/250/NORM1"
                            << QStringList{"S = ", "m = ", "S = S0: ", "m = m0: "};
    QTest::newRow("Weibull") << 2 << "/250/WEIB1"
                             << QStringList{"a = ", "b = ", "a = a0: ", "b = b0: "};
  }

  void normalAndWeibullLines() {
    QFETCH(int, law);
    QFETCH(QString, file);
    QFETCH(QStringList, prefixes);
    const QStringList memo = createFromMenu([&](TfrmSeriesCreation* w) {
      w->findChild<TRadioGroup*>("rgType")->clickItem(law);
      w->findChild<QLineEdit*>("eCount")->setText("250");
    });
    QCOMPARE(window()->fileName(), data() + file);
    QCOMPARE(memo.size(), prefixes.size());
    for (int i = 0; i < memo.size(); ++i)
      QVERIFY2(memo[i].startsWith(prefixes[i]), qPrintable(memo[i]));
    QCOMPARE(windows->frmMain->fileData().count(), 250);
  }

  // A creation that fails or is cancelled keeps the window open and loads nothing: the main
  // window keeps the file it had open, not the series created before.
  void aFailedOrCancelledCreationLoadsNothing_data() {
    QTest::addColumn<QString>("lambda");
    QTest::addColumn<QString>("size");
    QTest::addColumn<int>("cancelAt");  // -1: no cancel
    QTest::addColumn<QStringList>("errors");
    QTest::newRow("lambda not a number")
        << "abc"
        << "100" << -1
        << QStringList{QString::fromUtf8(
               "Floating point division by zero: λ \"abc\" is not a number, so every parameter "
               "counts as 0; enter a positive number for λ.")};
    QTest::newRow("cancelled at the start") << "0.3"
                                            << "200000" << 0 << QStringList();
    QTest::newRow("cancelled while the file is written") << "0.3"
                                                         << "200000" << 50 << QStringList();
  }

  void aFailedOrCancelledCreationLoadsNothing() {
    QFETCH(QString, lambda);
    QFETCH(QString, size);
    QFETCH(int, cancelAt);
    QFETCH(QStringList, errors);
    const QStringList before = createFromMenu([](TfrmSeriesCreation*) {});
    const QString first = window()->fileName();
    const std::string other = dir->write("other.txt", "1\n2\n3\n4\n5\n");
    prompter->openFileAnswers.push_back(QString::fromStdString(other));
    windows->frmMain->findChild<QAction*>("Open1")->trigger();
    QCOMPARE(windows->frmMain->fileData().count(), 5);
    if (cancelAt >= 0) prompter->cancelProgressAt = cancelAt;

    bool openAfterTheClick = false;
    QStringList memo;
    int result = -1;
    prompter->dialogScripts.push_back([&](QDialog* d) {
      auto* w = qobject_cast<TfrmSeriesCreation*>(d);
      w->setDataFolder(data());
      w->findChild<QLineEdit*>("eL")->setText(lambda);
      w->findChild<QLineEdit*>("eCount")->setText(size);
      w->findChild<QPushButton*>("Button1")->click();
      openAfterTheClick = d->isVisible();
      memo = w->findChild<QPlainTextEdit*>("textResult")->toPlainText().split('\n');
      d->close();  // the user gives up
      result = d->result();
      return result;
    });
    windows->frmMain->findChild<QAction*>("Createseries1")->trigger();

    QVERIFY(openAfterTheClick);
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(prompter->errors, errors);
    if (cancelAt >= 0) {
      QVERIFY(!prompter->progressValues.isEmpty());
      QVERIFY(prompter->progressValues.last() >= cancelAt);
      QCOMPARE(memo, before);  // a cancel leaves the window as it was
    }
    QCOMPARE(window()->fileName(), first);
    QCOMPARE(windows->frmMain->windowTitle(), "Statorium: " + QString::fromStdString(other));
    QCOMPARE(windows->frmMain->fileData().count(), 5);
    // Neither the series nor a part of it was written.
    QDirIterator files(data(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList written;
    while (files.hasNext()) written << files.next();
    QCOMPARE(written, QStringList{first});
    // Nor a folder for it: the size's folder goes again when nothing was written into it.
    QCOMPARE(QDir(data()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"100"});

    // With the fault put right the same window creates and loads the series.
    prompter->cancelProgressAt.reset();
    prompter->errors.clear();
    createFromMenu([&](TfrmSeriesCreation* w) {
      w->findChild<QLineEdit*>("eL")->setText("0.3");
      w->findChild<QLineEdit*>("eCount")->setText(size);
    });
    QCOMPARE(windows->frmMain->fileData().count(), size.toInt());
    QCOMPARE(windows->frmMain->windowTitle(), "Statorium: " + window()->fileName());
  }

  // The folder is named by the size as typed, blanks and all, unless the text is a whole
  // number too large to be the count: then by the count actually used.
  void theSizeTextNamesTheFolder_data() {
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("count");
    QTest::newRow("blanks kept") << " 20 "
                                 << "/ 20 /EXP1" << 20;
    QTest::newRow("too large for a count") << "99999999999"
                                           << "/1/EXP1" << 1;
  }

  void theSizeTextNamesTheFolder() {
    QFETCH(QString, size);
    QFETCH(QString, file);
    QFETCH(int, count);
    createFromMenu(
        [&](TfrmSeriesCreation* w) { w->findChild<QLineEdit*>("eCount")->setText(size); });
    QCOMPARE(window()->fileName(), data() + file);
    QCOMPARE(windows->frmMain->fileData().count(), count);
  }

  // Series stay beside a program run where it was built; an installed program (its desktop
  // entry beside its bin folder) keeps them in the user's data location, in the same
  // sub-folders. A read-only program folder is decided alike (see the core's test: permissions
  // do not hold for the root user these tests may run as).
  void seriesGoWhereTheProgramMayKeepThem_data() {
    QTest::addColumn<bool>("installed");
    QTest::newRow("build tree") << false;
    QTest::newRow("installed") << true;
  }

  void seriesGoWhereTheProgramMayKeepThem() {
    QFETCH(bool, installed);
    QStandardPaths::setTestModeEnabled(true);
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir(userData + "/data").removeRecursively();
    const QString program = QString::fromStdString(dir->file("prefix/bin"));
    QDir().mkpath(program);
    QDir().mkpath(QString::fromStdString(dir->file("prefix/share/applications")));
    if (installed) dir->write("prefix/share/applications/statorium.desktop", "[Desktop Entry]\n");
    window()->setProgramFolder(program);
    const QString expected = (installed ? userData : program) + "/data";
    QCOMPARE(window()->dataFolder(), expected);
    window()->findChild<QPushButton*>("Button1")->click();
    QVERIFY2(prompter->errors.isEmpty(), qPrintable(prompter->errors.join("; ")));
    QCOMPARE(window()->fileName(), expected + "/100/EXP1");
    QVERIFY(QFileInfo::exists(expected + "/100/EXP1"));
    QCOMPARE(QFileInfo::exists(program + "/data"), !installed);
    QDir(userData + "/data").removeRecursively();
    QStandardPaths::setTestModeEnabled(false);
  }
};

QTEST_MAIN(TestSeriesCreation)
#include "tst_seriescreation.moc"
