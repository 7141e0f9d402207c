// The main window's memory of the user's work: the recent files with their property choice, the
// folder each kind of file dialog starts in, and the question before closing with changes of the
// working sample that no file keeps.

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QSettings>
#include <QtTest>
#include <filesystem>
#include <vector>

#include "app/mainwindow.h"
#include "app/windows.h"
#include "core/model/statsobject.h"
#include "dialogs/selectdialog.h"
#include "tests/support/appfixture.h"
#include "tests/support/fakeprompter.h"
#include "tests/support/tempdir.h"

using statorium::test::TempDir;

// Each test function gets a fresh application from init and loses it in cleanup. The tests drive
// the main window through its actions. The fake prompter answers every file dialog, input box,
// dialog and question from queues that must be filled before the action that asks is triggered.
class TestRecentFiles : public QObject, public TAppFixture<> {
  Q_OBJECT

 private:
  // Finds a main window action by object name; findChild gives a null pointer when no child has
  // that name.
  QAction* action(const char* name) { return main()->findChild<QAction*>(name); }
  QMenu* recentMenu() { return main()->findChild<QMenu*>("Recentfiles1"); }

  // The texts come in menu order and carry the accelerator prefix, so the first entry reads "&1
  // s.txt".
  QStringList recentTexts() {
    QStringList texts;
    for (QAction* a : recentMenu()->actions()) texts << a->text();
    return texts;
  }

  // The file name is queued before the trigger because the Open action asks the prompter for it
  // while it runs.
  void open(const std::string& path) {
    prompter->openFileAnswers.push_back(QString::fromStdString(path));
    action("Open1")->trigger();
  }

  // Opens a statobject of two properties, choosing property `choice` in the selection dialog.
  void openChoosing(const std::string& path, int choice) {
    prompter->dialogScripts.push_back([choice](QDialog* d) {
      qobject_cast<TfrmSelect*>(d)->setFirstIndex(choice);
      return int(QDialog::Accepted);
    });
    open(path);
  }

  // Writes one property per inner vector. Calling it again with the same name replaces the file,
  // which the gone-property case uses to leave only one property.
  std::string staFile(const std::string& name, const std::vector<std::vector<long double>>& props) {
    statorium::TStatsObject obj;
    obj.name = "pair";
    for (const auto& p : props) obj.addValues(statorium::TValues(p));
    const std::string path = dir->file(name);
    obj.writeObject(path);
    return path;
  }

  // The working sample's values as the main window holds them; the expectations show them sorted
  // ascending.
  std::vector<long double> sampleValues() { return main()->sample().data(); }

  void insertValue(const QString& text) {
    prompter->inputAnswers.push_back(text);
    action("Insertvalue1")->trigger();
  }

 private slots:
  void init() { startApplication(); }
  void cleanup() { endApplication(); }

  // Newest first, each file once with the property chosen when it was last opened; the list
  // comes back in the next run.
  void theMenuListsTheFilesOpenedNewestFirst() {
    // With nothing opened yet the menu is disabled.
    QVERIFY(!recentMenu()->isEnabled());
    const std::string text = dir->write("s.txt", "1\n2\n3\n5\n8\n13\n");
    const std::string pair = staFile("pair.sta", {{3, 1, 2, 7, 9}, {30, 10, 20, 40, 50}});
    const std::string csv = dir->write("body.csv", "height,weight\n170,60\n180,80\n");
    open(text);
    openChoosing(pair, 1);
    openChoosing(csv, 1);
    // Opening s.txt a second time moves it back to the top instead of listing it twice, so three
    // entries remain: s.txt, body.csv, pair.sta.
    open(text);
    const QStringList expected = {"&1 s.txt", "&2 body.csv: weight", "&3 pair.sta: property 2"};
    QCOMPARE(recentTexts(), expected);
    QVERIFY(recentMenu()->isEnabled());
    // The menu text shows only the file name; the status tip holds the full path.
    QCOMPARE(recentMenu()->actions().at(2)->statusTip(), QString::fromStdString(pair));
    // Building new windows stands for the next run of the program; the list must come back from
    // the stored settings unchanged.
    windows = std::make_unique<TApplicationWindows>(*prompter);
    QCOMPARE(recentTexts(), expected);
  }

  void onlyTheLastEightAreKept() {
    // Nine files are opened: s9 is newest and s1, the oldest, is dropped, leaving s9 at &1 down to
    // s2 at &8.
    for (int i = 1; i <= 9; ++i) open(dir->write("s" + std::to_string(i) + ".txt", "1\n2\n3\n5\n8\n"));
    QCOMPARE(recentMenu()->actions().size(), 8);
    QCOMPARE(recentTexts().first(), QString("&1 s9.txt"));
    QCOMPARE(recentTexts().last(), QString("&8 s2.txt"));
  }

  // Choosing an entry opens the file with the property chosen before, asking nothing.
  void anEntryReopensWithItsPropertyWithoutAsking() {
    const std::string pair = staFile("pair.sta", {{3, 1, 2, 7, 9}, {30, 10, 20, 40, 50}});
    openChoosing(pair, 1);
    open(dir->write("s.txt", "1\n2\n3\n5\n8\n13\n"));
    // Recent2 is pair.sta, because s.txt was opened after it. The only dialog shown is the
    // frmSelect of the first open, so reopening asks nothing. It takes property 2, whose values
    // 30,10,20,40,50 come back sorted, and it returns to the top of the list.
    action("Recent2")->trigger();
    QCOMPARE(prompter->dialogsShown, QStringList{"frmSelect"});
    QCOMPARE(sampleValues(), (std::vector<long double>{10, 20, 30, 40, 50}));
    QCOMPARE(main()->windowTitle(), QString::fromStdString("Statorium: " + pair));
    QCOMPARE(recentTexts().first(), QString("&1 pair.sta: property 2"));
    QVERIFY(prompter->errors.isEmpty());
  }

  void aGoneFileOrPropertyIsAnErrorAndLeavesTheList_data() {
    QTest::addColumn<bool>("removeFile");
    QTest::addColumn<QString>("error");
    QTest::newRow("file removed") << true << "Cannot open file";
    QTest::newRow("property gone") << false << "has no property 2";
  }

  void aGoneFileOrPropertyIsAnErrorAndLeavesTheList() {
    QFETCH(bool, removeFile);
    QFETCH(QString, error);
    const std::string pair = staFile("pair.sta", {{3, 1, 2, 7, 9}, {30, 10, 20, 40, 50}});
    openChoosing(pair, 1);
    const std::string text = dir->write("s.txt", "1\n2\n3\n5\n8\n13\n");
    open(text);
    // The file is either deleted or replaced by a statobject with a single property, so index 1 no
    // longer exists.
    if (removeFile)
      std::filesystem::remove(pair);
    else
      staFile("pair.sta", {{5, 6, 7, 9, 12}});
    // Exactly one error is shown. The working sample stays s.txt, and the failed entry leaves both
    // the menu and the stored list.
    action("Recent2")->trigger();
    QCOMPARE(prompter->errors.size(), 1);
    QVERIFY2(prompter->errors.first().contains(error), qPrintable(prompter->errors.first()));
    QCOMPARE(sampleValues(), (std::vector<long double>{1, 2, 3, 5, 8, 13}));
    QCOMPARE(recentTexts(), QStringList{"&1 s.txt"});
    windows = std::make_unique<TApplicationWindows>(*prompter);
    QCOMPARE(recentTexts(), QStringList{"&1 s.txt"});
  }

  // Each kind of dialog starts where its last file was; the data files and the saved samples
  // are kinds of their own.
  void fileDialogsStartInTheFolderLastUsedForTheirKind() {
    // The expected folders trace the four dialogs. The first open offers "." with nothing
    // remembered. The first save also offers "." because saved samples are a kind of their own.
    // The second open offers a, where s.txt came from, and the second save offers b.
    const QString a = QString::fromStdString(dir->file("a")), b = QString::fromStdString(dir->file("b"));
    QDir().mkpath(a);
    QDir().mkpath(b);
    open(dir->write("a/s.txt", "1\n2\n3\n5\n8\n13\n"));
    insertValue("4");
    prompter->saveFileAnswers.push_back(b + "/out.txt");
    action("Save1")->trigger();
    open(dir->write("a/t.txt", "5\n6\n8\n9\n11\n"));
    prompter->saveFileAnswers.push_back(b + "/out2.txt");
    action("Save1")->trigger();
    QCOMPARE(prompter->foldersOffered, (QStringList{".", ".", a, b}));
  }

  // A folder a caller names is its own; a folder remembered that is gone is not offered; the
  // folders come back from the settings.
  void theFolderMemory() {
    TFolderMemory memory;
    const QString here = QString::fromStdString(dir->path().string());
    memory.chosen("Text (*.txt)", here + "/x.txt");
    memory.chosen("Gone (*.g)", here + "/gone/x.g");
    // An empty path records nothing: the text filter still starts in the folder chosen before.
    memory.chosen("Text (*.txt)", "");
    TFileDialogOptions o;
    o.filter = "Text (*.txt)";
    QCOMPARE(memory.startFolder(o), here);
    // A directory named by the caller wins over the remembered one.
    o.directory = "/elsewhere";
    QCOMPARE(memory.startFolder(o), QString("/elsewhere"));
    o.directory = "";
    // The folder remembered for this filter does not exist, so the start falls back to ".", the
    // same as for a filter never seen.
    o.filter = "Gone (*.g)";
    QCOMPARE(memory.startFolder(o), QString("."));
    o.filter = "Other (*.o)";
    QCOMPARE(memory.startFolder(o), QString("."));
    // Saved to the settings and loaded into a new memory, the text filter's folder comes back.
    memory.save(*programSettings());
    TFolderMemory again;
    again.load(*programSettings());
    o.filter = "Text (*.txt)";
    QCOMPARE(again.startFolder(o), here);
  }

  void closingAsksOnlyWithUnsavedChanges() {
    // With no sample opened, closing asks nothing and simply hides the window.
    main()->close();
    QVERIFY(!main()->isVisible());
    main()->show();
    open(dir->write("s.txt", "1\n2\n3\n5\n8\n13\n"));
    insertValue("4");
    prompter->saveFileAnswers.push_back(QString::fromStdString(dir->file("out.txt")));
    action("Save1")->trigger();
    action("close1")->trigger();
    QVERIFY(!main()->isVisible());
    main()->show();
    // Deleting with nothing selected and an insert undone both leave the sample equal to the saved
    // one, so the final close must ask no question.
    action("Deletevalue1")->trigger();  // nothing selected: nothing deleted
    insertValue("5");
    action("Undo1")->trigger();  // back to the sample saved
    QVERIFY(main()->close());
    QVERIFY(prompter->saveQuestions.isEmpty());
  }

  void closingWithUnsavedChangesAsks_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("saveAs");  // the answer to "Save as", "" for a cancel
    QTest::addColumn<bool>("closed");
    QTest::newRow("save") << int(SaveAnswer::Save) << "out.txt" << true;
    QTest::newRow("save, its dialog cancelled") << int(SaveAnswer::Save) << "" << false;
    QTest::newRow("save, failing") << int(SaveAnswer::Save) << "no/such/folder/out.txt" << false;
    QTest::newRow("discard") << int(SaveAnswer::Discard) << "" << true;
    QTest::newRow("cancel") << int(SaveAnswer::Cancel) << "" << false;
  }

  void closingWithUnsavedChangesAsks() {
    QFETCH(int, answer);
    QFETCH(QString, saveAs);
    QFETCH(bool, closed);
    open(dir->write("s.txt", "1\n2\n3\n5\n8\n13\n"));
    insertValue("4");
    // The answer to the close question is queued first. Only a Save answer leads to the save
    // dialog, so a file answer is queued only then.
    prompter->saveAnswers.push_back(SaveAnswer(answer));
    const bool saves = SaveAnswer(answer) == SaveAnswer::Save;
    const std::string out = dir->file(saveAs.toStdString());
    if (saves) prompter->saveFileAnswers.push_back(saveAs.isEmpty() ? "" : QString::fromStdString(out));
    action("close1")->trigger();
    // Every row is asked the question exactly once.
    QCOMPARE(prompter->saveQuestions,
             QStringList{"The sample was changed and the changes are not saved. Save them before "
                         "closing?"});
    QCOMPARE(main()->isVisible(), !closed);
    // Only the row naming a missing folder fails to write, giving one error and keeping the window
    // open.
    QCOMPARE(prompter->errors.size(), saveAs.startsWith("no/") ? 1 : 0);
    if (saves && closed) {
      // The saved sample has seven values: six from the file plus the inserted 4. Each line has
      // the same width, 2 blanks + 16 mantissa characters + 6 exponent characters + CR LF = 26
      // bytes, so the file holds 7 × 26 = 182 bytes.
      QCOMPARE(TempDir::read(out).size(), 7 * std::string("  1.00000000000000E+0000\r\n").size());
    }
    // The window left open still holds the changes, and asks again.
    if (!closed) QCOMPARE(sampleValues(), (std::vector<long double>{1, 2, 3, 4, 5, 8, 13}));
  }
};

QTEST_MAIN(TestRecentFiles)
#include "tst_recentfiles.moc"
