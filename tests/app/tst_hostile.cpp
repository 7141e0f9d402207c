// Hostile inputs in every window: files that are empty, of one value or of equal values, beyond
// the range of the arithmetic, binary junk, truncated or damaged statobject files, properties of
// different lengths, files that vanish once chosen, ten million lines; sizes and parameters the
// generators cannot use. Each gives the window's stated outcome or one error box, nothing on
// screen shows a not-a-number or an infinity, and the window's next ordinary action works.

#include <QAction>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>
#include <filesystem>

#include "analysis2d/ntransform.h"
#include "analysis2d/twod.h"
#include "analysisnd/nd.h"
#include "app/mainwindow.h"
#include "app/windows.h"
#include "checks/checkmanyvariants.h"
#include "checks/checkvariants.h"
#include "checks/ncheck.h"
#include "checks/paramscheck.h"
#include "dialogs/selectdialog.h"
#include "dialogs/seriescreation.h"
#include "dialogs/statobjcreation.h"
#include "tests/support/appfixture.h"
#include "tests/support/fakeprompter.h"
#include "tests/support/hostilefiles.h"
#include "tests/support/windowtexts.h"
#include "widgets/radiogroup.h"
#include "widgets/stringgrid.h"

using statorium::test::HostileFiles;
using statorium::test::nonFiniteShown;
using statorium::test::TempDir;

namespace {

// The scripted prompter, and a file chooser whose files are gone by the time the window reads
// them, as when another program deletes a file just chosen.
class TVanishingPrompter : public TFakePrompter {
 public:
  // A path is taken off this list when it is deleted, so each listed path is deleted at most once,
  // and a path not listed is handed to the window untouched.
  QStringList vanishing;  // files deleted once chosen

  // Takes the scripted answer from the base prompter, deletes the file if it is listed, and still
  // returns its path, so the window receives a name whose file no longer exists.
  QString getOpenFileName(QWidget* parent, const TFileDialogOptions& options) override {
    const QString file = TFakePrompter::getOpenFileName(parent, options);
    vanish({file});
    return file;
  }
  // The same for a multiple choice: every chosen path that is listed is deleted, and the whole
  // choice is returned as scripted.
  QStringList getOpenFileNames(QWidget* parent, const TFileDialogOptions& options) override {
    const QStringList files = TFakePrompter::getOpenFileNames(parent, options);
    vanish(files);
    return files;
  }

 private:
  // removeAll returns how many entries it dropped; only a path that was listed is removed from
  // disk, and dropping it from the list means a later choice of the same path leaves the file
  // alone.
  void vanish(const QStringList& chosen) {
    for (const QString& f : chosen)
      if (vanishing.removeAll(f) > 0) QFile::remove(f);
  }
};

// The exact text the two-series window writes into "textResults" when fewer than two checked
// series are usable; compared whole, not as a part.
const QString kNeedTwo = QStringLiteral("You need to have two series selected.");
// The matching text of the multi-dimensional window, which asks for two statobjects at least.
const QString kNeedTwoAtLeast = QStringLiteral("You need to have two series selected at least.");

}  // namespace

// The fixture is built with the vanishing prompter, so `prompter` has the `vanishing` list as well
// as the scripted answers, errors and messages of the fake prompter.
class TestHostile : public QObject, public TAppFixture<TVanishingPrompter> {
  Q_OBJECT

 private:
  // Created once in initTestCase and shared by every test function and data row; the tests only
  // read these files and copy them where a file must be deleted or written beside.
  std::unique_ptr<HostileFiles> files;

  // The path of a hostile file; "vanishing" names a copy of an ordinary sample that the file
  // chooser deletes once chosen.
  QString input(const QString& name) {
    // "vanishing" is not a shared file: ordinary ok1.txt is copied into the test's own folder and
    // registered, so the chooser deletes the copy, never the shared sample.
    if (name == "vanishing") {
      const std::string copy = dir->file("vanishing.txt");
      std::filesystem::copy_file(files->path("ok1.txt"), copy);
      // Registered before the path is returned, because the deletion happens inside the window's
      // own call to the chooser.
      prompter->vanishing << QString::fromStdString(copy);
      return QString::fromStdString(copy);
    }
    // Every other name resolves through HostileFiles as it stands.
    return QString::fromStdString(files->path(name.toStdString()));
  }
  // No "vanishing" branch: used for the ordinary samples opened before and after the hostile one.
  QString ordinary(const char* name) { return QString::fromStdString(files->path(name)); }

  // Exactly one error box containing `error`, or none when it is empty.
  void expectErrors(const QString& error) {
    // Only error boxes are checked here; notes shown as messages are left to the callers.
    if (error.isEmpty()) {
      QVERIFY2(prompter->errors.isEmpty(), qPrintable(prompter->errors.join("; ")));
    } else {
      // Exactly one box, and only a part of its text is matched, so a row can give a phrase such
      // as "holds no numbers" while the box also names the file.
      QCOMPARE(prompter->errors.size(), 1);
      QVERIFY2(prompter->errors[0].contains(error), qPrintable(prompter->errors[0]));
    }
  }
  // Looks both at the texts shown in the window's widgets and at every error and message text the
  // prompter has collected so far.
  void expectNothingNonFinite(const QWidget* window) {
    const QStringList shown = nonFiniteShown(window);
    QVERIFY2(shown.isEmpty(), qPrintable(shown.join("; ")));
    for (const QStringList* said : {&prompter->errors, &prompter->messages})
      for (const QString& text : *said)
        QVERIFY2(!statorium::test::showsNonFinite(text.toStdString()), qPrintable(text));
  }

  // Dialogs the windows show on the way (property selection, data transformation) are
  // accepted as they stand; those left over are dropped.
  void acceptDialogs(int count) {
    // Each script accepts its dialog unchanged; callers clear `dialogScripts` afterwards, so a
    // script a window did not use cannot answer a later, unrelated dialog.
    for (int i = 0; i < count; ++i)
      prompter->dialogScripts.push_back([](QDialog*) { return int(QDialog::Accepted); });
  }

  void openInMain(const QString& path) {
    // The answer is queued before the trigger, since the chooser is consulted while the action
    // runs.
    prompter->openFileAnswers.push_back(path);
    main()->findChild<QAction*>("Open1")->trigger();
  }

  QString memo(QWidget* window, const char* name) {
    return window->findChild<QPlainTextEdit*>(name)->toPlainText();
  }

  // Chooses `paths` in a check window and checks them in order.
  void chooseAndCheck(QWidget* window, const QStringList& paths) {
    // The count before "Select" marks where the new items start, so only the files added by this
    // choice are checked: with two items listed and one file chosen, only item 2 is ticked.
    auto* list = window->findChild<QListWidget*>("data");
    const int first = list->count();
    prompter->openFilesAnswers.push_back(paths);
    window->findChild<QPushButton*>("Select")->click();
    // Ticking an item is what runs the check, so a check runs once for each new item, in order.
    for (int i = first; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Checked);
  }

  // The values of the one file under `folder`: -1 without a file, -2 with several.
  static int valuesInOnlyFile(const QString& folder) {
    // Walks the folder and its subfolders, so the file is found whatever subfolder the window
    // writes it to.
    QStringList found;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
      found << it.next();
    // -1 stands for "no file written" and -2 for "several", values no count can take.
    if (found.size() != 1) return found.isEmpty() ? -1 : -2;
    // An empty file is counted as a series of no values without being parsed, as for a size of 0.
    if (QFileInfo(found[0]).size() == 0) return 0;  // a series of no values
    statorium::TValues values;
    values.LoadFromTxtFile(found[0].toStdString());
    return values.count();
  }

 private slots:
  // The hostile files, the big sample among them, are made once for the whole test case rather
  // than once per row.
  void initTestCase() { files = std::make_unique<HostileFiles>(); }

  // QtTest runs init and cleanup around each data row, so each row starts a fresh application and
  // no state left by a hostile file reaches the next row.
  void init() { startApplication(); }

  void cleanup() { endApplication(); }

  // Releases the shared files after the last test function.
  void cleanupTestCase() { files.reset(); }

  // ---- Main window ------------------------------------------------------------------------

  void mainWindowOpens_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("error");  // part of the one error box; empty: none
    QTest::addColumn<bool>("loads");     // the file's values become the working sample
    const auto row = [](const char* name, const char* file, const char* error, bool loads) {
      QTest::newRow(name) << QString(file) << QString(error) << loads;
    };
    // A file without values changes nothing and says so.
    row("empty", "empty.txt", "holds no numbers", false);
    row("blank lines", "blank.txt", "holds no numbers", false);
    row("binary junk", "junk.bin", "holds no numbers", false);
    // The values are loaded and the analysis stops with its error.
    row("one value", "one.txt", "Invalid floating point operation", true);
    row("equal values", "const.txt", "Class count error", true);
    row("near 1e4000", "huge.txt", "Floating point overflow", true);
    row("near 1e-4000", "tiny.txt", "Class count error", true);
    // Values beyond the chart's 64-bit range load and analyse with no error box.
    row("beyond the chart's range", "beyond-double.txt", "", true);
    // The file cannot be read.
    row("missing", "missing.txt", "Cannot open file", false);
    row("vanished once chosen", "vanishing", "Cannot open file", false);
    row("a folder", "folder.sta", "Cannot open file", false);
    row("truncated statobject", "truncated.sta", "truncated or damaged", false);
    row("damaged statobject", "damaged.sta", "truncated or damaged", false);
    row("statobject with a NaN", "badvalue.sta", "truncated or damaged", false);
    row("empty statobject", "empty.sta", "truncated or damaged", false);
    // The selection dialog offers the properties; the first is taken.
    row("ragged statobject", "ragged.sta", "", true);
    row("ragged CSV", "ragged.csv", "", true);
  }

  // Loads ok2.txt first so there is a known sample and caption to compare against when the hostile
  // file is refused.
  void mainWindowOpens() {
    QFETCH(QString, file);
    QFETCH(QString, error);
    QFETCH(bool, loads);
    openInMain(ordinary("ok2.txt"));
    const std::vector<long double> before = main()->sample().data();
    const QString caption = main()->windowTitle();
    const QString path = input(file);
    // One accepting script for the selection dialog that statobjects and CSV files bring up; a
    // text file shows none, so the script is cleared right after.
    acceptDialogs(1);
    openInMain(path);
    prompter->dialogScripts.clear();
    expectErrors(error);
    // A loaded file retitles the window with its path; a refused one must leave both the title and
    // the sample's values exactly as ok2.txt left them.
    if (loads) {
      QCOMPARE(main()->windowTitle(), "Statorium: " + path);
    } else {
      QCOMPARE(main()->windowTitle(), caption);
      QCOMPARE(main()->sample().data(), before);
    }
    expectNothingNonFinite(main());

    // Cleared so that the check below sees only the errors of the recovery step.
    prompter->errors.clear();
    openInMain(ordinary("ok1.txt"));
    // ok1.txt holds 20 values; a non-empty cell in column 1 of the characteristics grid shows the
    // analysis ran again after the hostile file.
    QCOMPARE(main()->sample().count(), 20);
    expectErrors("");
    QVERIFY(!main()
                 ->findChild<QTableWidget*>("sgQuantityCharacteristics")
                 ->item(0, 1)
                 ->text()
                 .isEmpty());
  }

  void mainWindowOpensTenMillionValues() {
    // Skipped under the sanitizers only; elsewhere all kBigLines values must be loaded with no
    // error and nothing non-finite shown.
    if (statorium::test::underSanitizer())
      QSKIP("ten million lines take minutes under the sanitizers");
    openInMain(QString::fromStdString(files->bigSample()));
    expectErrors("");
    QCOMPARE(main()->sample().count(), HostileFiles::kBigLines);
    expectNothingNonFinite(main());
    openInMain(ordinary("ok1.txt"));
    QCOMPARE(main()->sample().count(), 20);
  }

  // ---- Statobject composition -----------------------------------------------------------------

  void compositionTakesOnlyFilesWithValues_data() {
    // Rows of 0 for files that cannot be read or hold no numbers, 1 for every file with values,
    // even those the analysis rejects, since composing a statobject does not analyse them.
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("rows");  // candidate rows the file adds
    for (const char* none : {"empty.txt", "blank.txt", "junk.bin", "missing.txt", "vanishing",
                             "folder.sta", "truncated.sta", "damaged.sta", "badvalue.sta"})
      QTest::newRow(none) << none << 0;
    for (const char* some : {"one.txt", "const.txt", "huge.txt", "tiny.txt", "beyond-double.txt",
                             "ragged.sta", "ragged.csv"})
      QTest::newRow(some) << some << 1;
  }

  // The script runs inside the composition dialog, before it closes, so everything to be read from
  // the dialog is recorded into `added` and `shown` there.
  void compositionTakesOnlyFilesWithValues() {
    QFETCH(QString, file);
    QFETCH(int, rows);
    int added = -1;
    QStringList shown;
    const QString path = input(file);
    // Each file answer is queued before its "btChoose" click, because the click opens the chooser.
    prompter->dialogScripts.push_back([&](QDialog* d) {
      auto* props = d->findChild<TStringGrid*>("props");
      prompter->openFilesAnswers.push_back({path});
      // Answers the property selection a statobject of several properties brings up; cleared after
      // the click so it cannot answer a later dialog.
      acceptDialogs(1);  // the property of a statobject of several
      d->findChild<QPushButton*>("btChoose")->click();
      prompter->dialogScripts.clear();
      // The grid holds one row beyond the candidates, so rowCount - 1 counts the candidates and,
      // after ok1.txt is chosen, rowCount - 2 is ok1.txt's row: with one hostile row, 3 rows and
      // row 1.
      added = props->model()->rowCount() - 1;
      shown = nonFiniteShown(d);
      // The next file is taken and composed as ever.
      prompter->openFilesAnswers.push_back({ordinary("ok1.txt")});
      d->findChild<QPushButton*>("btChoose")->click();
      props->selectRow(props->model()->rowCount() - 2);
      d->findChild<QAction*>("Addtoobject")->trigger();
      // "btSave" takes the save path queued below, before the dialog was opened.
      d->findChild<QPushButton*>("btSave")->click();
      return d->result();
    });
    const std::string saved = dir->file("composed.sta");
    // Queued before the trigger, since the save chooser is asked while the dialog runs.
    prompter->saveFileAnswers.push_back(QString::fromStdString(saved));
    main()->findChild<QAction*>("Createobject1")->trigger();
    QCOMPARE(added, rows);
    QVERIFY2(shown.isEmpty(), qPrintable(shown.join("; ")));
    expectErrors("");
    statorium::TStatsObject obj;
    obj.readStaObject(saved);
    // The saved object must hold only ok1.txt's property of 20 values: no hostile row was added to
    // it.
    QCOMPARE(obj.propCount(), 1);
    QCOMPARE(obj.Prop(0).count(), 20);
  }

  // A chosen file deleted before "Ready" adds no property; with none left there is nothing to
  // save.
  void compositionSkipsAFileThatVanishedBeforeReady() {
    // A copy in the test's own folder, so deleting it does not touch the shared ok1.txt.
    const std::string copy = dir->file("gone.txt");
    std::filesystem::copy_file(files->path("ok1.txt"), copy);
    prompter->dialogScripts.push_back([&](QDialog* d) {
      prompter->openFilesAnswers.push_back({QString::fromStdString(copy)});
      d->findChild<QPushButton*>("btChoose")->click();
      d->findChild<TStringGrid*>("props")->selectRow(0);
      d->findChild<QAction*>("Addtoobject")->trigger();
      // Removed after "Addtoobject" and before "btSave", so the file is gone only when its values
      // are read for saving.
      std::filesystem::remove(copy);
      d->findChild<QPushButton*>("btSave")->click();
      return d->result();
    });
    main()->findChild<QAction*>("Createobject1")->trigger();
    // Two messages in order: the skipped file with the system's reason, then that nothing is left
    // to save.
    QCOMPARE(prompter->messages,
             (QStringList{QString::fromStdString("Skipped \"" + copy + "\": Cannot open file \"" +
                                                 copy + "\". No such file or directory"),
                          "There is nothing to save!"}));
    // Only the chooser of the file was shown; with nothing to save no save dialog is opened.
    QVERIFY(prompter->fileDialogs.size() == 1);  // the choice of the file, no save dialog
    expectErrors("");
  }

  // ---- Series creation ------------------------------------------------------------------------

  void seriesCreation_data() {
    // The law is the index of the item clicked in "rgType".
    QTest::addColumn<int>("law");  // 0 exponential, 1 normal, 2 Weibull
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("first");  // the law's first parameter, empty: as it stands
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("error");
    // Compared with valuesInOnlyFile, so 0 means an empty file was written and -1 that none was.
    QTest::addColumn<int>("values");  // values in the series file written; -1: none written
    const auto row = [](const char* name, int law, const char* size, const char* first,
                        const char* second, const char* error, int values) {
      QTest::newRow(name) << law << QString(size) << QString(first) << QString(second)
                          << QString(error) << values;
    };
    // Parts of the error texts the generators' arithmetic faults produce.
    const char* divide = "Floating point division by zero";
    const char* invalid = "Invalid floating point operation";
    const char* overflow = "Floating point overflow";
    // A size of 0 or below writes a series of no values without an error box; text that is not a
    // number writes one value.
    row("size 0", 0, "0", "", "", "", 0);
    row("negative size", 0, "-5", "", "", "", 0);
    row("size not a number", 0, "many", "", "", "", 1);
    row("one normal value", 1, "1", "", "", divide, 1);
    row("three Weibull values", 2, "3", "", "", divide, 3);
    // A parameter the law cannot use writes no file at all.
    row("lambda 0", 0, "50", "0", "", divide, -1);
    row("lambda near 1e4000", 0, "50", "1e4000", "", overflow, -1);
    row("sigma beyond the 64-bit reals", 1, "50", "1e400", "", overflow, -1);
    // Equal values are written as the series; their evaluation fails.
    row("sigma 0", 1, "50", "0", "", invalid, 50);
    row("sigma near 1e-4000", 1, "50", "1e-4000", "", invalid, 50);
    row("Weibull 0, 0", 2, "50", "0", "0", divide, -1);
    row("Weibull overflow", 2, "50", "1e308", "1e-308", overflow, -1);
    row("parameter not a number", 2, "50", "abc", "", divide, -1);
  }

  // The data folder lies in the test's own folder, so valuesInOnlyFile counts only what this row
  // wrote.
  void seriesCreation() {
    QFETCH(int, law);
    QFETCH(QString, size);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, error);
    QFETCH(int, values);
    TfrmSeriesCreation* w = windows->frmSeriesCreation;
    const QString data = QString::fromStdString(dir->file("data"));
    w->setDataFolder(data);
    // Which fault a series of three values meets depends on its draws (one clock seed in ten
    // makes three Weibull values fail as an invalid operation): the draws are fixed.
    w->setRandomSeed(1);
    w->findChild<TRadioGroup*>("rgType")->clickItem(law);
    w->findChild<QLineEdit*>("eCount")->setText(size);
    // Rows of the law's parameter edits: first and second parameter; the exponential law has one
    // parameter, so its second entry is null and no row gives it a second value.
    const char* edits[3][2] = {{"eL", nullptr}, {"eS", "eM"}, {"eA", "eB"}};
    if (!first.isEmpty()) w->findChild<QLineEdit*>(edits[law][0])->setText(first);
    if (!second.isEmpty()) w->findChild<QLineEdit*>(edits[law][1])->setText(second);
    w->findChild<QPushButton*>("Button1")->click();
    expectErrors(error);
    QCOMPARE(valuesInOnlyFile(data), values);
    expectNothingNonFinite(w);

    prompter->errors.clear();
    // The recovery: 40 exponential values with lambda 0.3 must be written with no error box.
    w->findChild<TRadioGroup*>("rgType")->clickItem(0);
    w->findChild<QLineEdit*>("eCount")->setText("40");
    w->findChild<QLineEdit*>("eL")->setText("0.3");
    w->findChild<QPushButton*>("Button1")->click();
    expectErrors("");
    // The recovery series is named as the first exponential series in a folder named after its
    // size, 40.
    QCOMPARE(w->fileName(), data + "/40/EXP1");
    // Splitting on line breaks gives 2 parts: the result memo holds exactly one line break.
    QCOMPARE(memo(w, "textResult").split('\n').size(), 2);
  }

  // ---- Similarity checks ----------------------------------------------------------------------

  void twoSeriesCheck_data() {
    // The hostile file is checked after ok1.txt, which is item 0 of a fresh list.
    QTest::addColumn<QString>("file");  // checked after an ordinary series
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("needTwo");  // the file is left out: two series are needed
    const auto row = [](const char* name, const char* file, const char* error, bool needTwo) {
      QTest::newRow(name) << QString(file) << QString(error) << needTwo;
    };
    // Files with fewer than two usable values, or none, are left out silently; the memo then says
    // two series are needed.
    row("empty", "empty.txt", "", true);
    row("one value", "one.txt", "", true);
    row("equal values", "const.txt", "", true);
    // Extreme magnitudes take part in the check and fail with the error box named.
    row("near 1e4000", "huge.txt", "Floating point overflow", false);
    row("near 1e-4000", "tiny.txt", "Floating point division by zero", false);
    row("beyond the chart's range", "beyond-double.txt", "", false);
    row("binary junk", "junk.bin", "", true);
    row("missing", "missing.txt", "", true);
    row("vanished once chosen", "vanishing", "", true);
    row("truncated statobject", "truncated.sta", "", true);
    row("empty statobject", "empty.sta", "", true);
    row("a folder", "folder.sta", "", true);
  }

  // A left-out file still gets its item in the list, which is why item 1 can be unchecked below
  // whatever the row.
  void twoSeriesCheck() {
    QFETCH(QString, file);
    QFETCH(QString, error);
    QFETCH(bool, needTwo);
    TfrmCheckVariants* w = windows->frmCheckVariants;
    chooseAndCheck(w, {ordinary("ok1.txt"), input(file)});
    expectErrors(error);
    if (needTwo) QCOMPARE(memo(w, "textResults"), kNeedTwo);
    expectNothingNonFinite(w);

    prompter->errors.clear();
    // Unchecking the hostile file and adding ok2.txt leaves two ordinary series; the normal
    // results must then hold a t statistic.
    w->findChild<QListWidget*>("data")->item(1)->setCheckState(Qt::Unchecked);
    chooseAndCheck(w, {ordinary("ok2.txt")});
    expectErrors("");
    QVERIFY2(memo(w, "normalResults").contains("t = "), qPrintable(memo(w, "normalResults")));
  }

  // Unlike the two-series window, this window gives an error box for each unusable file.
  void manySeriesCheck_data() {
    QTest::addColumn<QString>("file");  // checked after two ordinary series
    QTest::addColumn<QString>("error");
    const auto row = [](const char* name, const char* file, const char* error) {
      QTest::newRow(name) << QString(file) << QString(error);
    };
    row("empty", "empty.txt", "holds no numbers");
    row("one value", "one.txt", "fewer than two values");
    row("equal values", "const.txt", "are all equal");
    row("near 1e4000", "huge.txt", "Floating point overflow");
    row("near 1e-4000", "tiny.txt", "Floating point division by zero");
    row("beyond the chart's range", "beyond-double.txt", "");
    row("binary junk", "junk.bin", "holds no numbers");
    row("missing", "missing.txt", "Cannot open file");
    row("vanished once chosen", "vanishing", "Cannot open file");
    row("truncated statobject", "truncated.sta", "truncated or damaged");
    row("statobject with a NaN", "badvalue.sta", "truncated or damaged");
    row("a folder", "folder.sta", "Cannot open file");
  }

  // The two ordinary series must be checked without any error before the hostile third one is
  // added.
  void manySeriesCheck() {
    QFETCH(QString, file);
    QFETCH(QString, error);
    TfrmCheckManyVariants* w = windows->frmCheckManyVariants;
    chooseAndCheck(w, {ordinary("ok1.txt"), ordinary("ok2.txt")});
    QVERIFY(prompter->errors.isEmpty());
    chooseAndCheck(w, {input(file)});
    expectErrors(error);
    expectNothingNonFinite(w);

    prompter->errors.clear();
    // Unchecking item 2, the hostile file, runs the check again on the two ordinary series; no
    // other action follows, and both memos must be filled.
    w->findChild<QListWidget*>("data")->item(2)->setCheckState(Qt::Unchecked);
    expectErrors("");
    QVERIFY(!memo(w, "normalResults").isEmpty());
    QVERIFY(!memo(w, "textResults").isEmpty());
  }

  void multiDimensionalCheck_data() {
    QTest::addColumn<QString>("file");  // checked after an ordinary statobject
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("needTwo");  // the file is left out: two statobjects are needed
    const auto row = [](const char* name, const char* file, const char* error, bool needTwo) {
      QTest::newRow(name) << QString(file) << QString(error) << needTwo;
    };
    // Unreadable statobjects and a text sample are all left out, as is the vanishing copy.
    for (const char* left : {"truncated.sta", "damaged.sta", "badvalue.sta", "empty.sta",
                             "junk.sta", "missing.sta", "folder.sta", "ok1.txt"})
      row(left, left, "", true);
    row("vanished once chosen", "vanishing", "", true);
    // Properties of different lengths: compared on the rows every property has.
    row("ragged", "ragged.sta", "", false);
    row("a property of equal values", "constprop.sta", "all equal", false);
    row("near 1e-4000", "tiny.sta", "all equal", false);
    row("one property", "oneprop.sta", "different numbers of properties", false);
    row("beyond the 64-bit reals", "beyond-double.sta", "Floating point division by zero", false);
    row("two equal properties", "dup.sta", "Floating point", false);
    row("two observations", "twoobs.sta", "covariance matrix is singular", false);
  }

  // The hostile file follows good.sta; the recovery unchecks it and adds good2.sta, after which
  // the verdict must read either accepted or rejected.
  void multiDimensionalCheck() {
    QFETCH(QString, file);
    QFETCH(QString, error);
    QFETCH(bool, needTwo);
    TfrmNCheck* w = windows->frmNCheck;
    chooseAndCheck(w, {ordinary("good.sta"), input(file)});
    expectErrors(error);
    if (needTwo) QCOMPARE(memo(w, "textResults"), kNeedTwoAtLeast);
    expectNothingNonFinite(w);

    prompter->errors.clear();
    w->findChild<QListWidget*>("data")->item(1)->setCheckState(Qt::Unchecked);
    chooseAndCheck(w, {ordinary("good2.sta")});
    expectErrors("");
    QVERIFY2(memo(w, "normalResults").contains("Accepted") ||
                 memo(w, "normalResults").contains("Rejected"),
             qPrintable(memo(w, "normalResults")));
  }

  // ---- Average-parameters experiment and pair match --------------------------------------------

  void experiment_data() {
    // Columns as in seriesCreation, plus the number of checks the experiment runs.
    QTest::addColumn<int>("law");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("checks");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("error");
    const auto row = [](const char* name, int law, const char* size, const char* checks,
                        const char* first, const char* second, const char* error) {
      QTest::newRow(name) << law << QString(size) << QString(checks) << QString(first)
                          << QString(second) << QString(error);
    };
    // A size of 0 fails with a list index error; a size of 1 gives none.
    const char* invalid = "Invalid floating point operation";
    row("size 0", 0, "0", "3", "", "", "List index out of bounds");
    row("size 1", 0, "1", "3", "", "", "");
    row("three Weibull values", 2, "3", "2", "", "", invalid);
    row("no checks", 2, "100", "0", "", "", "needs at least two checks");
    // One check has no spread for the averages.
    row("checks not a number", 1, "20", "many", "", "", "needs at least two checks");
    // A sigma of 0 gives an invalid operation, and extreme parameters an overflow.
    row("sigma 0", 1, "100", "1", "0", "", invalid);
    row("lambda near 1e4000", 0, "20", "2", "1e4000", "", "Floating point overflow");
    row("Weibull overflow", 2, "50", "2", "1e308", "1e-308", "Floating point overflow");
  }

  // The seed is fixed, so the draws behind each row's error are the same on every run.
  void experiment() {
    QFETCH(int, law);
    QFETCH(QString, size);
    QFETCH(QString, checks);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, error);
    TfrmParamsCheck* w = windows->frmParamsCheck;
    w->setRandomSeed(7);
    QStringList pairShown;
    // Records any non-finite text in the pair-match dialog while it is open and accepts it;
    // failing rows may never open it, so the script is cleared after the click.
    const auto pairMatch = [&](QDialog* d) {
      pairShown << nonFiniteShown(d);
      return int(QDialog::Accepted);
    };
    prompter->dialogScripts.push_back(pairMatch);
    w->findChild<TRadioGroup*>("rgType")->clickItem(law);
    w->findChild<QLineEdit*>("eCount")->setText(size);
    w->findChild<QLineEdit*>("eCheckCount")->setText(checks);
    // The same table of parameter edits as in seriesCreation, indexed by law.
    const char* edits[3][2] = {{"eL", nullptr}, {"eS", "eM"}, {"eA", "eB"}};
    if (!first.isEmpty()) w->findChild<QLineEdit*>(edits[law][0])->setText(first);
    if (!second.isEmpty()) w->findChild<QLineEdit*>(edits[law][1])->setText(second);
    w->findChild<QPushButton*>("Button1")->click();
    prompter->dialogScripts.clear();
    expectErrors(error);
    QVERIFY2(pairShown.isEmpty(), qPrintable(pairShown.join("; ")));
    expectNothingNonFinite(w);

    prompter->errors.clear();
    prompter->dialogScripts.push_back(pairMatch);
    // The recovery: 50 normal values, 4 checks, sigma 2 and mean 10, which must end in the
    // pair-match dialog and a filled "result2".
    w->findChild<TRadioGroup*>("rgType")->clickItem(1);
    w->findChild<QLineEdit*>("eCount")->setText("50");
    w->findChild<QLineEdit*>("eCheckCount")->setText("4");
    w->findChild<QLineEdit*>("eS")->setText("2");
    w->findChild<QLineEdit*>("eM")->setText("10");
    w->findChild<QPushButton*>("Button1")->click();
    expectErrors("");
    QCOMPARE(prompter->dialogsShown.last(), QString("frmPairMatch"));
    QVERIFY(!w->findChild<QLabel*>("result2")->text().isEmpty());
  }

  // ---- Two-dimensional window -----------------------------------------------------------------

  void twoDimensional_data() {
    // Each file is opened through the window's own "Open" action.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("analysed");  // a report is shown
    const auto row = [](const char* name, const char* file, const char* error, bool analysed) {
      QTest::newRow(name) << QString(file) << QString(error) << analysed;
    };
    // Unreadable statobjects all give the same damaged-file error.
    for (const char* unreadable :
         {"truncated.sta", "damaged.sta", "badvalue.sta", "empty.sta", "junk.sta"})
      row(unreadable, unreadable, "truncated or damaged", false);
    row("missing", "missing.sta", "Cannot open file", false);
    row("vanished once chosen", "vanishing", "Cannot open file", false);
    row("a folder", "folder.sta", "Cannot open file", false);
    // One property: nothing to pair, the window stays as it was.
    row("one property", "oneprop.sta", "", false);
    row("text sample", "ok1.txt", "", false);
    // Properties of different lengths: the pairs there are. The ragged table has three rows
    // complete in its first two properties.
    row("ragged", "ragged.sta", "", true);
    // A table with too few complete pairs, equal values or extreme magnitudes gives its error box
    // and no report.
    row("ragged CSV", "ragged.csv", "at least 4 pairs", false);
    row("a property of equal values", "constprop.sta", "are all equal", false);
    row("near 1e4000", "huge.sta", "Floating point overflow", false);
    row("near 1e-4000", "tiny.sta", "Invalid floating point operation", false);
    // The chart draws in 64-bit reals: coordinates beyond them are an overflow.
    row("beyond the chart's range", "beyond-double.sta", "Floating point overflow", false);
    row("two observations", "twoobs.sta", "at least 4 pairs", false);
    // Two equal properties are analysed with no error box.
    row("two equal properties", "dup.sta", "", true);
    // Its columns without numbers are left out: fewer than two properties stay.
    row("binary junk as CSV", "junk.bin", "", false);
  }

  // The report memo shows whether the analysis ran: non-empty exactly when the row says analysed.
  void twoDimensional() {
    QFETCH(QString, file);
    QFETCH(QString, error);
    QFETCH(bool, analysed);
    Tfrm2D* w = windows->frm2D;
    auto* report = w->findChild<QTextEdit*>("myout");
    const QString path = input(file);
    prompter->openFileAnswers.push_back(path);
    // The property selection and the data transformation dialogs are both accepted as they stand,
    // then any unused script is cleared.
    acceptDialogs(2);  // property selection, data transformation
    w->findChild<QAction*>("Open1")->trigger();
    prompter->dialogScripts.clear();
    expectErrors(error);
    QCOMPARE(!report->toPlainText().isEmpty(), analysed);
    expectNothingNonFinite(w);

    prompter->errors.clear();
    // The recovery with good2.sta must give a basic report and a caption naming that file.
    prompter->openFileAnswers.push_back(ordinary("good2.sta"));
    acceptDialogs(2);
    w->findChild<QAction*>("Open1")->trigger();
    prompter->dialogScripts.clear();
    expectErrors("");
    QVERIFY(report->toPlainText().contains("BASIC:"));
    QCOMPARE(w->windowTitle(), "Two-dimensional analysis: " + ordinary("good2.sta"));
  }

  // ---- Multi-dimensional window and regression ------------------------------------------------

  void multiDimensional_data() {
    // Each row gives two expected errors: one for opening, one for "Evaluate" afterwards; empty
    // means no box.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("error");     // of "Open"
    QTest::addColumn<QString>("evaluate");  // of "Evaluate" afterwards
    const auto row = [](const char* name, const char* file, const char* error,
                        const char* evaluate) {
      QTest::newRow(name) << QString(file) << QString(error) << QString(evaluate);
    };
    // Unreadable statobjects fail on opening, and "Evaluate" then has no object to work on.
    for (const char* unreadable :
         {"truncated.sta", "damaged.sta", "badvalue.sta", "empty.sta", "junk.sta"})
      row(unreadable, unreadable, "truncated or damaged", "");
    row("missing", "missing.sta", "Cannot open file", "");
    row("vanished once chosen", "vanishing", "Cannot open file", "");
    // Properties of 30, 12 and 30 values: the 12 rows all have, with a note.
    row("ragged", "ragged.sta", "", "");
    // Equal values, extreme magnitudes and too few observations fail both on opening and on
    // evaluation.
    row("a property of equal values", "constprop.sta", "all equal", "all equal");
    row("near 1e4000", "huge.sta", "Floating point overflow", "Floating point overflow");
    row("beyond the chart's range", "beyond-double.sta", "", "");
    row("near 1e-4000", "tiny.sta", "all equal", "all equal");
    // One property, or two equal properties, open without error but fail on evaluation.
    row("one property", "oneprop.sta", "", "fewer than two properties");
    row("two observations", "twoobs.sta", "at least 3 observations", "Too few observations");
    row("two equal properties", "dup.sta", "", "positive definite");
    // One row of the ragged table is complete in all four properties.
    row("ragged CSV", "ragged.csv", "at least 3 observations", "Too few observations");
  }

  // The hostile file is opened, then evaluated, then an ordinary statobject is opened and
  // evaluated and its regression shown.
  void multiDimensional() {
    QFETCH(QString, file);
    QFETCH(QString, error);
    QFETCH(QString, evaluate);
    TfrmND* w = windows->frmND;
    // A copy of its own, since the main components file is written beside it.
    QString path = input(file);
    // The vanishing path is already a copy in the test's folder, and a missing file or a folder is
    // not a file, so those paths are used as they stand.
    if (file != "vanishing" && QFileInfo(path).isFile()) {
      const std::string copy = dir->file(file.toStdString());
      std::filesystem::copy_file(path.toStdString(), copy);
      path = QString::fromStdString(copy);
    }
    prompter->openFileAnswers.push_back(path);
    acceptDialogs(1);  // data transformation
    w->findChild<QAction*>("Open1")->trigger();
    prompter->dialogScripts.clear();
    expectErrors(error);
    expectNothingNonFinite(w);
    // With properties of 30, 12 and 30 values, 30 - 12 = 18 rows are left out, and the object
    // keeps the 12 rows every property has.
    if (file == "ragged.sta") {
      QVERIFY2(prompter->messages.join("\n").contains("Left out 18 rows of"),
               qPrintable(prompter->messages.join("; ")));
      QCOMPARE(w->object()->MinValuesCount(), 12);
    }
    // Errors and messages are cleared so the evaluation's results are seen on their own.
    prompter->errors.clear();
    prompter->messages.clear();
    w->findChild<QPushButton*>("bEval")->click();
    // Without an object, evaluation shows only the caption saying so, and no error box.
    if (w->object())
      expectErrors(evaluate);
    else
      QCOMPARE(prompter->captions, QStringList{"There is no object"});
    expectNothingNonFinite(w);

    // The next statobject is analysed and its regression shown.
    prompter->errors.clear();
    // A copy named usable.sta, so that opening it writes usablei.sta beside it in the test's own
    // folder, where its existence is checked.
    const std::string good = dir->file("usable.sta");
    std::filesystem::copy_file(files->path("good.sta"), good);
    prompter->openFileAnswers.push_back(QString::fromStdString(good));
    acceptDialogs(1);
    w->findChild<QAction*>("Open1")->trigger();
    expectErrors("");
    QVERIFY(QFileInfo::exists(QString::fromStdString(dir->file("usablei.sta"))));
    w->findChild<QPushButton*>("bEval")->click();
    QStringList regressionShown;
    // Queued only after "Evaluate", so it answers the regression dialog opened by the click below
    // and records any non-finite text in it.
    prompter->dialogScripts.push_back([&](QDialog* d) {
      regressionShown << nonFiniteShown(d);
      return int(QDialog::Accepted);
    });
    auto* multiple = w->findChild<TStringGrid*>("gMR");
    // Emitting the grid's clicked signal stands in for a mouse click on cell (1, 1) of the
    // multiple correlations.
    emit multiple->clicked(multiple->model()->index(1, 1));
    expectErrors("");
    QCOMPARE(prompter->dialogsShown.last(), QString("frmRegression"));
    QVERIFY2(regressionShown.isEmpty(), qPrintable(regressionShown.join("; ")));
    // A multiple correlation that is not important has no regression to show.
    emit multiple->clicked(multiple->model()->index(1, 2));
    QCOMPARE(prompter->messages.last(), QString("This correlation is not important."));
    expectErrors("");
  }
};

// QTEST_MAIN makes the program's main, which creates the application and runs every private slot;
// the moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestHostile)
#include "tst_hostile.moc"
