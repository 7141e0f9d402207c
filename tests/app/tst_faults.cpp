// Every handler that can fail leaves the program usable: a fault is injected into each menu
// action (an unreadable file, a target that cannot be written, a full disk, data the analysis
// cannot take), the action shows exactly one error box, and then an ordinary action of the same
// window works and shows no error.

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>
#include <filesystem>

#include "analysis2d/twod.h"
#include "analysisnd/nd.h"
#include "app/mainwindow.h"
#include "app/windows.h"
#include "charts/chartview.h"
#include "checks/checkmanyvariants.h"
#include "checks/checkvariants.h"
#include "checks/ncheck.h"
#include "checks/paramscheck.h"
#include "dialogs/seriescreation.h"
#include "dialogs/statobjcreation.h"
#include "tests/core/filelimits.h"
#include "tests/support/appfixture.h"
#include "tests/support/fakeprompter.h"
#include "tests/support/hostilefiles.h"
#include "tests/support/windowtexts.h"
#include "widgets/radiogroup.h"
#include "widgets/stringgrid.h"

using statorium::test::HostileFiles;
using statorium::test::TempDir;

// A single data-driven Qt test runs every row of a static table of FaultCase entries, one row per
// case. The fixture starts a fresh application before each row and ends it after. The fake
// prompter takes the place of every file, input and modal dialog the actions ask for, and each
// answer or dialog script must be queued before the action that uses it, in the order the action
// asks. Each row runs in a fixed order: prepare, then the fault with cleared error and message
// logs, then its checks, then the normal action with a cleared error log.
class TestFaults;

namespace {

// One menu action: `fault` runs it so that it fails with `error`; `normal` then runs an
// ordinary action of the same window and checks its result. `prepare` loads what the action
// needs first.
struct FaultCase {
  // Used as the tag of the data row, so it names the case in the test output.
  const char* name;
  // A substring that the one error shown by the fault must contain; it does not have to match the
  // whole message.
  const char* error;
  // May be null. It runs before the error log is cleared, so errors it causes do not count against
  // the fault.
  std::function<void(TestFaults&)> prepare;
  std::function<void(TestFaults&)> fault;
  std::function<void(TestFaults&)> normal;
};

}  // namespace

class TestFaults : public QObject, public TAppFixture<> {
  Q_OBJECT

 public:
  // Created once for the whole test case and shared by every row; the application itself is
  // restarted for each row.
  std::unique_ptr<HostileFiles> files;

  // Paths into the prepared set of hostile and ordinary input files, which are only read.
  QString hostile(const char* name) { return QString::fromStdString(files->path(name)); }
  // Paths inside the fixture's own folder, where the actions write their output.
  QString target(const char* name) { return QString::fromStdString(dir->file(name)); }
  // A path whose folder is a regular file: creating it fails even for the superuser.
  QString underAFile() { return QString::fromStdString(files->path("ok1.txt") + "/out.txt"); }

  // A failed QVERIFY2 returns only from this helper, so callers must check
  // QTest::currentTestFailed themselves.
  void trigger(QObject* window, const char* action) {
    QAction* a = window->findChild<QAction*>(action);
    QVERIFY2(a, action);
    a->trigger();
  }
  // The answer is queued first so that the file prompt opened by Open1 takes it.
  void open(const QString& path) {
    prompter->openFileAnswers.push_back(path);
    trigger(main(), "Open1");
  }
  void insert(const QString& text) {
    prompter->inputAnswers.push_back(text);
    trigger(main(), "Insertvalue1");
  }
  void saveSampleTo(const QString& path) {
    prompter->saveFileAnswers.push_back(path);
    trigger(main(), "Save1");
  }
  void exportSampleGridTo(const QString& path) {
    prompter->saveFileAnswers.push_back(path);
    trigger(main()->samplePopupMenu(), "Export1");
  }
  // The chart export asks for a file and then for a size; the "300x200" answer is what the normal
  // chart case later checks as the image size.
  void exportChartTo(const QString& path) {
    prompter->saveFileAnswers.push_back(path);
    prompter->inputAnswers.push_back("300x200");
    trigger(main()->findChild<QMenu*>("PopupMenu1"), "Export1");
  }
  void click(QWidget* window, const char* button) {
    window->findChild<QPushButton*>(button)->click();
  }
  // Returns the main sample's values as a vector, so callers can use front() and back().
  std::vector<long double> sample() { return main()->sample().data(); }

  // Runs a menu action of the main window whose window is shown modally, doing `inside` while
  // it is shown.
  void inModal(const char* action, std::function<void(QDialog*)> inside) {
    // The script runs when the next modal dialog is shown and then rejects it, so the action
    // returns once `inside` is done.
    prompter->dialogScripts.push_back([inside](QDialog* d) {
      inside(d);
      return int(QDialog::Rejected);
    });
    trigger(main(), action);
  }
  // A check window's list emptied, then `paths` chosen and checked.
  void checkOnly(QDialog* window, const QStringList& paths) {
    // ClearList runs first so that only the paths chosen here are in the list.
    auto* list = window->findChild<QListWidget*>("data");
    click(window, "ClearList");
    prompter->openFilesAnswers.push_back(paths);
    click(window, "Select");
    // Checks only the last paths.size() items, the ones just added; for example, two paths in a
    // list of two give i = 0 and 1.
    for (int i = list->count() - paths.size(); i < list->count(); ++i)
      list->item(i)->setCheckState(Qt::Checked);
  }
  QString memo(QWidget* window, const char* name) {
    return window->findChild<QPlainTextEdit*>(name)->toPlainText();
  }
  // Opens `path` in the two- or multi-dimensional window, accepting the dialogs on the way.
  void openObject(QDialog* window, const QString& path) {
    // The file answer is used by Open1. The two accepting scripts cover the dialogs that opening
    // shows.
    prompter->openFileAnswers.push_back(path);
    for (int i = 0; i < 2; ++i)
      prompter->dialogScripts.push_back([](QDialog*) { return int(QDialog::Accepted); });
    trigger(window, "Open1");
    // Removes any unused accepting scripts so they are not taken by a later, unrelated dialog.
    prompter->dialogScripts.clear();
  }
  // "Ready" in the composition window with the given files as the object's properties.
  void composeFrom(QDialog* d, const QStringList& paths) {
    trigger(d, "Clearall1");  // the window keeps its lists between showings
    trigger(d, "Clearall2");
    prompter->openFilesAnswers.push_back(paths);
    click(d, "btChoose");
    auto* props = d->findChild<TStringGrid*>("props");
    // Every row of the property grid except the last is selected and added to the object in turn.
    for (int r = 0; r < props->model()->rowCount() - 1; ++r) {
      props->selectRow(r);
      trigger(d, "Addtoobject");
    }
    click(d, "btSave");
  }
  // Composes from the menu of `menuOwner` ("main" or a window's name); the `thenAccept`
  // dialogs shown after the composition are accepted.
  void composeInto(const char* menuOwner, const QStringList& paths, int thenAccept = 0) {
    // The dialog's own result after btSave is returned, so the composition window decides whether
    // it was accepted.
    prompter->dialogScripts.push_back([this, paths](QDialog* d) {
      composeFrom(d, paths);
      return d->result();
    });
    // These scripts are queued after the composition script, so they answer the dialogs shown
    // after the composition window closes.
    for (int i = 0; i < thenAccept; ++i)
      prompter->dialogScripts.push_back([](QDialog*) { return int(QDialog::Accepted); });
    // "main" uses the main window's Createobject1. Any other value is taken as the object name of
    // a child dialog whose Composeobject1 is triggered.
    if (QString(menuOwner) == "main")
      trigger(main(), "Createobject1");
    else
      trigger(main()->findChild<QDialog*>(menuOwner), "Composeobject1");
  }

  // Built once on first use and then shared by the data function and by every row.
  static const std::vector<FaultCase>& cases();

 private slots:
  void initTestCase() { files = std::make_unique<HostileFiles>(); }

  // A fresh application for each row, so a fault cannot carry into the next case.
  void init() { startApplication(); }

  void cleanup() { endApplication(); }

  void cleanupTestCase() { files.reset(); }

  // Each row holds only its index into cases(), and the case name serves as the row tag.
  void aFailedActionLeavesTheProgramUsable_data() {
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < cases().size(); ++i)
      QTest::newRow(cases()[i].name) << static_cast<int>(i);
  }

  // After the fault there must be exactly one error containing the expected text, and no
  // non-finite value may be shown in the main window. The normal action must then finish without
  // any error.
  void aFailedActionLeavesTheProgramUsable() {
    QFETCH(int, index);
    const FaultCase& c = cases()[static_cast<size_t>(index)];
    if (c.prepare) c.prepare(*this);
    // Helpers that fail return only from themselves, so the row stops here rather than running on
    // with a broken state.
    if (QTest::currentTestFailed()) return;
    // Clears what prepare logged, so only the fault's own error boxes are counted.
    prompter->errors.clear();
    prompter->messages.clear();
    c.fault(*this);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(prompter->errors.size(), 1);
    QVERIFY2(prompter->errors[0].contains(c.error), qPrintable(prompter->errors[0]));
    const QStringList shown = statorium::test::nonFiniteShown(main());
    QVERIFY2(shown.isEmpty(), qPrintable(shown.join("; ")));

    // Clears the fault's error, so any error left afterwards comes from the normal action.
    prompter->errors.clear();
    c.normal(*this);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(prompter->errors.isEmpty(), qPrintable(prompter->errors.join("; ")));
  }
};

const std::vector<FaultCase>& TestFaults::cases() {
  using T = TestFaults;
  // Opens ok1.txt; the normal cases expect this sample to hold 20 values.
  static const auto loadOrdinary = [](T& t) { t.open(t.hostile("ok1.txt")); };
  static const std::vector<FaultCase> table = {
      // ---- The "Statobject" menu of the main window.
      {"Open: an unreadable file", "No such file or directory", nullptr,
       [](T& t) { t.open(t.hostile("missing.txt")); },
       [](T& t) {
         t.open(t.hostile("ok1.txt"));
         QCOMPARE(t.main()->sample().count(), 20);
       }},
      {"Open: a damaged statobject", "truncated or damaged", nullptr,
       [](T& t) { t.open(t.hostile("damaged.sta")); },
       [](T& t) {
         t.open(t.hostile("ok2.txt"));
         QCOMPARE(t.main()->sample().count(), 20);
       }},
      {"Open: data the analysis cannot take", "Class count error", nullptr,
       [](T& t) { t.open(t.hostile("const.txt")); },
       [](T& t) {
         t.open(t.hostile("ok1.txt"));
         // A successful open runs the analysis again, which fills the law parameters text.
         QVERIFY(!t.main()->analysis().lawParamsText.empty());
       }},
      {"Save as: a target that cannot be created", "Cannot create file", loadOrdinary,
       [](T& t) { t.saveSampleTo(t.underAFile()); },
       [](T& t) {
         t.saveSampleTo(t.target("sample.txt"));
         // The saved file is read back independently and must hold the same 20 values.
         statorium::TValues back;
         back.LoadFromTxtFile(t.dir->file("sample.txt"));
         QCOMPARE(back.count(), 20);
       }},
      {"Save as: a full disk", "I/O error 27", loadOrdinary,
       [](T& t) {
         // The size limit applies only while `full` exists, that is, during this save; the normal
         // run writes without it.
         statorium::test::FileSizeLimit full(100);
         t.saveSampleTo(t.target("sample.txt"));
       },
       [](T& t) {
         t.saveSampleTo(t.target("sample.txt"));
         // 20 values at 26 bytes each make 20 × 26 = 520 bytes.
         QCOMPARE(TempDir::read(t.dir->file("sample.txt")).size(), 20u * 26);
       }},
      {"Create series: a data folder that cannot be created", "I/O error", nullptr,
       [](T& t) {
         // The lambda captures t by reference, which is valid because the script runs inside
         // trigger below.
         t.prompter->dialogScripts.push_back([&t](QDialog* d) {
           auto* w = qobject_cast<TfrmSeriesCreation*>(d);
           w->setDataFolder(t.underAFile());
           t.click(w, "Button1");
           return d->result();
         });
         t.trigger(t.main(), "Createseries1");
       },
       [](T& t) {
         t.prompter->dialogScripts.push_back([&t](QDialog* d) {
           auto* w = qobject_cast<TfrmSeriesCreation*>(d);
           w->setDataFolder(t.target("data"));
           t.click(w, "Button1");
           return d->result();
         });
         t.trigger(t.main(), "Createseries1");
         // A successful series creation names the window after the created file and loads its 100
         // values.
         QCOMPARE(t.main()->windowTitle(), "Statorium: " + t.target("data") + "/100/EXP1");
         QCOMPARE(t.main()->sample().count(), 100);
       }},
      {"Compose object: a target that cannot be created", "Cannot create file", nullptr,
       [](T& t) {
         // Queued before the composition so that the save prompt shown by the composition window
         // takes this unwritable path.
         t.prompter->saveFileAnswers.push_back(t.underAFile());
         t.composeInto("main", {t.hostile("ok1.txt")});
       },
       [](T& t) {
         t.prompter->saveFileAnswers.push_back(t.target("object.sta"));
         t.composeInto("main", {t.hostile("ok1.txt"), t.hostile("ok2.txt")});
         statorium::TStatsObject back;
         back.readStaObject(t.dir->file("object.sta"));
         // Two property files composed into one object give two properties after reading it back.
         QCOMPARE(back.propCount(), 2);
       }},
      {"Two-dimensional analysis: a damaged statobject", "truncated or damaged", nullptr,
       [](T& t) {
         t.inModal("wodimensional1",
                   [&t](QDialog* d) { t.openObject(d, t.hostile("truncated.sta")); });
       },
       [](T& t) {
         QString report;
         t.inModal("wodimensional1", [&](QDialog* d) {
           t.openObject(d, t.hostile("good.sta"));
           report = d->findChild<QTextEdit*>("myout")->toPlainText();
         });
         // A successful analysis writes its report into myout, beginning with "BASIC:".
         QVERIFY(report.startsWith("BASIC:"));
       }},
      {"Two-dimensional analysis: a composed object it cannot analyse", "are all equal", nullptr,
       [](T& t) {
         t.inModal("wodimensional1", [&t](QDialog*) {
           // One dialog that follows the composition is accepted, so the two-dimensional window
           // goes on to analyse the composed object.
           t.composeInto("frm2D", {t.hostile("ok1.txt"), t.hostile("const.txt")}, 1);
         });
       },
       [](T& t) {
         QString report;
         t.inModal("wodimensional1", [&](QDialog* d) {
           t.composeInto("frm2D", {t.hostile("ok1.txt"), t.hostile("ok2.txt")}, 1);
           report = d->findChild<QTextEdit*>("myout")->toPlainText();
         });
         QVERIFY(report.startsWith("BASIC:"));
       }},
      {"Multi-dimensional analysis: a damaged statobject", "truncated or damaged", nullptr,
       [](T& t) {
         t.inModal("Multidimensionalanalysis1",
                   [&t](QDialog* d) { t.openObject(d, t.hostile("junk.sta")); });
       },
       [](T& t) {
         // good.sta is copied into the fixture's folder so that output written next to the opened
         // object, such as objecti.sta, lands there.
         const std::string copy = t.dir->file("object.sta");
         std::filesystem::copy_file(t.files->path("good.sta"), copy);
         t.inModal("Multidimensionalanalysis1",
                   [&](QDialog* d) { t.openObject(d, QString::fromStdString(copy)); });
         // A successful open shows exactly one message, and it begins with "There are ".
         QCOMPARE(t.prompter->messages.size(), 1);
         QVERIFY(t.prompter->messages[0].startsWith("There are "));
         QVERIFY(std::filesystem::exists(t.dir->file("objecti.sta")));
       }},
      {"Multi-dimensional analysis: Evaluate fails", "all equal", nullptr,
       [](T& t) {
         t.inModal("Multidimensionalanalysis1", [&t](QDialog* d) {
           t.openObject(d, t.hostile("constprop.sta"));
           // Cleared after the open so that only the error raised by Evaluate is counted.
           t.prompter->errors.clear();
           t.click(d, "bEval");
         });
       },
       [](T& t) {
         QString cell;
         t.inModal("Multidimensionalanalysis1", [&](QDialog* d) {
           const std::string copy = t.dir->file("object.sta");
           std::filesystem::copy_file(t.files->path("good2.sta"), copy);
           t.openObject(d, QString::fromStdString(copy));
           t.click(d, "bEval");
           // Evaluate must fill cell (1, 2) of gPR for the normal case to pass.
           cell = d->findChild<TStringGrid*>("gPR")->cellText(1, 2);
         });
         QVERIFY(!cell.isEmpty());
       }},
      {"Multi-dimensional analysis: the similarity check fails", "all equal",
       nullptr,
       [](T& t) {
         t.inModal("Multidimensionalanalysis1", [&t](QDialog* d) {
           // This inner script is taken by the similarity check window opened from inside the
           // multi-dimensional window.
           t.prompter->dialogScripts.push_back([&t](QDialog* check) {
             t.checkOnly(check, {t.hostile("good.sta"), t.hostile("constprop.sta")});
             return int(QDialog::Rejected);
           });
           t.trigger(d, "Similaritycheck1");
         });
       },
       [](T& t) {
         QString results;
         t.inModal("Multidimensionalanalysis1", [&](QDialog* d) {
           t.prompter->dialogScripts.push_back([&](QDialog* check) {
             t.checkOnly(check, {t.hostile("good.sta"), t.hostile("good2.sta")});
             results = t.memo(check, "textResults");
             return int(QDialog::Rejected);
           });
           t.trigger(d, "Similaritycheck1");
         });
         QVERIFY(results.startsWith("V = "));
       }},
      {"Settings: the refresh fails", "Floating point overflow",
       [](T& t) { t.open(t.hostile("huge.txt")); },
       [](T& t) {
         // Accepting the settings dialog triggers the refresh of the analysis, which fails on the
         // huge values loaded by prepare.
         t.prompter->dialogScripts.push_back([](QDialog*) { return int(QDialog::Accepted); });
         t.trigger(t.main(), "Settings1");
       },
       [](T& t) {
         t.open(t.hostile("ok1.txt"));
         t.prompter->dialogScripts.push_back([](QDialog*) { return int(QDialog::Accepted); });
         t.trigger(t.main(), "Settings1");
         // After a refresh on ordinary data, criteria1Text is filled.
         QVERIFY(!t.main()->analysis().criteria1Text.empty());
       }},
      // ---- "Similarity check" and "Experiments".
      {"Two series: a series whose spread underflows", "Floating point division by zero", nullptr,
       [](T& t) {
         t.inModal("Similarity1", [&t](QDialog* d) {
           t.checkOnly(d, {t.hostile("ok1.txt"), t.hostile("tiny.txt")});
         });
       },
       [](T& t) {
         QString results;
         t.inModal("Similarity1", [&](QDialog* d) {
           t.checkOnly(d, {t.hostile("ok1.txt"), t.hostile("ok2.txt")});
           results = t.memo(d, "normalResults");
         });
         QVERIFY(results.contains("t = "));
       }},
      {"Many series: an unreadable file", "No such file or directory", nullptr,
       [](T& t) {
         t.inModal("Many1", [&t](QDialog* d) {
           t.checkOnly(d, {t.hostile("ok1.txt"), t.hostile("missing.txt")});
         });
       },
       [](T& t) {
         QString results;
         t.inModal("Many1", [&](QDialog* d) {
           t.checkOnly(d, {t.hostile("ok1.txt"), t.hostile("ok2.txt"), t.hostile("short.txt")});
           results = t.memo(d, "textResults");
         });
         QVERIFY(!results.isEmpty());
       }},
      {"Avg. parameter check: a series of no values", "List index out of bounds", nullptr,
       [](T& t) {
         t.inModal("Avgparameterscheck1", [&t](QDialog* d) {
           // A count of 0 asks the check for a series with no values.
           d->findChild<QLineEdit*>("eCount")->setText("0");
           t.click(d, "Button1");
         });
       },
       [](T& t) {
         t.inModal("Avgparameterscheck1", [&t](QDialog* d) {
           // A fixed seed of 3 makes the random series, and so the outcome, repeatable.
           qobject_cast<TfrmParamsCheck*>(d)->setRandomSeed(3);
           d->findChild<QLineEdit*>("eCount")->setText("60");
           d->findChild<QLineEdit*>("eCheckCount")->setText("4");
           // Rejects the next dialog the check shows; the name of that dialog is then compared
           // below.
           t.prompter->dialogScripts.push_back([](QDialog*) { return int(QDialog::Rejected); });
           t.click(d, "Button1");
         });
         QCOMPARE(t.prompter->dialogsShown.last(), QString("frmPairMatch"));
       }},
      // ---- The pop-up menus of the sample grid and the chart.
      {"Insert value: a value the analysis cannot take", "Floating point overflow", loadOrdinary,
       [](T& t) { t.insert("1e4000"); },
       [](T& t) {
         // Undo first discards the faulty insert, bringing the sample back to 20 values; inserting
         // 12.5 then gives 21.
         t.trigger(t.main(), "Undo1");
         QCOMPARE(t.main()->sample().count(), 20);
         t.insert("12.5");
         QCOMPARE(t.main()->sample().count(), 21);
       }},
      {"Delete value: the last but one", "Invalid floating point operation",
       [](T& t) { t.open(QString::fromStdString(t.dir->write("two.txt", "5\n6\n"))); },
       [](T& t) {
         auto* grid = t.main()->findChild<TStringGrid*>("sgSample");
         // Selects row 0, column 1 of the sample grid as the value to delete.
         grid->setCurrentIndex(grid->model()->index(0, 1));
         t.trigger(t.main(), "Deletevalue1");
       },
       [](T& t) {
         t.open(t.hostile("ok2.txt"));
         QCOMPARE(t.main()->sample().count(), 20);
       }},
      {"Undo: back to data the analysis cannot take", "Class count error",
       [](T& t) {
         t.open(t.hostile("const.txt"));
         // Inserting 100 into the constant data gives 21 values, so Undo goes back to constant
         // data and Redo can return to those 21.
         t.insert("100");
       },
       [](T& t) { t.trigger(t.main(), "Undo1"); },
       [](T& t) {
         t.trigger(t.main(), "Redo1");
         QCOMPARE(t.main()->sample().count(), 21);
       }},
      {"Redo: again to data the analysis cannot take", "Floating point overflow",
       [](T& t) {
         t.open(t.hostile("ok1.txt"));
         t.insert("1e4000");
         // Undo goes back to ordinary data, so the Redo in the fault re-applies the overflowing
         // 1e4000.
         t.trigger(t.main(), "Undo1");
       },
       [](T& t) { t.trigger(t.main(), "Redo1"); },
       [](T& t) {
         // The failed Redo must still leave Undo able to return to the 20 ordinary values.
         t.trigger(t.main(), "Undo1");
         QCOMPARE(t.main()->sample().count(), 20);
       }},
      {"Export of the sample grid: a target that cannot be created", "Cannot create file",
       loadOrdinary, [](T& t) { t.exportSampleGridTo(t.underAFile()); },
       [](T& t) {
         t.exportSampleGridTo(t.target("grid.csv"));
         // Any content longer than 20 bytes is taken as a successful grid export.
         QVERIFY(TempDir::read(t.dir->file("grid.csv")).size() > 20);
       }},
      {"Export of the chart: a target that cannot be created", "Cannot create file", loadOrdinary,
       [](T& t) { t.exportChartTo(t.underAFile()); },
       [](T& t) {
         t.exportChartTo(t.target("chart.png"));
         // The image must have the size given by the "300x200" answer queued by exportChartTo.
         QCOMPARE(QImage(t.target("chart.png")).size(), QSize(300, 200));
       }},
      {"Show classes table after a failed analysis", "Class count error",
       [](T& t) { t.open(t.hostile("ok1.txt")); },
       [](T& t) {
         // Opening the constant file raises the row's one error. The table shown afterwards must
         // contain no non-finite values.
         t.open(t.hostile("const.txt"));
         QStringList shown;
         t.prompter->dialogScripts.push_back([&](QDialog* d) {
           shown = statorium::test::nonFiniteShown(d);
           return int(QDialog::Rejected);
         });
         t.trigger(t.main(), "ShowClassesTable");
         // Drops the script if ShowClassesTable showed no dialog, so it is not taken by a later
         // one.
         t.prompter->dialogScripts.clear();
         QVERIFY2(shown.isEmpty(), qPrintable(shown.join("; ")));
       },
       [](T& t) {
         t.open(t.hostile("ok2.txt"));
         t.prompter->dialogScripts.push_back([](QDialog*) { return int(QDialog::Rejected); });
         t.trigger(t.main(), "ShowVariantsTable");
         // The dialog shown by ShowVariantsTable is recorded under the name frmClassTable.
         QCOMPARE(t.prompter->dialogsShown.last(), QString("frmClassTable"));
       }},
      // ---- The transformation buttons.
      {"Ln of a sample from 0", "Invalid floating point operation",
       [](T& t) { t.open(QString::fromStdString(t.dir->write("zero.txt", "0\n1\n2\n4\n7\n9\n"))); },
       [](T& t) { t.click(t.main(), "btnGetLn"); },
       [](T& t) {
         t.open(t.hostile("ok2.txt"));
         t.click(t.main(), "btnGetLn");
         // After Ln, the last sample value equals the log of the last value of the file's data.
         QCOMPARE(t.sample().back(), std::log(t.main()->fileData().data().back()));
       }},
      {"Exp of large values", "Floating point overflow",
       [](T& t) {
         t.open(QString::fromStdString(t.dir->write("big.txt", "1e5\n2e5\n3e5\n4e5\n5e5\n")));
       },
       [](T& t) { t.click(t.main(), "btnGetExp"); },
       [](T& t) {
         // btnGetFirstValues goes back to the loaded values; the first is 1e5, so the failed Exp
         // left the file data unchanged.
         t.click(t.main(), "btnGetFirstValues");
         QCOMPARE(t.sample().front(), 1e5L);
       }},
      {"Standard of equal values", "Invalid floating point operation",
       [](T& t) { t.open(t.hostile("const.txt")); },
       [](T& t) { t.click(t.main(), "btnGetStandart"); },
       [](T& t) {
         t.open(t.hostile("ok1.txt"));
         t.click(t.main(), "btnGetStandart");
         // A standardized sample has a mean within 1e-12 of zero.
         QVERIFY(std::fabs(t.main()->sample().Average(nullptr)) < 1e-12L);
       }},
  };
  return table;
}

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
