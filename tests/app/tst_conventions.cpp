// The desktop conventions of the windows: shortcuts and access keys, the tab order, files
// dropped from the desktop, Copy and Export of grids, memos and charts, and undoing changes of
// the main window's working sample.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>
#include <filesystem>

#include "analysis2d/twod.h"
#include "app/mainwindow.h"
#include "app/windows.h"
#include "charts/chartview.h"
#include "checks/checkmanyvariants.h"
#include "checks/checkvariants.h"
#include "core/base/numtext.h"
#include "dialogs/selectdialog.h"
#include "dialogs/statobjcreation.h"
#include "tests/support/appfixture.h"
#include "tests/support/fakeprompter.h"
#include "tests/support/tempdir.h"
#include "widgets/stringgrid.h"

using statorium::test::TempDir;
using Values = std::vector<long double>;

// Each private slot is a test, and each row of a data table runs it once. The fixture supplies
// main(), prompter, dir and windows. Tests queue their answers on the prompter before the action
// that asks for them, and then read back what the prompter recorded: the file dialogs, the windows
// shown, the messages, the errors and the input prompts.
class TestConventions : public QObject, public TAppFixture<> {
  Q_OBJECT

 private:
  // Searches all of the main window's descendants by object name and casts to W. The dialogs are
  // children of the main window, so their controls are found too. The result is null when nothing
  // matches or the type differs.
  template <class W = QWidget>
  W* w(const char* name) {
    return main()->findChild<W*>(name);
  }
  // Finds the first QAction with that object name anywhere under parent. Callers trigger the
  // result at once, so the name must exist.
  QAction* action(QObject* parent, const char* name) { return parent->findChild<QAction*>(name); }
  TStringGrid* sampleGrid() { return w<TStringGrid>("sgSample"); }
  // The working sample as the main window holds it. Most tests compare these values after a
  // change, rather than the text of the grid.
  Values sampleValues() { return main()->sample().data(); }

  // Writes content to name in the temporary directory and returns the full path. A later call with
  // the same name writes that file again.
  QString file(const char* name, const std::string& content) {
    return QString::fromStdString(dir->write(name, content));
  }
  // Queues the path as the answer to the next open-file question and then triggers the Open menu
  // item. Loading therefore takes the same route as a user choosing the file.
  void open(const QString& path) {
    prompter->openFileAnswers.push_back(path);
    action(main(), "Open1")->trigger();
  }
  // Shortcuts and access keys act only in the active window, so keyboard tests call this first.
  // QVERIFY inside a helper returns only from the helper.
  void activateMain() {
    QApplication::setActiveWindow(main());
    QVERIFY(QTest::qWaitForWindowActive(main()));
  }
  void keys(QWidget* target, const QKeySequence& sequence) { QTest::keySequence(target, sequence); }

  // A drag of `urls` over `under` and, when it is taken, dropped there; true when taken. As
  // the windowing system does, the drag goes to the first widget from `under` up that takes
  // drops, so a control in between that took them would keep the window from seeing the files.
  static bool drop(QWidget* under, const QList<QUrl>& urls) {
    // Stops at the first widget that takes drops. The top-level window stops the walk even when it
    // takes none, and then the enter event is refused.
    QWidget* target = under;
    while (!target->acceptDrops() && !target->isWindow()) target = target->parentWidget();
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = target->rect().center();
    // The drag offers both copy and move and is aimed at the centre of the target. A drop follows
    // only when the enter event was accepted, as the windowing system does.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent dropEvent(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &dropEvent);
    return dropEvent.isAccepted();
  }
  QUrl url(const QString& path) { return QUrl::fromLocalFile(path); }

  // Widgets that take the focus with Tab, in the window's focus chain, among `among`.
  static QList<QWidget*> tabChain(QWidget* window, const QList<QWidget*>& among) {
    QList<QWidget*> chain;
    for (QWidget* it = window->nextInFocusChain(); it != window; it = it->nextInFocusChain())
      if ((it->focusPolicy() & Qt::TabFocus) && among.contains(it)) chain << it;
    return chain;
  }

  static QString clipboard() { return QGuiApplication::clipboard()->text(); }

 private slots:
  // QtTest runs init before every row of every test and cleanup after it, so no row starts with
  // the application another row left behind.
  void init() { startApplication(); }

  void cleanup() { endApplication(); }

  // ---- Keyboard ---------------------------------------------------------------------------

  void shortcutsRunTheirMenuItems_data() {
    // Each row is a key sequence and the one file dialog or window it must bring up.
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("asked");  // the file dialog or window that must come up
    QTest::newRow("open") << QKeySequence(Qt::CTRL | Qt::Key_O) << "file: Open";
    QTest::newRow("save as") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S) << "file: Save as";
  }

  void shortcutsRunTheirMenuItems() {
    QFETCH(QKeySequence, keys);
    QFETCH(QString, asked);
    // Loading asks an Open question of its own. The recorded file dialogs are then cleared, so
    // only what the shortcut brings up is counted.
    open(file("s.txt", "1\n2\n3\n"));
    prompter->fileDialogs.clear();
    activateMain();
    // Whatever comes up is cancelled at once: an empty open answer, an empty save answer, and a
    // rejected dialog.
    prompter->openFileAnswers.push_back(QString());  // each question is cancelled
    prompter->saveFileAnswers.push_back(QString());
    prompter->dialogScripts.push_back([](QDialog*) { return int(QDialog::Rejected); });
    this->keys(main(), keys);
    QStringList seen;
    // Every file dialog and every shown window goes into one list. That list must equal the
    // expected single entry, so a shortcut that opens nothing, opens the wrong thing or opens two
    // things all fail.
    for (const TFileDialogOptions& o : prompter->fileDialogs) seen << "file: " + o.title;
    for (const QString& name : prompter->dialogsShown) seen << "window: " + name;
    QCOMPARE(seen, QStringList{asked});
    // Only one of the three queued answers is used, so the other two are removed here.
    prompter->openFileAnswers.clear();
    prompter->saveFileAnswers.clear();
    prompter->dialogScripts.clear();
  }

  void theTwoDimensionalWindowOpensAndClosesWithItsKeys() {
    QStringList asked;
    bool stillShown = true;
    // The script runs while the two-dimensional window is shown modally. The window is made
    // active, so its own Ctrl+O must ask the Open question and its Close shortcut must hide it.
    // Returning ends the modal run.
    prompter->dialogScripts.push_back([&](QDialog* d) {
      QApplication::setActiveWindow(d);
      // If the window never becomes active, `asked` stays empty and the comparison below fails.
      if (!QTest::qWaitForWindowActive(d)) return int(QDialog::Rejected);
      prompter->openFileAnswers.push_back(QString());
      QTest::keySequence(d, QKeySequence(Qt::CTRL | Qt::Key_O));
      // Takes every file dialog recorded so far, so any question asked before Ctrl+O would also
      // show up in the comparison.
      for (const TFileDialogOptions& o : prompter->fileDialogs) asked << o.title;
      QTest::keySequence(d, QKeySequence::Close);
      stillShown = d->isVisible();
      return int(QDialog::Rejected);
    });
    action(main(), "wodimensional1")->trigger();
    QCOMPARE(asked, QStringList{"Open"});
    QVERIFY(!stillShown);
  }

  // Ctrl+Q must hide the main window.
  void closeShortcutEndsTheMainWindow() {
    activateMain();
    keys(main(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QVERIFY(!main()->isVisible());
  }

  void accessKeysPressTheMainWindowsButtons_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Values>("expected");
    // Standardizing 1, 2, 3: the mean is 2 and the squared deviations sum to 2. Dividing by n - 1
    // = 2 gives a standard deviation of 1, hence -1, 0, 1. Dividing by n would not give whole
    // numbers.
    QTest::newRow("Alt+D standardizes") << int(Qt::Key_D) << Values{-1, 0, 1};
    // The exponent of 0 is 1, so the row loads 0, 0, 0 and expects 1, 1, 1.
    QTest::newRow("Alt+X takes the exponent") << int(Qt::Key_X) << Values{1, 1, 1};
  }

  void accessKeysPressTheMainWindowsButtons() {
    QFETCH(int, key);
    QFETCH(Values, expected);
    open(file("s.txt", key == Qt::Key_X ? "0\n0\n0\n" : "1\n2\n3\n"));
    activateMain();
    QTest::keyClick(main(), Qt::Key(key), Qt::AltModifier);
    // An access key clicks its button the way a mouse does, a moment later; how long a moment
    // depends on the machine's load, so the wait is bounded only against a hang.
    QTRY_COMPARE_WITH_TIMEOUT(sampleValues(), expected, 60000);
  }

  // Every window of this program: within each menu, and among a window's buttons, labels and
  // menu bar, every access key is used once; and every menu item has one.
  void accessKeysAreUniqueInEveryMenuAndWindow() {
    // Checks the main window and every dialog that is a direct child of it.
    QList<QWidget*> all = {main()};
    for (QObject* o : main()->children())
      if (auto* d = qobject_cast<QDialog*>(o)) all << d;
    for (QWidget* window : all) {
      QStringList windowKeys;
      for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->window() == window) windowKeys << QKeySequence::mnemonic(b->text()).toString();
      // Only a label with a buddy passes its access key on, so labels without one are skipped.
      for (QLabel* l : window->findChildren<QLabel*>())
        if (l->buddy() && l->window() == window)
          windowKeys << QKeySequence::mnemonic(l->text()).toString();
      for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        if (bar->window() == window)
          for (QAction* a : bar->actions())
            windowKeys << QKeySequence::mnemonic(a->text()).toString();
      // Controls without an access key give empty strings. Those are removed so that they do not
      // count as duplicates.
      windowKeys.removeAll(QString());
      // The set collapses duplicates, so equal sizes mean each key appears once.
      QCOMPARE(QSet<QString>(windowKeys.begin(), windowKeys.end()).size(), windowKeys.size());

      // A menu is counted for the window that holds its parent widget. Menus without a parent are
      // skipped.
      for (QMenu* menu : window->findChildren<QMenu*>()) {
        if (!menu->parentWidget() || menu->parentWidget()->window() != window) continue;
        QStringList menuKeys;
        for (QAction* a : menu->actions()) {
          // Separators carry no text and need no access key.
          if (a->isSeparator()) continue;
          const QString key = QKeySequence::mnemonic(a->text()).toString();
          // An item without an access key fails, and the message names the window and the item's
          // text.
          QVERIFY2(!key.isEmpty(), qPrintable(window->objectName() + ": " + a->text()));
          menuKeys << key;
        }
        QVERIFY2(QSet<QString>(menuKeys.begin(), menuKeys.end()).size() == menuKeys.size(),
                 qPrintable(window->objectName() + ": " + menuKeys.join(' ')));
      }
    }
  }

  void tabOrderFollowsTheLayout_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("order");
    // Names are object names within the window. "rgLaw/0" and "rgLaw/4" are the first and fifth
    // radio items of the group, and only those two are checked from it.
    QTest::newRow("main window") << "frmMain"
                                 << QStringList{"sgQuantityCharacteristics",
                                                "cbSetClassCount",
                                                "classCount",
                                                "cbFn",
                                                "rbDontDrop",
                                                "rbGammaDrop",
                                                "gamma1",
                                                "gamma2",
                                                "rbIntervalDrop",
                                                "LeftValue",
                                                "RightValue",
                                                "btnGetPower",
                                                "btnGetLn",
                                                "btnGetStandart",
                                                "btnGetExp",
                                                "btnGetPositive",
                                                "btnGetFirstValues",
                                                "rgLaw/0",
                                                "rgLaw/4",
                                                "sgSample"};
    QTest::newRow("series creation")
        << "frmSeriesCreation"
        << QStringList{"rgType/0", "eCount", "eL", "eS", "eB", "Button1", "textResult"};
    QTest::newRow("experiment") << "frmParamsCheck"
                                << QStringList{"rgType/2",    "eCount",  "eL",     "eA",
                                               "eCheckCount", "Button1", "details"};
    QTest::newRow("composition") << "frmCreateStatObj"
                                 << QStringList{"btChoose", "Button1", "props",
                                                "objname",  "btSave",  "selprops"};
    QTest::newRow("two series") << "frmCheckVariants"
                                << QStringList{"data",   "Select",        "ClearList",
                                               "isLock", "normalResults", "textResults"};
    QTest::newRow("two-dimensional")
        << "frm2D"
        << QStringList{"CheckBox9", "CheckBox1", "CheckBox4", "CheckBox5", "CheckBox8", "myout"};
  }

  void tabOrderFollowsTheLayout() {
    QFETCH(QString, window);
    QFETCH(QStringList, order);
    // frmMain is the main window itself. The other names are dialogs found under it.
    QWidget* top =
        window == "frmMain" ? static_cast<QWidget*>(main()) : main()->findChild<QDialog*>(window);
    QVERIFY(top);
    // "group/i" names item i of a radio group.
    QList<QWidget*> expected;
    for (const QString& name : order) {
      QWidget* found = nullptr;
      if (name.contains('/')) {
        auto* group = top->findChild<QWidget*>(name.section('/', 0, 0));
        // value() gives null for an index past the last radio item, so QVERIFY2 reports the name
        // instead of crashing.
        found = group->findChildren<QRadioButton*>().value(name.section('/', 1).toInt());
      } else {
        found = top->findChild<QWidget*>(name);
      }
      QVERIFY2(found, qPrintable(name));
      expected << found;
    }
    // The chain must hold exactly these widgets in this order.
    QCOMPARE(tabChain(top, expected), expected);
  }

  // The selection dialog's radio items are made when it is shown: they still come between the
  // grid and the buttons.
  void radioItemsMadeLaterKeepTheirPlaceInTheTabOrder() {
    // Two properties of two values each. They are passed to the selection dialog as the current
    // first and second choices.
    statorium::TStatsObject obj;
    obj.addValues(statorium::TValues({1, 2}));
    obj.addValues(statorium::TValues({3, 4}));
    TfrmSelect* select = windows->frmSelect;
    // The dialog is rejected as soon as it is shown. Its radio items remain afterwards, so the tab
    // order can be checked once ShowModal returns.
    prompter->dialogScripts.push_back([](QDialog*) { return int(QDialog::Rejected); });
    const statorium::TValues* first = &obj.Prop(0);
    const statorium::TValues* second = &obj.Prop(1);
    select->ShowModal(obj, &first, &second);
    QList<QWidget*> expected = {select->findChild<QWidget*>("datas")};
    // Radio items of the first group come before those of the second, each group in findChildren
    // order.
    for (const char* group : {"rgFirst", "rgSecond"})
      for (QRadioButton* rb : select->findChild<QWidget*>(group)->findChildren<QRadioButton*>())
        expected << rb;
    expected << select->findChild<QWidget*>("ok") << select->findChild<QWidget*>("BitBtn1");
    // Seven means the grid, four radio items in all, and the two buttons.
    QCOMPARE(expected.size(), 7);
    QCOMPARE(tabChain(select, expected), expected);
  }

  // ---- Files dropped from the desktop -------------------------------------------------------

  void aFileDroppedOnTheMainWindowOpensLikeOpen_data() {
    QTest::addColumn<QString>("target");  // the window itself or a control under the pointer
    QTest::newRow("on the window") << "frmMain";
    QTest::newRow("on the chart") << "chSampleChat";
    QTest::newRow("on the characteristics grid") << "sgQuantityCharacteristics";
  }

  void aFileDroppedOnTheMainWindowOpensLikeOpen() {
    QFETCH(QString, target);
    const QString first = file("first.txt", "3\n1\n2\n");
    const QString second = file("second.txt", "9\n");
    // Controls are looked up by object name under the main window.
    QWidget* on = target == "frmMain" ? main() : w(qPrintable(target));
    // A scroll area receives mouse events and drops through its viewport, so the drag starts there
    // and walks up from it.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(on)) on = area->viewport();
    // Two files are dropped. Only the first is loaded: the title shows its path, and its values 3,
    // 1, 2 appear sorted as 1, 2, 3.
    QVERIFY(drop(on, {url(first), url(second)}));
    QCOMPARE(main()->windowTitle(), "Statorium: " + first);
    QCOMPARE(sampleValues(), (Values{1, 2, 3}));
    // After the load, the sample's context menu exists, as it does after Open.
    QVERIFY(main()->samplePopupMenu());
  }

  void dragsWithoutFilesAreRefused_data() {
    QTest::addColumn<QList<QUrl>>("urls");
    // A remote address, a folder and an empty list carry no local file to read.
    QTest::newRow("a web address") << QList<QUrl>{QUrl("https://example.org/data.txt")};
    QTest::newRow("a folder") << QList<QUrl>{QUrl::fromLocalFile(QDir::tempPath())};
    QTest::newRow("nothing") << QList<QUrl>{};
  }

  void dragsWithoutFilesAreRefused() {
    QFETCH(QList<QUrl>, urls);
    // A refused drag leaves the title as it is after start-up.
    QVERIFY(!drop(main(), urls));
    QCOMPARE(main()->windowTitle(), QString("Statorium"));
    // The check window refuses the same drags, and its list stays empty.
    QVERIFY(!drop(windows->frmCheckVariants, urls));
    QCOMPARE(windows->frmCheckVariants->findChild<QListWidget*>("data")->count(), 0);
  }

  void anUnreadableDroppedFileShowsOneError() {
    open(file("s.txt", "5\n6\n8\n11\n15\n20\n26\n"));
    // A missing file is still a local file, so the drag is taken and the failure is reported
    // afterwards.
    QVERIFY(drop(main(), {url(QString::fromStdString(dir->file("missing.txt")))}));
    // Exactly one error with this text, and the sample loaded before stays as it was.
    QCOMPARE(prompter->errors,
             QStringList{QString::fromStdString("Cannot open file \"" + dir->file("missing.txt") +
                                                "\". No such file or directory")});
    QCOMPARE(sampleValues(), (Values{5, 6, 8, 11, 15, 20, 26}));
  }

  void filesDroppedOnACheckWindowJoinItsListUnchecked_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("target");
    QTest::newRow("two series, on the list") << "frmCheckVariants"
                                             << "data";
    QTest::newRow("two series, on a memo") << "frmCheckVariants"
                                           << "textResults";
    QTest::newRow("many series, on the window") << "frmCheckManyVariants"
                                                << "frmCheckManyVariants";
  }

  void filesDroppedOnACheckWindowJoinItsListUnchecked() {
    QFETCH(QString, window);
    QFETCH(QString, target);
    // Each row drops on the check window, on its list or on its memo. The drag walks up from the
    // control until some widget takes it.
    auto* check = main()->findChild<QDialog*>(window);
    auto* list = check->findChild<QListWidget*>("data");
    auto* memo = check->findChild<QPlainTextEdit*>("textResults");
    const QString before = memo->toPlainText();
    // When the target names the window itself, the drop goes to the dialog.
    QWidget* on = target == window ? check : check->findChild<QWidget*>(target);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(on)) on = area->viewport();
    const QString a = file("a.txt", "1\n2\n3\n"), b = file("b.txt", "2\n4\n6\n");
    QVERIFY(drop(on, {url(a), url(b)}));
    // Both files are added in the order dropped. The second, newly added entry is left unchecked.
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), a);
    QCOMPARE(list->item(1)->text(), b);
    QCOMPARE(list->item(1)->checkState(), Qt::Unchecked);
    QCOMPARE(memo->toPlainText(), before);  // adding does not rerun the check
  }

  void filesDroppedOnTheCompositionBecomeCandidates() {
    TfrmCreateStatObj* compose = windows->frmCreateStatObj;
    const QString a = file("a.txt", "1\n2\n"), empty = file("empty.txt", "");
    const QString b = file("b.txt", "5\n");
    // Three files are dropped on the selected-properties grid. They arrive in the candidates grid,
    // props.
    QVERIFY(drop(compose->findChild<TStringGrid*>("selprops")->viewport(),
                 {url(a), url(empty), url(b)}));
    auto* props = compose->findChild<TStringGrid*>("props");
    // The empty file adds no row, so b follows a directly.
    QCOMPARE(props->model()->rowCount(), 3);  // two candidates and the empty last row
    QCOMPARE(props->cellText(0, 0), a);
    QCOMPARE(props->cellText(1, 0), b);
  }

  // ---- Copy -----------------------------------------------------------------------------------

  // Loads 1, 2.5, 3, 4, ... so that the first row is full and the second holds one value, and
  // shows the grid; returns the grid's column count.
  int showTwoRowSample() {
    // Page 1 holds the sample grid, which must be shown for its selection and focus to work.
    w<QTabWidget>("pages")->setCurrentIndex(1);
    // A one-value file is opened first only to read the grid's column count.
    open(file("one.txt", "1\n"));
    const int cols = sampleGrid()->model()->columnCount();
    std::string values = "1\n2.5\n";
    // The loop adds cols - 1 values, so cols + 1 values in all. For cols = 5 that is 1, 2.5, 3, 4,
    // 5, 6: row 0 is full and row 1 holds 6.
    for (int v = 3; v <= cols + 1; ++v) values += std::to_string(v) + "\n";
    open(file("s.txt", values));
    return cols;
  }

  void ctrlCCopiesTheSelectedCells_data() {
    QTest::addColumn<char>("separator");
    QTest::addColumn<QRect>("selection");  // columns x, rows y
    QTest::addColumn<QString>("expected");
    // Columns 1 and 2 of rows 0 and 1: row 0 gives 2.5 and 3, and row 1 gives two empty cells. The
    // result is "2.5\t3\n\t".
    QTest::newRow("a rectangle") << '.' << QRect(1, 0, 2, 2) << "2.5\t3\n\t";
    // With a comma as the decimal mark, the copied cell reads 2,5.
    QTest::newRow("one cell under a comma locale") << ',' << QRect(1, 0, 1, 1) << "2,5";
    // An empty selection copies the whole grid. The expected text is built below.
    QTest::newRow("nothing selected: all") << '.' << QRect() << QString();
  }

  void ctrlCCopiesTheSelectedCells() {
    QFETCH(char, separator);
    QFETCH(QRect, selection);
    QFETCH(QString, expected);
    // Sets the decimal mark for the rest of the test.
    statorium::DecimalSeparatorScope scope(separator);
    const int cols = showTwoRowSample();
    // The rectangle rows reach column 2, so the grid needs more columns than that.
    QVERIFY(cols > 3);
    if (selection.isEmpty()) {
      QStringList first = {"1", "2.5"};
      for (int v = 3; v <= cols; ++v) first << QString::number(v);
      // For cols = 5: "1\t2.5\t3\t4\t5\n6\t\t\t\t". The four tabs after 6 stand for row 1's empty
      // cells.
      expected = first.join('\t') + '\n' + QString::number(cols + 1) + QString(cols - 1, '\t');
    }
    sampleGrid()->clearSelection();
    if (!selection.isEmpty()) {
      const QAbstractItemModel* m = sampleGrid()->model();
      // Selects from the top-left index to the bottom-right index, replacing any earlier
      // selection.
      sampleGrid()->selectionModel()->select(
          QItemSelection(m->index(selection.top(), selection.left()),
                         m->index(selection.bottom(), selection.right())),
          QItemSelectionModel::ClearAndSelect);
    }
    // The clipboard is cleared so that text left from before cannot match.
    QGuiApplication::clipboard()->clear();
    activateMain();
    // Ctrl+C acts on the focused grid, so focus goes there first.
    sampleGrid()->setFocus();
    QTest::keyClick(sampleGrid(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard(), expected);
  }

  void copyingAllOfAGridTakesItsCaptions() {
    open(file("s.txt", "1\n2\n3\n4\n5\n6\n7\n8\n"));
    auto* grid = w<QTableWidget>("sgQuantityCharacteristics");
    // With nothing selected, Copy takes the whole grid together with its captions.
    grid->clearSelection();
    // The grid's context menu is its child.
    QMenu* menu = grid->findChild<QMenu*>();
    QVERIFY(menu);
    action(menu, "Copy1")->trigger();
    const QStringList lines = clipboard().split('\n');
    QCOMPARE(lines.size(), 8);
    // The header line starts with an empty cell for the corner, then the four column captions.
    QCOMPARE(lines[0], QString("\tLeft edge (0.05)\tValue\tRight edge (0.05)\t"
                               "Quadratic Average of values"));
    // Each row starts with its row caption and has four values after it, which makes five fields.
    QVERIFY2(lines[1].startsWith(grid->verticalHeaderItem(0)->text() + '\t'), qPrintable(lines[1]));
    QCOMPARE(lines[1].split('\t').size(), 5);
  }

  void memosCopyTheirSelectionOrAllOfThem() {
    TfrmCheckVariants* check = windows->frmCheckVariants;
    // The memo can take focus only while the check window is shown. The checks therefore run
    // inside the script, which returns Accepted only if both clipboard texts match.
    prompter->dialogScripts.push_back([&](QDialog*) {
      auto* memo = check->findChild<QPlainTextEdit*>("textResults");
      memo->setPlainText("first line\nsecond line");
      QApplication::setActiveWindow(check);
      if (!QTest::qWaitForWindowActive(check)) return int(QDialog::Rejected);
      memo->setFocus();
      // With no selection, Ctrl+C copies the whole memo.
      QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
      const QString all = clipboard();
      QTextCursor cursor = memo->textCursor();
      cursor.setPosition(6);
      // Positions 6 to 17 of "first line\nsecond line" span "line\nsecond": 6 is the l of the
      // first "line", 10 is the line break, and 17 is the blank after "second".
      cursor.setPosition(17, QTextCursor::KeepAnchor);
      memo->setTextCursor(cursor);
      QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
      return all == "first line\nsecond line" && clipboard() == "line\nsecond"
                 ? int(QDialog::Accepted)
                 : int(QDialog::Rejected);
    });
    QCOMPARE(prompter->execDialog(check), int(QDialog::Accepted));
  }

  // ---- Export ---------------------------------------------------------------------------------

  void gridsExportInTheFormatOfTheExtension_data() {
    QTest::addColumn<char>("separator");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // The first row as shown: the three values, then the row's empty cells.
    QTest::newRow("text") << '.' << "grid.txt"
                          << "1.5\t2\t4\t\t";
    QTest::newRow("CSV") << '.' << "grid.csv"
                         << "1.5,2,4,,";
    // When the comma is the decimal mark, fields are split by semicolons. The upper-case extension
    // still selects CSV.
    QTest::newRow("CSV under a comma locale") << ',' << "grid.CSV"
                                              << "1,5;2;4;;";
    // HTML writes each cell of the row as a td element.
    QTest::newRow("HTML") << '.' << "grid.html"
                          << "<tr><td>1.5</td><td>2</td><td>4</td><td></td>";
  }

  void gridsExportInTheFormatOfTheExtension() {
    QFETCH(char, separator);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    statorium::DecimalSeparatorScope scope(separator);
    open(file("s.txt", "4\n1.5\n2\n"));
    const QString path = QString::fromStdString(dir->file(name.toStdString()));
    prompter->saveFileAnswers.push_back(path);
    action(main()->samplePopupMenu(), "Export1")->trigger();
    // The save dialog offers all three formats, whichever one the answer picks.
    const TFileDialogOptions& o = prompter->fileDialogs.last();
    QCOMPARE(o.filter, QString("Text file (*.txt);;CSV file (*.csv);;HTML file (*.html)"));
    const QString written = QString::fromStdString(TempDir::read(path.toStdString()));
    // The expected row may begin the file or come after earlier lines, such as captions.
    QVERIFY2(written.startsWith(expected) || written.contains("\n" + expected),
             qPrintable(written.left(200)));
    // The HTML page carries the window title.
    if (name.endsWith(".html")) QVERIFY(written.contains("<title>Statorium: "));
  }

  void reportsExportAsTheirLines() {
    auto* memo = windows->frm2D->findChild<QTextEdit*>("myout");
    // The angle brackets test escaping in the HTML file.
    memo->setPlainText("r = 0.5 <significant>\nn = 10");
    const std::string path = dir->file("report.html");
    prompter->saveFileAnswers.push_back(QString::fromStdString(path));
    action(memo->findChild<QMenu*>(), "Export1")->trigger();
    // Each line of the report is written into one pre block, with < and > escaped.
    QVERIFY(TempDir::read(path).find("<pre>\nr = 0.5 &lt;significant&gt;\nn = 10\n</pre>") !=
            std::string::npos);
    // The save dialog suggests "Report" as the file name.
    QCOMPARE(prompter->fileDialogs.last().fileName, QString("Report"));
  }

  void chartsExportAsPicturesOfTheSizeAsked_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("size");
    // Sizes are parsed from "width x height". Blanks are allowed and the x may be upper case. Text
    // that is not a size, or a width of 20000, is refused.
    QTest::addColumn<QSize>("expected");  // invalid: no file is written
    QTest::newRow("PNG") << "chart.png"
                         << "640x480" << QSize(640, 480);
    QTest::newRow("PNG, blanks and a capital X") << "c.png"
                                                 << " 300 X 200 " << QSize(300, 200);
    QTest::newRow("PDF") << "chart.pdf"
                         << "800x600" << QSize(800, 600);
    QTest::newRow("a size that is no size") << "bad.png"
                                            << "big" << QSize();
    QTest::newRow("too large") << "huge.png"
                               << "20000x100" << QSize();
  }

  void chartsExportAsPicturesOfTheSizeAsked() {
    QFETCH(QString, name);
    QFETCH(QString, size);
    QFETCH(QSize, expected);
    // Nine values, so the chart has something to draw.
    open(file("s.txt", "1\n2\n2\n3\n3\n3\n4\n4\n5\n"));
    const std::string path = dir->file(name.toStdString());
    prompter->saveFileAnswers.push_back(QString::fromStdString(path));
    prompter->inputAnswers.push_back(size);
    action(w("PopupMenu1"), "Export1")->trigger();
    // The size question shows its title, its label and 800x600 as the default, recorded here
    // joined by bars.
    QCOMPARE(prompter->inputPrompts.last(),
             QString("Export|Picture size in pixels (width x height)|800x600"));
    QCOMPARE(prompter->fileDialogs.last().filter,
             QString("PNG image (*.png);;PDF document (*.pdf)"));
    if (!expected.isValid()) {
      // A refused size gives one message and writes no file. The errors list stays empty as well.
      QCOMPARE(prompter->messages, QStringList{"Wrong picture size!"});
      QVERIFY(!std::filesystem::exists(path));
    } else if (name.endsWith(".pdf")) {
      // A PDF file begins with "%PDF".
      QVERIFY(TempDir::read(path).starts_with("%PDF"));
    } else {
      // The PNG file is read back and must have the size that was asked for.
      QCOMPARE(QImage(QString::fromStdString(path)).size(), expected);
    }
    QVERIFY(prompter->errors.isEmpty());
  }

  void theTwoDimensionalChartHasAnExportMenu() {
    auto* chart = windows->frm2D->findChild<TChartView*>("Chart1");
    const std::string path = dir->file("field.png");
    prompter->saveFileAnswers.push_back(QString::fromStdString(path));
    prompter->inputAnswers.push_back(QString("200x100"));
    // The two-dimensional chart carries its own context menu with Export.
    action(chart->findChild<QMenu*>(), "Export1")->trigger();
    QCOMPARE(QImage(QString::fromStdString(path)).size(), QSize(200, 100));
  }

  // Copy on a chart's menu (and Ctrl+C on the chart) puts the picture it shows on the
  // clipboard.
  void chartsCopyAsPictures() {
    open(file("s.txt", "1\n2\n2\n3\n3\n3\n4\n4\n5\n"));
    auto* sample = main()->findChild<TChartView*>("chSampleChat");
    auto* field = windows->frm2D->findChild<TChartView*>("Chart1");
    using ChartMenu = std::pair<TChartView*, QWidget*>;
    // The main window's chart uses the menu PopupMenu1. The two-dimensional chart uses its own
    // child menu.
    for (const auto& [chart, menu] : {ChartMenu{sample, w("PopupMenu1")},
                                      ChartMenu{field, field->findChild<QMenu*>()}}) {
      // The resize fixes the size of the picture the chart gives.
      chart->resize(321, 123);
      // Clearing first means an image from an earlier step cannot pass the checks.
      QGuiApplication::clipboard()->clear();
      action(menu, "CopyChart1")->trigger();
      const QImage copied = QGuiApplication::clipboard()->image();
      QCOMPARE(copied.size(), QSize(321, 123));
      // The copied image must equal the picture the chart gives.
      QCOMPARE(copied, chart->picture());
      QGuiApplication::clipboard()->clear();
      // Ctrl+C on the chart itself must copy a picture of the same size.
      QTest::keyClick(chart, Qt::Key_C, Qt::ControlModifier);
      QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(321, 123));
    }
    QVERIFY(prompter->errors.isEmpty());
  }

  void aCancelledExportWritesNothing() {
    open(file("s.txt", "1\n2\n4\n7\n11\n16\n22\n"));
    // The grid export is cancelled at the save question.
    prompter->saveFileAnswers.push_back(QString());
    action(main()->samplePopupMenu(), "Export1")->trigger();
    // The chart export gets a file name, but its size question is cancelled, so c.png must not be
    // written. Neither cancellation reports an error.
    prompter->saveFileAnswers.push_back(QString::fromStdString(dir->file("c.png")));
    prompter->inputAnswers.push_back(std::nullopt);
    action(w("PopupMenu1"), "Export1")->trigger();
    QVERIFY(!std::filesystem::exists(dir->file("c.png")));
    QVERIFY(prompter->errors.isEmpty());
  }

  // ---- CSV in the comma-decimal form ---------------------------------------------------------

  void opensASemicolonCsvUnderACommaLocale() {
    statorium::DecimalSeparatorScope comma(',');
    // The file has two columns, so the selection dialog comes up. Index 1 picks the second column,
    // y.
    prompter->dialogScripts.push_back([](QDialog* d) {
      qobject_cast<TfrmSelect*>(d)->setFirstIndex(1);
      return int(QDialog::Accepted);
    });
    open(file("table.csv", "x;y\n1,5;2,5\n3;-4,25\n"));
    // The y values 2,5 and -4,25 are read with comma decimals and sorted.
    QCOMPARE(sampleValues(), (Values{-4.25L, 2.5L}));
    // The grid shows the value with the comma decimal mark.
    QCOMPARE(sampleGrid()->cellText(0, 0), QString("-4,25"));
  }

  // ---- Undo and redo of the working sample ---------------------------------------------------

  void everyChangeOfTheSampleUndoesAndRedoes_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<Values>("changed");
    QTest::addColumn<QString>("modeAfter");  // the radio button checked after the change
    // Inserting 2.5 into 1, 2, 4, 8 puts it in sorted place.
    QTest::newRow("insert") << "insert 2.5" << Values{1, 2, 2.5L, 4, 8} << "rbDontDrop";
    // Deletes the value in column 1 of row 0, which is 2.
    QTest::newRow("delete") << "delete 1" << Values{1, 4, 8} << "rbDontDrop";
    QTest::newRow("ln") << "Ln" << Values{} << "rbDontDrop";  // whatever the logarithms give
    // Power 2 squares each value: 1, 4, 16, 64.
    QTest::newRow("power") << "Power 2" << Values{1, 4, 16, 64} << "rbDontDrop";
    // With 5 as the right edge, interval mode keeps 1, 2 and 4 and checks rbIntervalDrop.
    QTest::newRow("interval mode") << "interval" << Values{1, 2, 4} << "rbIntervalDrop";
  }

  void everyChangeOfTheSampleUndoesAndRedoes() {
    QFETCH(QString, change);
    QFETCH(Values, changed);
    QFETCH(QString, modeAfter);
    // 4, 1, 8, 2 loads as 1, 2, 4, 8. Loading leaves nothing to undo.
    open(file("s.txt", "4\n1\n8\n2\n"));
    const Values loaded = {1, 2, 4, 8};
    QVERIFY(!action(main(), "Undo1")->isEnabled());
    if (change.startsWith("insert")) {
      prompter->inputAnswers.push_back(change.section(' ', 1));
      action(main(), "Insertvalue1")->trigger();
    } else if (change.startsWith("delete")) {
      // Makes column n of row 0 the current cell, the one Delete removes.
      sampleGrid()->setCurrentIndex(
          sampleGrid()->model()->index(0, change.section(' ', 1).toInt()));
      action(main(), "Deletevalue1")->trigger();
    } else if (change == "Ln") {
      w<QPushButton>("btnGetLn")->click();
    } else if (change.startsWith("Power")) {
      prompter->inputAnswers.push_back(change.section(' ', 1));
      w<QPushButton>("btnGetPower")->click();
    } else {
      w<QLineEdit>("RightValue")->setText("5");
      w<QRadioButton>("rbIntervalDrop")->click();
    }
    // The Ln row takes the values after the change as its expected ones, so only the undo and redo
    // round trip is checked for it.
    if (changed.empty()) changed = sampleValues();
    QCOMPARE(sampleValues(), changed);
    // A change that left the sample as loaded would make the round trip prove nothing.
    QVERIFY(changed != loaded);
    activateMain();
    // Undo must also restore the mode and disable the right edge, not only the values.
    keys(main(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(sampleValues(), loaded);
    QVERIFY(w<QRadioButton>("rbDontDrop")->isChecked());
    QVERIFY(!w<QLineEdit>("RightValue")->isEnabled());
    // Cell (0, 3) shows 8, the fourth value of the loaded sample, so the grid was redrawn and not
    // only the data restored.
    QCOMPARE(sampleGrid()->cellText(0, 3), QString("8"));  // the refresh chain ran
    // The change was the only step, so after one undo nothing is left to undo.
    QVERIFY(!action(main(), "Undo1")->isEnabled());
    // Redo must bring back the values, the mode and the count of values.
    keys(main(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    QCOMPARE(sampleValues(), changed);
    QVERIFY(w<QRadioButton>(qPrintable(modeAfter))->isChecked());
    QCOMPARE(main()->variants().m_Total, int32_t(changed.size()));
    QVERIFY(!action(main(), "Redo1")->isEnabled());
  }

  void undoGoesBackOneStepAtATimePastInitial() {
    open(file("s.txt", "1\n2\n3\n"));
    // Steps so far: insert 10, standardize, and first values, which restores 1, 2, 3.
    prompter->inputAnswers.push_back(QString("10"));
    action(main(), "Insertvalue1")->trigger();
    w<QPushButton>("btnGetStandart")->click();
    const Values standard = sampleValues();
    w<QPushButton>("btnGetFirstValues")->click();
    QCOMPARE(sampleValues(), (Values{1, 2, 3}));
    // Each Undo goes back one step: first to the standardized values, then to 1, 2, 3, 10.
    action(main(), "Undo1")->trigger();
    QCOMPARE(sampleValues(), standard);
    action(main(), "Undo1")->trigger();
    QCOMPARE(sampleValues(), (Values{1, 2, 3, 10}));
    // A new change forgets what could be redone.
    w<QPushButton>("btnGetExp")->click();
    QVERIFY(!action(main(), "Redo1")->isEnabled());
    // After the two undos only the insert is left. The exponent adds one step, giving 2, and the
    // undone steps are gone.
    QCOMPARE(main()->history().undoCount(), 2);
  }

  void aChangeThatChangesNothingIsNoStep() {
    open(file("s.txt", "1\n2\n3\n"));
    w<QPushButton>("btnGetFirstValues")->click();
    // On a sample that was just loaded, neither button changes any value, so neither records a
    // step.
    w<QPushButton>("btnGetPositive")->click();  // nothing negative to move
    QVERIFY(!main()->history().canUndo());
  }

  void loadingForgetsTheSteps() {
    open(file("a.txt", "1\n2\n"));
    w<QPushButton>("btnGetExp")->click();
    QVERIFY(action(main(), "Undo1")->isEnabled());
    // Loading by a drop clears the history just as Open does.
    QVERIFY(drop(main(), {url(file("b.txt", "5\n6\n"))}));
    QVERIFY(!action(main(), "Undo1")->isEnabled());
    QVERIFY(!main()->history().canUndo());
  }
};

// Creates the application and runs every private slot. The moc file must be included because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestConventions)
#include "tst_conventions.moc"
