// The main window driven offscreen through the scripted prompter: opening each kind of file,
// the sample grid, editing, saving, errors escaping a handler, and the progress of a long
// opening with its cancel.

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <random>

#include "app/about.h"
#include "app/commandline.h"
#include "app/mainwindow.h"
#include "app/programicon.h"
#include "app/windows.h"
#include "charts/chartview.h"
#include "core/base/numtext.h"
#include "core/base/version.h"
#include "core/model/statsobject.h"
#include "core/model/values.h"
#include "core/session/readahead.h"
#include "dialogs/selectdialog.h"
#include "tests/core/packagewriters.h"
#include "tests/support/appfixture.h"
#include "tests/support/fakeprompter.h"
#include "tests/support/tempdir.h"
#include "tests/support/windowtexts.h"
#include "widgets/radiogroup.h"
#include "widgets/reportentry.h"
#include "widgets/reportwindow.h"
#include "widgets/settle.h"
#include "widgets/stringgrid.h"

using statorium::test::TempDir;

// Each test slot runs between init and cleanup, which start and end the application through the
// fixture, so the checks read a fresh window set. The tests script the prompter: answers are
// pushed before the action that asks for them. Afterwards the tests check what the prompter
// recorded, such as errors, messages, captions, dialogs shown and progress reports.
class TestMainWindow : public QObject, public TAppFixture<> {
  Q_OBJECT

 private:
  // Looked up by object name on every call, so it returns the grid of the current main window even
  // after a test restarts the application.
  TStringGrid* grid() { return main()->findChild<TStringGrid*>("sgSample"); }
  QAction* action(const char* name) { return main()->findChild<QAction*>(name); }

  // Opens a file through the menu as a user does.
  void open(const std::string& path) {
    // The answer has to be queued before the trigger, because the Open action asks the prompter
    // for a file name while trigger runs; queued afterwards, it would be left for the next
    // question.
    prompter->openFileAnswers.push_back(QString::fromStdString(path));
    action("Open1")->trigger();
  }

  // Reads every column of the row, including the empty cells past the sample's end;
  // deletesTheSelectedValue relies on that to see an empty third cell.
  QStringList gridRow(int row) {
    QStringList cells;
    for (int c = 0; c < grid()->model()->columnCount(); ++c) cells << grid()->cellText(row, c);
    return cells;
  }

  // The working sample, which the tests always expect sorted; it differs from fileData(), which
  // keeps the loaded values and is left alone by inserting and deleting.
  std::vector<long double> sampleValues() { return main()->sample().data(); }

  // The first property holds three values and the second four, so a wrong choice shows at once:
  // choosing the second must give {10, 20, 30, 40}, sorted from {30, 10, 20, 40}.
  std::string twoPropertyObject() {
    statorium::TStatsObject obj;
    obj.name = "pair";
    obj.addValues(statorium::TValues({3, 1, 2}));
    obj.addValues(statorium::TValues({30, 10, 20, 40}));
    const std::string path = dir->file("pair.sta");
    obj.writeObject(path);
    return path;
  }

  // Selects cell (row, column) of the sample grid.
  void selectCell(int row, int column) {
    // Only the current index changes here; Deletevalue1 acts on that cell, and the grid's tool tip
    // follows it.
    grid()->setCurrentIndex(grid()->model()->index(row, column));
  }

 private slots:
  void init() { startApplication(); }

  void cleanup() { endApplication(); }

  // Names and captions are compared pair by pair in creation order, so the three "Similarity
  // check" captions are told apart only by their position next to their names.
  void startsWithEveryWindowInOrder() {
    const QStringList names = {"frmClassTable",
                               "frmSelect",
                               "frmCreateStatObj",
                               "frmCheckVariants",
                               "frmCheckManyVariants",
                               "frmSeriesCreation",
                               "frmParamsCheck",
                               "frmPairMatch",
                               "frmND",
                               "frm2D",
                               "frmNTransform",
                               "frmNCheck",
                               "frmRegression",
                               "frmAboutBox",
                               "frmSettings",
                               "frmReport"};
    const QStringList captions = {"Class data",
                                  "Select characteristics",
                                  "Statobject creation...",
                                  "Similarity check",
                                  "Similarity check",
                                  "Series creation...",
                                  "Parameters check...",
                                  "Pair match",
                                  "Multi-dimensional analysis",
                                  "Two-dimensional analysis",
                                  "Data transformation",
                                  "Similarity check",
                                  "Regression...",
                                  "About",
                                  "Settings",
                                  "Report"};
    // The windows after the main one, in the order they were created.
    QStringList createdNames, createdCaptions;
    // children() keeps the order in which children were added, and the cast keeps only dialogs, so
    // the window's actions, menus and widgets do not enter the lists.
    for (QObject* o : main()->children()) {
      if (auto* w = qobject_cast<QDialog*>(o)) {
        createdNames << w->objectName();
        createdCaptions << w->windowTitle();
      }
    }
    QCOMPARE(createdNames, names);
    QCOMPARE(createdCaptions, captions);

    QCOMPARE(main()->windowTitle(), QString("Statorium"));
    QCOMPARE(main()->findChild<QTabWidget*>("pages")->currentIndex(), 0);
    QCOMPARE(main()->findChild<QTabWidget*>("pcDataDisplay")->currentIndex(), 0);
    // A fresh window starts with item 4 of the law group selected and with the probability edit
    // disabled, because the "don't drop" mode is checked.
    QCOMPARE(main()->findChild<TRadioGroup*>("rgLaw")->itemIndex(), 4);
    QCOMPARE(main()->findChild<QLineEdit*>("gamma1")->text(), QString("0.05"));
    QVERIFY(!main()->findChild<QLineEdit*>("gamma1")->isEnabled());
    QVERIFY(main()->findChild<QRadioButton*>("rbDontDrop")->isChecked());
    QCOMPARE(grid()->model()->rowCount(), 1);
    QCOMPARE(grid()->model()->columnCount(), 1);
    // No pop-up menu exists before a sample is loaded; opensATextFile shows that one appears after
    // the first load.
    QCOMPARE(main()->samplePopupMenu(), nullptr);
  }

  void edgesUseTheLocaleSeparator() {
    // The scope sets a comma as the decimal separator until it ends, so only windows built inside
    // it are affected; the fixture's own window was built before and still reads "0.05".
    statorium::DecimalSeparatorScope comma(',');
    TApplicationWindows other(*prompter);
    QCOMPARE(other.frmMain->findChild<QLineEdit*>("gamma2")->text(), QString("0,05"));
  }

  // The desktop program's start: the main window and what opening a file needs at once, the
  // other windows once the main window has painted, every "Add to report" sending to the report.
  void theStartMakesTheOtherWindowsAfterTheFirstPaint() {
    // MainWindowFirst builds the main window and the two windows that opening a file needs at once
    // (select and settings). The checks below confirm that the report, 2D, ND and class-table
    // windows are not yet made.
    TApplicationWindows start(*prompter, TApplicationWindows::Start::MainWindowFirst);
    QVERIFY(start.frmSelect && start.frmSettings);
    QVERIFY(!start.frmReport && !start.frm2D && !start.frmND && !start.frmClassTable);
    start.frmMain->show();
    // Load runs before the other windows exist, which shows that opening a file needs only the
    // windows built so far; the values come back sorted as {1.5, 2, 3, 5, 8}.
    start.frmMain->Load(QString::fromStdString(dir->write("s.txt", "3\n1.5\n2\n8\n5\n")));
    QCOMPARE(start.frmMain->sample().data(), (std::vector<long double>{1.5, 2, 3, 5, 8}));
    // Creation is deferred, not done by this call: the report is still null right after it, and
    // QTRY_VERIFY then spins the event loop until the paint has made it.
    start.createOthersAfterNextPaint();
    QVERIFY(!start.frmReport);
    QTRY_VERIFY(start.frmReport != nullptr);
    for (const void* w : std::initializer_list<const void*>{
             start.frmClassTable, start.frmCreateStatObj, start.frmCheckVariants,
             start.frmCheckManyVariants, start.frmSeriesCreation, start.frmParamsCheck,
             start.frmPairMatch, start.frmND, start.frm2D, start.frmNTransform, start.frmNCheck,
             start.frmRegression, start.frmAboutBox})
      QVERIFY(w != nullptr);
    // Each "Add to report" action found among the main window's children must send to the report
    // window that was created late, not to a null sink.
    const QList<TReportAction*> reportActions = start.frmMain->findChildren<TReportAction*>();
    QVERIFY(!reportActions.isEmpty());
    for (const TReportAction* a : reportActions)
      QCOMPARE(a->sink(), static_cast<TReportSink*>(start.frmReport));
  }

  // Input that reaches the program before that paint (a key pressed at once) finds every window.
  void theStartMakesTheOtherWindowsBeforeTheFirstInput() {
    TApplicationWindows start(*prompter, TApplicationWindows::Start::MainWindowFirst);
    start.createOthersAfterNextPaint();
    QVERIFY(!start.frmAboutBox);
    // keyClick delivers the key without waiting for a paint, so the windows must be made by the
    // input itself; the About box and report exist right after it.
    QTest::keyClick(start.frmMain.get(), Qt::Key_A);
    QVERIFY(start.frmAboutBox && start.frmReport);
  }

  void opensATextFile() {
    // The values are read in file order as 3, 1.5, 2 and are shown sorted, so cell (0, 0) holds
    // 1.5 and cell (0, 2) holds 3.
    open(dir->write("s.txt", "3\n1.5\n2\n"));
    QCOMPARE(main()->windowTitle(), QString::fromStdString("Statorium: " + dir->file("s.txt")));
    QCOMPARE(main()->fileData().data(), (std::vector<long double>{1.5, 2, 3}));
    QCOMPARE(sampleValues(), (std::vector<long double>{1.5, 2, 3}));
    QCOMPARE(grid()->cellText(0, 0), QString("1.5"));
    QCOMPARE(grid()->cellText(0, 2), QString("3"));
    QCOMPARE(main()->variants().count(), 3);
    QVERIFY(main()->samplePopupMenu() != nullptr);
    // The dialog options of the last file question: it starts in the current directory, and its
    // first filter lists every readable kind of file.
    const TFileDialogOptions& o = prompter->fileDialogs.last();
    QCOMPARE(o.directory, QString("."));
    QVERIFY(
        o.filter.startsWith("Data files (*.txt *.csv *.sta EXP* NORM* WEIB* *.sav *.zsav *.por "
                            "*.dta *.sas7bdat *.xpt *.xlsx *.xls *.ods);;"));
  }

  void opensACsvFileSkippingItsHeader() {
    // The non-numeric first line of the CSV is taken as a header and skipped, which leaves 5 and
    // 4, sorted to {4, 5}.
    open(dir->write("s.csv", "length\n5\n4\n"));
    QCOMPARE(sampleValues(), (std::vector<long double>{4, 5}));
  }

  // The third row chooses the second property and then cancels; the expected values show that the
  // first property is loaded all the same.
  void opensAStatobjectAsksForTheProperty_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<std::vector<long double>>("expected");
    QTest::newRow("second chosen") << 1 << true << std::vector<long double>{10, 20, 30, 40};
    QTest::newRow("first chosen") << 0 << true << std::vector<long double>{1, 2, 3};
    QTest::newRow("cancel after choosing the second")
        << 1 << false << std::vector<long double>{1, 2, 3};
  }

  void opensAStatobjectAsksForTheProperty() {
    QFETCH(int, choice);
    QFETCH(bool, accept);
    QFETCH(std::vector<long double>, expected);
    bool secondEnabled = true;
    // The script runs while open() shows frmSelect, so capturing locals by reference is sound. It
    // records whether rgSecond is enabled, selects the first property and closes the dialog with
    // the row's answer.
    prompter->dialogScripts.push_back([&](QDialog* d) {
      auto* select = qobject_cast<TfrmSelect*>(d);
      secondEnabled = select->findChild<QWidget*>("rgSecond")->isEnabled();
      select->setFirstIndex(choice);
      return accept ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    open(twoPropertyObject());
    QCOMPARE(prompter->dialogsShown, QStringList{"frmSelect"});
    // With a single property to pick, the second radio group stays disabled.
    QVERIFY(!secondEnabled);
    QCOMPARE(sampleValues(), expected);
  }

  void aFileWithoutValuesShowsOneErrorAndChangesNothing_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("blank lines only") << QByteArray("  \n\t\n\r\n   ");
    QTest::newRow("a header and a word") << QByteArray("diameter\nabc\n1\n");
    // The explicit length of 12 keeps the embedded zero bytes, which a plain C string would cut
    // off.
    QTest::newRow("binary junk") << QByteArray(
        "\x7f"
        "ELF\x02\x01\x01\x00\x00\xff\xfe\x13",
        12);
  }

  void aFileWithoutValuesShowsOneErrorAndChangesNothing() {
    QFETCH(QByteArray, content);
    // A good file is opened first, so the caption and sample that the failed open must leave
    // untouched are not the empty defaults.
    open(dir->write("s.txt", "1\n2\n4\n7\n11\n16\n22\n"));
    const QString caption = main()->windowTitle();
    const std::string bad = dir->write("bad.dat", content.toStdString());
    open(bad);
    QCOMPARE(main()->windowTitle(), caption);
    QCOMPARE(sampleValues(), (std::vector<long double>{1, 2, 4, 7, 11, 16, 22}));
    // Exactly one error, naming the file, whatever kind of content lacks numbers.
    QCOMPARE(prompter->errors,
             QStringList{QString::fromStdString("The file \"" + bad + "\" holds no numbers.")});
  }

  // A header line names the sample, decimal commas are decimals, and a reading that stops early
  // says where.
  void aTextFileIsReadAsItIsWritten() {
    const std::string path =
        dir->write("d.txt", "diameter_mm\r\n10,1\r\n10,3\r\n9,9\r\n10,0\r\n10,2\r\nend\r\n");
    open(path);
    QCOMPARE(sampleValues(), (std::vector<long double>{9.9L, 10.0L, 10.1L, 10.2L, 10.3L}));
    QCOMPARE(prompter->messages,
             QStringList{QString::fromStdString("The reading of \"" + path +
                                                "\" stopped at line 7 (\"end\"): 5 values read.")});
    QCOMPARE(prompter->captions, QStringList{"Information"});
    QVERIFY(prompter->errors.isEmpty());
  }

  // Missing cells of a table are left out, and the window says how many.
  void missingValuesAreLeftOutAndCounted() {
    // The header is skipped; "NA" and "-" count as the 2 missing values, while the blank line is
    // not counted. That leaves 67.5, 71.25, 80 and 75.5, sorted as expected.
    const std::string path = dir->write("w.csv", "weight\n67,5\nNA\n\n71,25\n-\n80\n75,5\n");
    open(path);
    QCOMPARE(sampleValues(), (std::vector<long double>{67.5L, 71.25L, 75.5L, 80}));
    QCOMPARE(prompter->messages,
             QStringList{QString::fromStdString("Left out 2 missing values of \"" + path + "\".")});
  }

  // A column without any number is left out, and the information box says which: a named column
  // of empty cells in a CSV file, a numeric variable of system-missing values in a package file.
  void aColumnWithoutNumbersIsNamedInTheInformationBox_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("CSV file") << "gaps.csv";
    QTest::newRow("package file") << "gaps.sav";
  }

  void aColumnWithoutNumbersIsNamedInTheInformationBox() {
    QFETCH(QString, name);
    const std::vector<double> x = {1.5, 2, 4, 7, 11, 16};
    std::string path, note;
    if (name.endsWith(".csv")) {
      std::string csv = "weight,empty\n";
      // Every row ends in a comma, so the second column, named "empty", has no number in any row;
      // QString::number writes 1.5 as "1.5" and whole numbers without decimals.
      for (double v : x) csv += QString::number(v).toStdString() + ",\n";
      path = dir->write(name.toStdString(), csv);
      note = "Column 2 (\"empty\") of \"" + path + "\" holds no numbers and was left out.";
    } else {
      path = dir->file(name.toStdString());
      // In the package file the second variable has the same length as the first, but every value
      // is NaN, so it holds no numbers.
      statorium::test::writePackageFile(
          path, {statorium::test::numericVariable("weight", x),
                 statorium::test::numericVariable("empty", std::vector<double>(x.size(), NAN))});
      note = "The variable \"empty\" of \"" + path + "\" holds no numbers and was left out.";
    }
    open(path);
    QCOMPARE(sampleValues(), (std::vector<long double>{1.5L, 2, 4, 7, 11, 16}));
    QCOMPARE(prompter->messages, QStringList{QString::fromStdString(note)});
    QCOMPARE(prompter->captions, QStringList{"Information"});
    QVERIFY(prompter->errors.isEmpty());
  }

  void unreadableFileShowsOneErrorAndTheWindowStaysUsable_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing text file") << "missing.txt"
                                       << "missing.txt\". No such file or directory";
    QTest::newRow("folder") << "folder"
                            << "folder\". Is a directory";
    QTest::newRow("truncated statobject") << "cut.sta"
                                          << "truncated or damaged";
  }

  // Both bad targets are made before any open: a directory named "folder" and a short statobject
  // file. Each row then opens one of them (or a missing name) over a good sample.
  void unreadableFileShowsOneErrorAndTheWindowStaysUsable() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    std::filesystem::create_directory(dir->file("folder"));
    dir->write("cut.sta", std::string("\x00\x00\x00\x00\x01\x00\x00\x00\x05\x00\x00\x00", 12));
    open(dir->write("s.txt", "7\n8\n10\n13\n17\n22\n28\n"));
    open(dir->file(name.toStdString()));
    QCOMPARE(prompter->errors.size(), 1);
    // Only a part of the error is compared, because the rest of the text depends on the full path;
    // the whole error is printed on failure.
    QVERIFY2(prompter->errors[0].contains(message), qPrintable(prompter->errors[0]));
    QCOMPARE(sampleValues(), (std::vector<long double>{7, 8, 10, 13, 17, 22, 28}));
    // A later open still works and adds no error, so the failure left no state behind that blocks
    // loading.
    open(dir->write("t.txt", "9\n10\n12\n15\n19\n24\n30\n"));
    QCOMPARE(sampleValues(), (std::vector<long double>{9, 10, 12, 15, 19, 24, 30}));
    QCOMPARE(prompter->errors.size(), 1);
  }

  void cancelledOpenDoesNothing() {
    // An empty file name is the cancelled dialog: nothing loads, and the caption keeps the
    // program's bare name.
    prompter->openFileAnswers.push_back(QString());
    action("Open1")->trigger();
    QCOMPARE(main()->windowTitle(), QString("Statorium"));
  }

  void gridFillsRowsAtItsWidth() {
    // Opening one value shows how many columns the grid has at its width. The two files are then
    // built from that count, so the test holds for any window size.
    open(dir->write("one.txt", "1\n"));
    const int cols = grid()->model()->columnCount();
    QVERIFY(cols > 1);
    std::string full, more;
    // With cols = 10, full holds 0 to 9, which fills one row exactly, and more adds 10. Sorted
    // numerically, 10 is last and lands alone at (1, 0).
    for (int i = 0; i < cols; ++i) full += std::to_string(i) + "\n";
    more = full + std::to_string(cols) + "\n";
    open(dir->write("full.txt", full));
    QCOMPARE(grid()->model()->rowCount(), 1);
    open(dir->write("more.txt", more));
    QCOMPARE(grid()->model()->rowCount(), 2);
    QCOMPARE(grid()->cellText(1, 0), QString::number(cols));
    for (int c = 1; c < cols; ++c) QCOMPARE(grid()->cellText(1, c), QString());
  }

  // Every cell shows its whole value: the columns are as wide as the sample's longest text, so
  // that no cut leaves digits that read as a smaller number. Short values keep the usual 45
  // pixels; the selected cell's hint holds its value too.
  void everyCellShowsItsWholeValue_data() {
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("usualWidth");
    // Each row is read as a file; usualWidth says whether the first column keeps the default width
    // of 45 pixels, true only when every value's text is short.
    QTest::newRow("eight digits") << "98765432\n1\n" << false;
    QTest::newRow("seven digits and a half") << "1234567.5\n2\n" << false;
    QTest::newRow("negative, two decimals") << "-1500000.75\n3\n" << false;
    QTest::newRow("fifteen digits") << "47.8123456789012\n-1234567.891\n0.333333333333333\n"
                                    << false;
    QTest::newRow("exponent form") << "1.5e-7\n-1.23456789012345e300\n4\n" << false;
    QTest::newRow("short values") << "1\n-2.5\n30\n" << true;
  }
  void everyCellShowsItsWholeValue() {
    QFETCH(QString, content);
    QFETCH(bool, usualWidth);
    open(dir->write("values.txt", content.toStdString()));
    const QStringList values = content.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(main()->sample().count(), values.size());
    // The helper returns the texts of the cells that the grid cuts; the list is joined into the
    // failure message.
    const QStringList cut = statorium::test::cellsNotShownWhole(grid());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
    QCOMPARE(grid()->columnWidth(0) == 45, usualWidth);
    // The layout counts the wider columns: every one of them lies within the grid's page.
    const int columns = grid()->model()->columnCount();
    // The right edge of the last column, in viewport coordinates, must lie within the current
    // page, so widening the columns also lowers how many fit in a row.
    QVERIFY(grid()->columnViewportPosition(columns - 1) + grid()->columnWidth(columns - 1) <=
            main()->findChild<QTabWidget*>("pages")->currentWidget()->width());
    // Cell (0, 1) holds a value in every row of the data, since each content has at least two
    // values.
    selectCell(0, 1);
    QCOMPARE(grid()->toolTip(), grid()->cellText(0, 1));
  }

  void insertsValues_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::vector<long double>>("expected");
    // "abc" and "1,5" (a comma under the default point locale) are refused and leave {1, 2}; the
    // prompt's own default text "0.0" is accepted as 0.
    QTest::newRow("smaller than all") << "-1.5" << std::vector<long double>{-1.5, 1, 2};
    QTest::newRow("not a number") << "abc" << std::vector<long double>{1, 2};
    QTest::newRow("decimal comma under a point locale") << "1,5" << std::vector<long double>{1, 2};
    QTest::newRow("the initial text") << "0.0" << std::vector<long double>{0, 1, 2};
  }

  void insertsValues() {
    QFETCH(QString, text);
    QFETCH(std::vector<long double>, expected);
    open(dir->write("s.txt", "2\n1\n"));
    prompter->inputAnswers.push_back(text);
    action("Insertvalue1")->trigger();
    // The prompter records each question as caption, prompt and default text joined by '|'.
    QCOMPARE(prompter->inputPrompts.last(), QString("Add a value|Please, enter new value|0.0"));
    QCOMPARE(sampleValues(), expected);
    // The smallest value is shown at (0, 0), in the same general form formatGeneral gives, while
    // the loaded data stays {1, 2}.
    QCOMPARE(grid()->cellText(0, 0), QString::fromStdString(statorium::formatGeneral(expected[0])));
    QCOMPARE(main()->fileData().data(), (std::vector<long double>{1, 2}));
  }

  // The status bar's line follows the working sample, in the characteristics' fixed form, and
  // says so when every value has been deleted.
  void theSummaryLineFollowsTheWorkingSample() {
    auto* summary = main()->findChild<QLabel*>("lSummary");
    QCOMPARE(summary->text(), QString());
    // Sorted, the values are 1, 2, 3, 5, 8, 13 and 21.1234..., so n = 7, the median is the fourth
    // value, 5, and the maximum is shown with four decimals as 21.1235.
    open(dir->write("s.txt", "3\n1\n2\n5\n8\n13\n21.123456789012345\n"));
    QCOMPARE(summary->text(), QString("n = 7, min = 1.0000, median = 5.0000, max = 21.1235"));
    prompter->inputAnswers.push_back(QString("34"));
    action("Insertvalue1")->trigger();
    // Inserting 34 makes eight values; the median is then the mean of the fourth and fifth, (5 +
    // 8) / 2 = 6.5.
    QCOMPARE(summary->text(), QString("n = 8, min = 1.0000, median = 6.5000, max = 34.0000"));
    action("Undo1")->trigger();
    QCOMPARE(summary->text(), QString("n = 7, min = 1.0000, median = 5.0000, max = 21.1235"));
    open(dir->write("one.txt", "4\n"));
    prompter->errors.clear();  // one value: the characteristics' error, told elsewhere
    grid()->setCurrentIndex(grid()->model()->index(0, 0));
    // Deleting the only value empties the sample, and the line then reads "n = 0, no values"
    // instead of figures.
    action("Deletevalue1")->trigger();
    QVERIFY(sampleValues().empty());
    QCOMPARE(summary->text(), QString("n = 0, no values"));
  }

  // Before a file is opened there is no sample: the commands that act on one are disabled, and
  // enabled by the first load.
  void theSampleCommandsWaitForAFile() {
    // These actions and transform buttons need a sample; before any file each one must be
    // disabled.
    const char* const commands[] = {"Insertvalue1", "Deletevalue1", "Save1"};
    const char* const buttons[] = {"btnGetPower",    "btnGetLn",         "btnGetStandart",
                                   "btnGetExp",      "btnGetPositive",   "btnGetFirstValues"};
    for (const char* name : commands) QVERIFY2(!action(name)->isEnabled(), name);
    for (const char* name : buttons)
      QVERIFY2(!main()->findChild<QPushButton*>(name)->isEnabled(), name);
    // Triggered all the same (by a shortcut, say), inserting does nothing and asks nothing.
    prompter->inputAnswers.push_back(QString("5"));
    // Each trigger must return without asking, so both queued answers stay unused and no prompt is
    // recorded; they are cleared so that they do not answer a later question.
    action("Insertvalue1")->trigger();
    prompter->inputAnswers.push_back(QString("7"));
    action("Insertvalue1")->trigger();
    QVERIFY(sampleValues().empty());
    QVERIFY(prompter->inputPrompts.isEmpty());
    prompter->inputAnswers.clear();
    QVERIFY(!action("Undo1")->isEnabled());
    QVERIFY(prompter->errors.isEmpty());
    // The first load enables every listed action and button.
    open(dir->write("s.txt", "2\n1\n4\n3\n"));
    for (const char* name : commands) QVERIFY2(action(name)->isEnabled(), name);
    for (const char* name : buttons)
      QVERIFY2(main()->findChild<QPushButton*>(name)->isEnabled(), name);
  }

  // A sample the analysis cannot take: the error box says the fault, then the cause, as the
  // batch program does.
  void aTooSmallSampleSaysWhy() {
    open(dir->write("two.txt", "1\n2\n"));
    // The error names the fault first, then the cause, with the count found (2) and the count
    // needed (4).
    QCOMPARE(prompter->errors,
             QStringList{"Invalid floating point operation: the sample has 2 values; the "
                         "characteristics need at least 4."});
  }

  // A file named on the command line opens as "Open" opens it; one that cannot be read is one
  // error box and the window stays usable.
  void aFileFromTheCommandLineOpensLikeOpen() {
    const std::string path = dir->write("s.txt", "3\n1\n2\n5\n8\n");
    // openFile loads without a file dialog, which the empty fileDialogs list confirms, and sets
    // the caption as Open does.
    main()->openFile(QString::fromStdString(path));
    QCOMPARE(sampleValues(), (std::vector<long double>{1, 2, 3, 5, 8}));
    QCOMPARE(main()->windowTitle(), "Statorium: " + QString::fromStdString(path));
    QVERIFY(prompter->fileDialogs.isEmpty());
    const std::string missing = dir->file("missing.txt");
    // The missing file gives exactly one error and leaves the loaded sample as it was.
    main()->openFile(QString::fromStdString(missing));
    QCOMPARE(prompter->errors,
             QStringList{QString::fromStdString("Cannot open file \"" + missing +
                                                "\". No such file or directory")});
    QCOMPARE(sampleValues(), (std::vector<long double>{1, 2, 3, 5, 8}));
  }

  // Of several files named on the command line the first opens, and an information box names
  // the others, which are not opened.
  void onlyTheFirstOfSeveralFilesOpens() {
    const QString first = QString::fromStdString(dir->write("a.txt", "3\n1\n2\n5\n8\n"));
    const QString second = QString::fromStdString(dir->write("b.txt", "7\n9\n6\n5\n"));
    const QString third = QString::fromStdString(dir->write("c.txt", "1\n2\n6\n5\n"));
    // A single file gives no information box.
    main()->openFiles({first});
    QVERIFY(prompter->messages.isEmpty());
    // Only the first name in the list is opened, here the second file; the message names the
    // others in the order given.
    main()->openFiles({second, first, third});
    QCOMPARE(sampleValues(), (std::vector<long double>{5, 6, 7, 9}));
    QCOMPARE(main()->windowTitle(), "Statorium: " + second);
    QCOMPARE(prompter->captions, QStringList{"Information"});
    QCOMPARE(prompter->messages,
             QStringList{"Only one file is opened: \"" + second +
                         "\". The window analyses one sample at a time; open \"" + first +
                         "\", \"" + third + "\" with Statobject > Open when you need it."});
    QVERIFY(prompter->errors.isEmpty());
  }

  // The command line: help and version are answered without a window, an unknown option is a
  // usage error, and "--" lets a file name begin with "-".
  void theCommandLine() {
    using Kind = TDesktopCommand::Kind;
    // Each case maps arguments to the kind of command and the files it keeps. "-h" after a file
    // still asks for help, and "--" ends the options, so "--help" and "-" after it are file names.
    const struct {
      std::vector<std::string> args;
      Kind kind;
      std::vector<std::string> files;
    } cases[] = {
        {{}, Kind::Run, {}},
        {{"a.txt"}, Kind::Run, {"a.txt"}},
        {{"a.txt", "b.csv"}, Kind::Run, {"a.txt", "b.csv"}},
        {{"--help"}, Kind::Help, {}},
        {{"a.txt", "-h"}, Kind::Help, {}},
        {{"--version"}, Kind::Version, {}},
        {{"--frobnicate"}, Kind::Unknown, {}},
        {{"--", "--help", "-"}, Kind::Run, {"--help", "-"}},
    };
    for (const auto& c : cases) {
      const TDesktopCommand command = parseDesktopCommand(c.args);
      QCOMPARE(command.kind, c.kind);
      QCOMPARE(command.files, c.files);
    }
    const std::string usage = desktopUsage();
    // rfind with position 0 tests for a prefix: the usage text must begin with that line.
    QVERIFY(usage.rfind("Usage: statorium [FILE]\n", 0) == 0);
    QVERIFY(usage.find("--version") != std::string::npos);
    QCOMPARE(desktopVersion(), std::string("statorium ") + statorium::programVersion() + "\n");
  }

  // The Edit menu sits after "Statobject" and holds the very actions of the sample's pop-up
  // menu and shortcuts: inserting from it and undoing from it act on the sample.
  void theEditMenuHoldsTheSamplesCommands() {
    QMenuBar* bar = main()->menuBar();
    QStringList titles;
    for (QAction* a : bar->actions()) titles << a->text();
    // The first three top-level menus, in order; later menus are not checked.
    QCOMPARE(titles.mid(0, 3), (QStringList{"&Statobject", "Edi&t", "S&imilarity check"}));
    auto* edit = main()->findChild<QMenu*>("Edit1");
    QStringList names;
    // Separators are skipped, so the names list only the five commands.
    for (QAction* a : edit->actions())
      if (!a->isSeparator()) names << a->objectName();
    QCOMPARE(names, (QStringList{"Undo1", "Redo1", "Copy1", "Insertvalue1", "Deletevalue1"}));
    open(dir->write("s.txt", "2\n1\n"));
    // The check compares action pointers: the pop-up menu holds the same QAction object as the
    // Edit menu, so enabling and shortcuts are shared.
    QVERIFY(main()->samplePopupMenu()->actions().contains(edit->actions().at(4)));
    prompter->inputAnswers.push_back(QString("5"));
    edit->actions().at(4)->trigger();  // "Insert value"
    QCOMPARE(prompter->inputPrompts.last(), QString("Add a value|Please, enter new value|0.0"));
    QCOMPARE(sampleValues().size(), 3u);
    edit->actions().at(0)->trigger();  // "Undo"
    QCOMPARE(sampleValues(), (std::vector<long double>{1, 2}));
  }

  void insertUnderACommaLocale() {
    // Under a comma locale the input's default text and the grid both use the comma, and "0,25" is
    // read as 0.25.
    statorium::DecimalSeparatorScope comma(',');
    open(dir->write("s.txt", "2\n1\n"));
    prompter->inputAnswers.push_back(QString("0,25"));
    action("Insertvalue1")->trigger();
    QCOMPARE(prompter->inputPrompts.last(), QString("Add a value|Please, enter new value|0,0"));
    QCOMPARE(sampleValues(), (std::vector<long double>{0.25, 1, 2}));
    QCOMPARE(grid()->cellText(0, 0), QString("0,25"));
  }

  void cancelledInsertDoesNothing() {
    open(dir->write("s.txt", "1\n"));
    // std::nullopt answers the input question as cancelled; the sample keeps its single value.
    prompter->inputAnswers.push_back(std::nullopt);
    action("Insertvalue1")->trigger();
    QCOMPARE(sampleValues(), (std::vector<long double>{1}));
  }

  void deletesTheSelectedValue() {
    open(dir->write("s.txt", "1\n2\n3\n"));
    // Cell (0, 1) holds 2; deleting it shifts 3 left, which leaves "1", "3" and an empty third
    // cell.
    selectCell(0, 1);
    action("Deletevalue1")->trigger();
    QCOMPARE(sampleValues(), (std::vector<long double>{1, 3}));
    QCOMPARE(gridRow(0).mid(0, 3), (QStringList{"1", "3", ""}));
    // After the delete, (0, 2) lies past the last value, so the second delete leaves the sample as
    // it is; the loaded data still holds all three values.
    selectCell(0, 2);  // past the last value: nothing to delete
    action("Deletevalue1")->trigger();
    QCOMPARE(sampleValues(), (std::vector<long double>{1, 3}));
    QCOMPARE(main()->fileData().data(), (std::vector<long double>{1, 2, 3}));
  }

  void deletingTheOnlyValueLeavesAnEmptyRow() {
    open(dir->write("s.txt", "5\n"));
    selectCell(0, 0);
    // The grid keeps one row of empty cells instead of having none.
    action("Deletevalue1")->trigger();
    QVERIFY(main()->sample().empty());
    QCOMPARE(grid()->model()->rowCount(), 1);
    QCOMPARE(grid()->cellText(0, 0), QString());
  }

  void rightClickSelectsTheCellUnderThePointerInAScrolledGrid() {
    std::string many;
    // 2000 values fill enough rows to scroll.
    for (int i = 0; i < 2000; ++i) many += std::to_string(i) + "\n";
    open(dir->write("many.txt", many));
    // The grid's page is made current and events are processed, so the grid gets its real geometry
    // before the scroll and the cell rectangle are read.
    main()->findChild<QTabWidget*>("pages")->setCurrentIndex(1);
    QApplication::processEvents();
    grid()->verticalScrollBar()->setValue(30);
    QApplication::processEvents();
    const int cols = grid()->model()->columnCount();
    // visualRect is in viewport coordinates after the scroll, so the press at its centre hits row
    // 35 and not the row that sits there unscrolled.
    const QRect cell = grid()->visualRect(grid()->model()->index(35, 2));
    QVERIFY(cell.isValid());
    QTest::mousePress(grid()->viewport(), Qt::RightButton, {}, cell.center());
    QCOMPARE(grid()->currentIndex().row(), 35);
    QCOMPARE(grid()->currentIndex().column(), 2);
    // The values are 0 to 1999 sorted, so the value at index k is k; cell (35, 2) holds 35 * cols
    // + 2. Once it is deleted, the next value moves into that index.
    QCOMPARE(grid()->toolTip(), QString::number(35 * cols + 2));
    action("Deletevalue1")->trigger();
    QCOMPARE(main()->sample().count(), 1999);
    QCOMPARE(main()->sample().getAt(35 * cols + 2), (long double)(35 * cols + 3));
  }

  void savesTheWorkingSample() {
    open(dir->write("s.txt", "2\n1.5\n"));
    prompter->saveFileAnswers.push_back(QString::fromStdString(dir->file("out.txt")));
    action("Save1")->trigger();
    const TFileDialogOptions& o = prompter->fileDialogs.last();
    QCOMPARE(o.defaultSuffix, QString("txt"));
    QCOMPARE(o.fileName, QString("Sample"));
    QCOMPARE(o.filter, QString("Text file (*.txt)"));
    // Values are written sorted, in a fixed scientific form with a four-digit exponent and CRLF
    // endings; saving leaves the caption on the source file.
    QCOMPARE(TempDir::read(dir->file("out.txt")),
             std::string("  1.50000000000000E+0000\r\n  2.00000000000000E+0000\r\n"));
    QCOMPARE(main()->windowTitle(), QString::fromStdString("Statorium: " + dir->file("s.txt")));
  }

  void saveWithAnEmptySampleAsksNothing() {
    // With no sample there is nothing to save, so no file dialog is shown.
    action("Save1")->trigger();
    QVERIFY(prompter->fileDialogs.isEmpty());
  }

  void aCompositionWithoutPropertiesIsNothingToSave() {
    // The composition dialog is rejected without any property, and the window answers with an
    // information box instead of a save dialog.
    prompter->dialogScripts.push_back([](QDialog*) { return int(QDialog::Rejected); });
    action("Createobject1")->trigger();
    QCOMPARE(prompter->messages, QStringList{"There is nothing to save!"});
    QCOMPARE(prompter->captions, QStringList{"Information"});
    QVERIFY(prompter->fileDialogs.isEmpty());
  }

  // Every window shows the program's own icon, About too.
  void everyWindowShowsTheProgramsIcon() {
    // Icons are compared as 32-pixel images; the About box's label shows the 64-pixel image.
    const QImage own = programIcon().pixmap(32, 32).toImage();
    QVERIFY(!own.isNull());
    QCOMPARE(main()->windowIcon().pixmap(32, 32).toImage(), own);
    QCOMPARE(windows->frmAboutBox->windowIcon().pixmap(32, 32).toImage(), own);
    auto* shown = windows->frmAboutBox->findChild<QLabel*>("ProgramIcon");
    QCOMPARE(shown->pixmap().toImage(), programIcon().pixmap(64, 64).toImage());
    // STATORIUM_VERSION is joined to the literals by the compiler, so it has to be a string
    // literal macro from the build.
    QVERIFY(windows->frmAboutBox->findChild<QLabel*>("Version")->text().startsWith(
        "Version " STATORIUM_VERSION "\n"));
  }

  void failedSaveShowsAnErrorAndKeepsTheOldFile() {
    open(dir->write("s.txt", "1\n2\n4\n7\n11\n16\n22\n"));
    const std::string existing = dir->write("keep.txt", "old content");
    // A file of that name stands where the folder should be: creating fails even for root.
    prompter->saveFileAnswers.push_back(QString::fromStdString(existing + "/new.txt"));
    action("Save1")->trigger();
    QCOMPARE(prompter->errors.size(), 1);
    QVERIFY2(prompter->errors[0].startsWith("Cannot create file"), qPrintable(prompter->errors[0]));
    QCOMPARE(TempDir::read(existing), std::string("old content"));
    // The window is still usable: the next save works.
    prompter->saveFileAnswers.push_back(QString::fromStdString(existing));
    action("Save1")->trigger();
    // The window is not left blocked by the error: saving onto the existing file then replaces its
    // old content.
    QVERIFY(TempDir::read(existing).starts_with("  1.00000000000000E+0000\r\n  2.0"));
  }

  void aCancelledSaveKeepsTheOldFile() {
    std::string values;
    // 200000 values make the writing report progress several times; i % 977 repeats 0, so the
    // smallest value is 0.
    for (int i = 0; i < 200000; ++i) values += std::to_string(i % 977) + "\n";
    open(dir->write("big.txt", values));
    const std::string existing = dir->write("keep.txt", "old content");
    prompter->progressShown.clear();
    // Cancelling at 50 stops the writing part way, and the target must keep its old content.
    prompter->cancelProgressAt = 50;  // part way through the writing
    prompter->saveFileAnswers.push_back(QString::fromStdString(existing));
    action("Save1")->trigger();
    // One progress display is shown per operation, recorded as its label and maximum joined by
    // '|'.
    QCOMPARE(prompter->progressShown, QStringList{"Saving keep.txt...|100"});
    QVERIFY2(prompter->errors.isEmpty(), qPrintable(prompter->errors.join("; ")));
    QCOMPARE(TempDir::read(existing), std::string("old content"));
    // Only big.txt and keep.txt remain, hidden files counted, so the cancelled writing leaves no
    // partial file in the folder.
    QCOMPARE(
        QDir(QString::fromStdString(dir->file(""))).entryList(QDir::Files | QDir::Hidden).size(),
        2);
    prompter->cancelProgressAt.reset();
    prompter->saveFileAnswers.push_back(QString::fromStdString(existing));
    action("Save1")->trigger();
    // Without the cancel the same save replaces the file; it starts with 0, the smallest value.
    QVERIFY(TempDir::read(existing).starts_with("  0.00000000000000E+0000\r\n"));
  }

  void loadingAgainResetsEditsAndTheAbnormalMode() {
    open(dir->write("a.txt", "1\n2\n"));
    prompter->inputAnswers.push_back(QString("5"));
    action("Insertvalue1")->trigger();
    // Both an edit and a drop mode are set before the second load, so the checks show that loading
    // resets each of them.
    main()->findChild<QRadioButton*>("rbGammaDrop")->setChecked(true);
    open(dir->write("b.txt", "4\n3\n"));
    QCOMPARE(sampleValues(), (std::vector<long double>{3, 4}));
    QVERIFY(main()->findChild<QRadioButton*>("rbDontDrop")->isChecked());
    QVERIFY(!main()->findChild<QLineEdit*>("LeftValue")->isEnabled());
  }

  void menuItemsShowTheirWindows_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::newRow("two series") << "Similarity1"
                                << "frmCheckVariants";
    QTest::newRow("many series") << "Many1"
                                 << "frmCheckManyVariants";
    QTest::newRow("experiment") << "Avgparameterscheck1"
                                << "frmParamsCheck";
    QTest::newRow("two-dimensional") << "wodimensional1"
                                     << "frm2D";
    QTest::newRow("multi-dimensional") << "Multidimensionalanalysis1"
                                       << "frmND";
    QTest::newRow("about") << "About1"
                           << "frmAboutBox";
  }

  void menuItemsShowTheirWindows() {
    QFETCH(QString, item);
    QFETCH(QString, window);
    // Every dialog is rejected at once; dialogsShown records which window the menu item opened, by
    // object name.
    prompter->dialogScripts.push_back([](QDialog*) { return int(QDialog::Rejected); });
    main()->findChild<QAction*>(item)->trigger();
    QCOMPARE(prompter->dialogsShown, QStringList{window});
  }

  void closeEndsTheMainWindow() {
    action("close1")->trigger();
    // The close action hides the main window.
    QVERIFY(!main()->isVisible());
  }

  // ---- Progress of a long opening ----

  // What the window shows of its sample and analysis.
  QStringList shownState(TfrmMain* window = nullptr) {
    if (!window) window = main();
    auto* sampleGrid = window->findChild<TStringGrid*>("sgSample");
    QStringList state{window->windowTitle()};
    for (int r = 0; r < sampleGrid->model()->rowCount(); ++r)
      for (int c = 0; c < sampleGrid->model()->columnCount(); ++c)
        state << sampleGrid->cellText(r, c);
    for (const char* name : {"DistributionLawParams", "lCriterias1", "lCriterias2"})
      state << window->findChild<QLabel*>(name)->text();
    auto* characteristics = window->findChild<QTableWidget*>("sgQuantityCharacteristics");
    for (int r = 0; r < characteristics->rowCount(); ++r)
      for (int c = 0; c < characteristics->columnCount(); ++c)
        state << (characteristics->item(r, c) ? characteristics->item(r, c)->text() : QString());
    // The undo flag and class count are kept too, so a cancelled operation that cleared the
    // history or changed the classes shows up.
    state << QString::number(window->history().canUndo())
          << QString::number(window->classes().count());
    // Every change of a chart series counts in its revision.
    const statorium::TChart& chart = window->findChild<TChartView*>("chSampleChat")->chart();
    // Revisions catch a chart that was changed and then set back to equal content, which the item
    // counts alone would miss.
    for (int i = 0; i < chart.seriesCount(); ++i)
      state << QStringLiteral("%1 items, revision %2")
                   .arg(chart.series(i).count())
                   .arg(chart.series(i).itemsRevision());
    return state;
  }

  // A sample file whose reading reports several times (60000 lines of 26 bytes), unsorted.
  std::string largeSample(const char* name) {
    std::vector<long double> values;
    // 7919 and 10007 share no factor, so the values run through every residue in a scrambled
    // order; with + 0.25 the file is unsorted. In the saved form each line is 26 bytes, so the
    // file holds 1,560,000 bytes.
    for (int i = 0; i < 60000; ++i) values.push_back((i * 7919) % 10007 + 0.25L);
    const std::string path = dir->file(name);
    statorium::TValues(values).SaveToFile(path);
    return path;
  }

  void aCancelWhileOpeningKeepsTheWindowAsItWas_data() {
    QTest::addColumn<int>("cancelAt");
    QTest::addColumn<int>("reports");
    // The reading takes the display to 40 steps of 100, the sort to 50; the analysis follows.
    QTest::newRow("while reading") << 0 << 1;
    QTest::newRow("while analysing") << 60 << 9;
  }

  void aCancelWhileOpeningKeepsTheWindowAsItWas() {
    QFETCH(int, cancelAt);
    QFETCH(int, reports);
    open(dir->write("s.txt", "3\n1\n2\n4\n6\n5\n8\n7\n10\n9\n"));
    prompter->inputAnswers.push_back(QString("5.5"));
    // The insert leaves a step to undo; the check that Undo1 is still enabled after the cancel
    // shows the history survived.
    action("Insertvalue1")->trigger();  // a step to undo, which a new file would clear
    QVERIFY2(prompter->errors.isEmpty(), qPrintable(prompter->errors.join("; ")));
    const QStringList before = shownState();
    const std::vector<long double> sample = sampleValues(), data = main()->fileData().data();
    prompter->progressValues.clear();
    prompter->cancelProgressAt = cancelAt;
    open(largeSample("large.txt"));
    // The opening's progress display is named after the file and has a maximum of 100.
    QCOMPARE(prompter->progressShown.last(), QString("Opening large.txt...|100"));
    QCOMPARE(prompter->progressValues.size(), reports);
    QVERIFY2(prompter->errors.isEmpty(), qPrintable(prompter->errors.join("; ")));
    // The shown state, the sample and the loaded data all equal what they were before the opening.
    QCOMPARE(shownState(), before);
    QCOMPARE(sampleValues(), sample);
    QCOMPARE(main()->fileData().data(), data);
    QVERIFY(action("Undo1")->isEnabled());
  }

  void anOpeningWatchedToTheEndLoadsWhatTheCoreReads() {
    const std::string path = largeSample("large.txt");
    open(path);
    QVERIFY(prompter->errors.isEmpty());
    // The reports must rise without going down and reach 100; at least five are needed for the
    // reading of this size.
    QVERIFY(prompter->progressValues.size() >= 5);
    QVERIFY(std::is_sorted(prompter->progressValues.begin(), prompter->progressValues.end()));
    QCOMPARE(prompter->progressValues.last(), 100);
    // The expected values come from the core's own text reader and sort, so the window must load
    // what that reader reads.
    statorium::TValues expected;
    expected.LoadFromTxtFile(path);
    expected.QuickSort();
    QCOMPARE(main()->fileData().data(), expected.data());
    QCOMPARE(sampleValues(), expected.data());
    QCOMPARE(main()->windowTitle(), QString::fromStdString("Statorium: " + path));
  }

  // Shown and settled, the main window asks for no further layout: the opening that follows
  // does not repaint it pass by pass while its layouts take their sizes.
  void theShownWindowIsSettledBeforeItPaints() {
    // The filter counts LayoutRequest events and returns false, so each event still reaches its
    // target.
    struct LayoutRequests : QObject {
      int count = 0;
      bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest) ++count;
        return false;
      }
    } requests;
    main()->show();
    settleLayouts();
    // The filter is installed only after settleLayouts, so it counts only the requests still
    // pending once the window is settled.
    QCoreApplication::instance()->installEventFilter(&requests);
    // Four passes also deliver events that posted events post in turn; none may be a layout
    // request.
    for (int pass = 0; pass < 4; ++pass) QCoreApplication::sendPostedEvents();
    QCoreApplication::instance()->removeEventFilter(&requests);
    QCOMPARE(requests.count, 0);
    main()->hide();
  }

  // The file the program began reading before its window was made opens as "Open" opens it:
  // the same sample, analysis, caption and note. A cancel while the window waits for that reading
  // (or later in the opening: which depends on how far the reading came) keeps the window as it
  // was, and the reading is not taken again.
  void aFileReadBeforeTheWindowOpensLikeOpen() {
    // The last line "x" stops the reading, so opening gives one note; that note must come again on
    // the read-ahead path.
    const std::string path = dir->write("s.txt", "3\n1\n2\n5\n8\nx\n");
    const QString name = QString::fromStdString(path);
    // What the window shows, without the count of the charts' changes since it was made.
    auto shown = [&] {
      QStringList state = shownState();
      // Chart revisions count changes since the window was made and differ between the two
      // openings, so they are cut from the state before it is compared.
      state.replaceInStrings(QRegularExpression(", revision \\d+$"), QString());
      return state;
    };
    main()->openFile(name);
    const QStringList opened = shown();
    const QStringList notes = prompter->messages;
    QCOMPARE(notes.size(), 1);
    // Another file is opened, so that the read-ahead opening has to change the window back to what
    // it showed.
    open(dir->write("other.txt", "4\n6\n7\n9\n"));
    prompter->messages.clear();
    {
      // The read-ahead is scoped to this block, so it is destroyed before the second part starts;
      // take returning false shows that openFiles already took its reading.
      statorium::TReadAhead early(path, true);
      main()->openFiles({name}, &early);
      QCOMPARE(shown(), opened);
      QCOMPARE(prompter->messages, notes);
      QVERIFY(!early.take(path, {}));
    }
    QVERIFY2(prompter->errors.isEmpty(), qPrintable(prompter->errors.join("; ")));

    const std::string large = largeSample("large.txt");
    const QStringList before = shownState();
    // Cancelling at the first report stops the opening wherever the read-ahead had got to; the
    // window must show what it showed before, and the reading is not left to be taken again.
    prompter->cancelProgressAt = 0;
    statorium::TReadAhead early(large, true);
    main()->openFiles({QString::fromStdString(large)}, &early);
    prompter->cancelProgressAt.reset();
    QVERIFY2(prompter->errors.isEmpty(), qPrintable(prompter->errors.join("; ")));
    QCOMPARE(shownState(), before);
    QVERIFY(!early.take(large, {}));
  }

  // A workbook of two sheets asks through the prompter which sheet to read, its sheets' names
  // the items: the chosen sheet's values become the sample, with no note about the choice; a
  // cancel of the question leaves the window as it was.
  void aWorkbookOfSeveralSheetsAsksWhichSheet_data() {
    QTest::addColumn<QString>("file");
    // A choice of -1 makes the queued answer std::nullopt, which cancels the question.
    QTest::addColumn<int>("choice");  // -1 cancels
    QTest::addColumn<QString>("names");
    QTest::newRow("workbook, second sheet") << "two.xlsx" << 1 << "Sheet1;Sheet2";
    QTest::newRow("OpenDocument, second sheet") << "two.ods" << 1 << "Table1;Table2";
    QTest::newRow("workbook, first sheet") << "two.xlsx" << 0 << "Sheet1;Sheet2";
    QTest::newRow("workbook, cancelled") << "two.xlsx" << -1 << "Sheet1;Sheet2";
  }

  void aWorkbookOfSeveralSheetsAsksWhichSheet() {
    QFETCH(QString, file);
    QFETCH(int, choice);
    QFETCH(QString, names);
    const std::vector<int> first = {1, 2, 4, 7, 11, 16, 22}, second = {30, 9, 24, 10, 19, 12, 15};
    const bool ods = file.endsWith(".ods");
    // One row per value with one numeric cell, written in the markup of the chosen format; the two
    // sheets get the two lists.
    const auto rows = [ods](const std::vector<int>& values) {
      std::string text;
      for (int v : values)
        text += ods ? "<table:table-row><table:table-cell office:value-type=\"float\" "
                      "office:value=\"" +
                          std::to_string(v) + "\"/></table:table-row>"
                    : "<row><c><v>" + std::to_string(v) + "</v></c></row>";
      return text;
    };
    const std::string path = dir->file(file.toStdString());
    statorium::test::writeZip(path,
                              ods ? statorium::test::odsParts({rows(first), rows(second)})
                                  : statorium::test::workbookParts({rows(first), rows(second)}));
    open(dir->write("s.txt", "7\n8\n10\n13\n17\n22\n28\n"));
    const QStringList before = shownState();
    prompter->choiceAnswers.push_back(choice < 0 ? std::nullopt : std::optional<int>(choice));
    open(path);
    // The question records its caption, the file's name and the sheet names joined by ';'.
    QCOMPARE(prompter->choicesAsked, QStringList{"Select sheet|" + file + "|" + names});
    QVERIFY2(prompter->errors.isEmpty(), qPrintable(prompter->errors.join("; ")));
    // Choosing a sheet is no note, so the message list stays empty.
    QVERIFY2(prompter->messages.isEmpty(), qPrintable(prompter->messages.join("; ")));
    if (choice < 0) {
      QCOMPARE(shownState(), before);
      QCOMPARE(sampleValues(), (std::vector<long double>{7, 8, 10, 13, 17, 22, 28}));
      return;
    }
    QCOMPARE(main()->windowTitle(), QString::fromStdString("Statorium: " + path));
    // The values are taken from the chosen list and sorted, since the sample is always expected
    // sorted.
    std::vector<long double> expected(choice == 1 ? second.begin() : first.begin(),
                                      choice == 1 ? second.end() : first.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(sampleValues(), expected);
  }

  // A workbook whose first sheet is hidden and whose second is the one it opens on, as openpyxl
  // and Gnumeric save it: the question marks the hidden sheet and has the second chosen at its
  // start, so that OK reads the sheet the user saw in the spreadsheet program.
  void theSheetQuestionMarksHiddenSheetsAndStartsAtTheShownOne_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("openpyxl") << "hidden-openpyxl.xlsx";
    QTest::newRow("Gnumeric") << "hidden-gnumeric.ods";
  }

  void theSheetQuestionMarksHiddenSheetsAndStartsAtTheShownOne() {
    QFETCH(QString, file);
    // Read from the files under the source directory, with no copy in the temporary folder.
    const std::string path =
        std::string(STATORIUM_SOURCE_DIR) + "/tests/data/exports/sheets/" + file.toStdString();
    // Answering 1 is OK on the sheet preselected by the question, as choiceInitials confirms.
    prompter->choiceAnswers.push_back(1);  // OK on the sheet chosen at the start
    open(path);
    // The first sheet is marked "(hidden)" in the list, and the question starts at index 1.
    QCOMPARE(prompter->choicesAsked,
             QStringList{"Select sheet|" + file + "|raw (hidden);shown;notes"});
    QCOMPARE(prompter->choiceInitials, QList<int>{1});
    QVERIFY2(prompter->errors.isEmpty(), qPrintable(prompter->errors.join("; ")));
    QCOMPARE(sampleValues(),
             (std::vector<long double>{158.75L, 165, 170.5L, 176.5L, 182.25L, 190}));
  }

  // ---- Progress of the actions that rerun the analysis ----

 private:
  // An action of the window, as the user starts it, and what must be done before it.
  struct Action {
    // prepare runs after the common start, before the state is taken; it is null for most actions.
    // "probability edit" needs the gamma mode first so that gamma1 is enabled, and "redo" needs an
    // undo first so that there is something to redo.
    std::function<void(TfrmMain*, TFakePrompter&)> prepare;
    std::function<void(TfrmMain*, TFakePrompter&)> run;
  };

  static void click(TfrmMain* window, const char* button) {
    window->findChild<QAbstractButton*>(button)->click();
  }
  static void trigger(TfrmMain* window, const char* name) {
    window->findChild<QAction*>(name)->trigger();
  }

  // The table is built once, on the first call, as a function-local static; its lambdas capture
  // nothing but string literals, so it outlives any window.
  static const std::map<QString, Action>& actions() {
    auto power = [](TfrmMain* window, TFakePrompter& p) {
      p.inputAnswers.push_back(QString("3"));  // keeps the order, so the refresh can work
      click(window, "btnGetPower");
    };
    auto insert = [](TfrmMain* window, TFakePrompter& p) {
      p.inputAnswers.push_back(QString("7.25"));
      trigger(window, "Insertvalue1");
    };
    auto deleteSecond = [](TfrmMain* window, TFakePrompter&) {
      auto* sampleGrid = window->findChild<TStringGrid*>("sgSample");
      sampleGrid->setCurrentIndex(sampleGrid->model()->index(0, 1));
      trigger(window, "Deletevalue1");
    };
    // Captures the name pointer of a string literal, which lives as long as the program.
    auto button = [](const char* name) {
      return [name](TfrmMain* window, TFakePrompter&) { click(window, name); };
    };
    auto typeClassCount = [](TfrmMain* window, TFakePrompter&) {
      auto* edit = window->findChild<QLineEdit*>("classCount");
      edit->setText("5");
      // setText alone does not emit editingFinished, so the signal is emitted by hand, as Return
      // or a focus change would do.
      emit edit->editingFinished();
    };
    auto typeGamma = [](TfrmMain* window, TFakePrompter&) {
      auto* edit = window->findChild<QLineEdit*>("gamma1");
      edit->setText("0.2");
      emit edit->editingFinished();
    };
    auto chooseUniform = [](TfrmMain* window, TFakePrompter&) {
      // Clicks item 2 of the law group, which differs from the default item 4, so the choice
      // changes the analysis.
      window->findChild<TRadioGroup*>("rgLaw")->clickItem(2);
    };
    static const std::map<QString, Action> table = {
        {"Power", {nullptr, power}},
        {"Ln", {nullptr, button("btnGetLn")}},
        {"Exp", {nullptr, button("btnGetExp")}},
        {"Standard", {nullptr, button("btnGetStandart")}},
        {"Move", {nullptr, button("btnGetPositive")}},
        {"probability mode", {nullptr, button("rbGammaDrop")}},
        {"probability edit", {button("rbGammaDrop"), typeGamma}},
        {"interval mode", {nullptr, button("rbIntervalDrop")}},
        {"Initial", {nullptr, button("btnGetFirstValues")}},
        {"insert", {nullptr, insert}},
        {"delete", {nullptr, deleteSecond}},
        {"undo", {nullptr, [](TfrmMain* w, TFakePrompter&) { trigger(w, "Undo1"); }}},
        {"redo",
         {[](TfrmMain* w, TFakePrompter&) { trigger(w, "Undo1"); },
          [](TfrmMain* w, TFakePrompter&) { trigger(w, "Redo1"); }}},
        {"set class count", {nullptr, button("cbSetClassCount")}},
        {"class count edit", {button("cbSetClassCount"), typeClassCount}},
        {"function by classes", {nullptr, button("cbFn")}},
        {"law", {nullptr, chooseUniform}},
    };
    return table;
  }

  // The sample, what the window shows of it, and the controls an action changes.
  QStringList windowState(TfrmMain* window) {
    // Adds to the shown state the values themselves, the mode and option controls, the edits'
    // texts and enabled flags, the law, the undo and redo flags and counts, and the variants' and
    // loaded data's counts.
    QStringList state = shownState(window);
    for (long double v : window->sample().data())
      state << QString::fromStdString(statorium::formatGeneral(v));
    for (const char* name :
         {"rbDontDrop", "rbGammaDrop", "rbIntervalDrop", "cbSetClassCount", "cbFn"})
      state << QStringLiteral("%1 %2").arg(name).arg(
          window->findChild<QAbstractButton*>(name)->isChecked());
    for (const char* name : {"gamma1", "gamma2", "LeftValue", "RightValue", "classCount"}) {
      const QLineEdit* edit = window->findChild<QLineEdit*>(name);
      state << QStringLiteral("%1 %2 %3").arg(name, edit->text()).arg(edit->isEnabled());
    }
    state << QString::number(window->findChild<TRadioGroup*>("rgLaw")->itemIndex());
    for (const char* name : {"Undo1", "Redo1"})
      state << QString::number(window->findChild<QAction*>(name)->isEnabled());
    // Counts rather than only the flags, so a cancel that lost or added a step without changing
    // whether undo is possible still shows.
    state << QString::number(window->history().undoCount())
          << QString::number(window->history().redoCount())
          << QString::number(window->variants().count())
          << QString::number(window->variants().m_Total)
          << QString::number(window->fileData().count());
    return state;
  }

  // 300 values roughly normal about 0, unsorted, with negative ones for "Move".
  std::string mixedSample() {
    // A fixed seed makes every run and both window sets get the same file.
    std::mt19937 gen(3);
    std::vector<long double> values;
    for (int i = 0; i < 300; ++i) {
      double sum = 0;
      // gen() / 2^32 is uniform in [0, 1); twelve such values summed, minus 6, are roughly normal
      // with mean 0 and variance 1. Scaling by 5 and rounding to two decimals turns a sum of 6.3
      // into 1.5, and negative sums give the negative values.
      for (int k = 0; k < 12; ++k) sum += gen() / 4294967296.0;
      values.push_back(std::round((sum - 6) * 500) / 100);
    }
    const std::string path = dir->file("mixed.txt");
    statorium::TValues(values).SaveToFile(path);
    return path;
  }

  // Opens the mixed sample in `window` and inserts a value, so that a step can be undone.
  void startWith(TfrmMain* window, const std::string& path, const Action& a) {
    // The shared prompter is used for any window passed in, including the second window set in the
    // last test.
    prompter->openFileAnswers.push_back(QString::fromStdString(path));
    trigger(window, "Open1");
    prompter->inputAnswers.push_back(QString("0.5"));
    trigger(window, "Insertvalue1");
    // The insert before prepare means every action starts with a step to undo, which "undo" itself
    // needs.
    if (a.prepare) a.prepare(window, *prompter);
  }

 private slots:
  void aCancelledActionLeavesTheWindowAsItWas_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("cancelAt");
    QTest::addColumn<QString>("display");
    const QString analysing = "Analysing the sample...|100";
    const QString transforming = "Transforming the sample...|100";
    const QString updating = "Updating the analysis...|100";
    const QString dropping = "Dropping abnormal values...|100";
    // Cancelled at the first report, and at the last, when the successor is all computed.
    for (int cancelAt : {0, 100}) {
      const char* when = cancelAt == 0 ? "at once" : "at the end";
      auto row = [&](const char* action, const QString& display) {
        // Row names join the action and when it is cancelled, for example "Ln, at once".
        QTest::addRow("%s, %s", action, when) << QString(action) << cancelAt << display;
      };
      for (const char* t : {"Power", "Ln", "Exp", "Standard", "Move"}) row(t, transforming);
      row("probability mode", dropping);
      row("probability edit", dropping);
      row("interval mode", dropping);
      // "Initial" restores the loaded values and has its own progress label.
      row("Initial", "Restoring the loaded values...|100");
      for (const char* a : {"insert", "delete", "undo", "redo"}) row(a, analysing);
      for (const char* v : {"set class count", "class count edit", "function by classes", "law"})
        row(v, updating);
    }
  }

  void aCancelledActionLeavesTheWindowAsItWas() {
    QFETCH(QString, action);
    QFETCH(int, cancelAt);
    QFETCH(QString, display);
    const Action& a = actions().at(action);
    const std::string path = mixedSample();
    // The path is written again by each row; startWith opens it, inserts 0.5 and runs the action's
    // preparation.
    startWith(main(), path, a);
    QVERIFY2(prompter->errors.isEmpty(), qPrintable(prompter->errors.join("; ")));
    const QStringList before = windowState(main());

    prompter->progressValues.clear();
    prompter->cancelProgressAt = cancelAt;
    a.run(main(), *prompter);
    QCOMPARE(prompter->progressShown.last(), display);
    QVERIFY(!prompter->progressValues.isEmpty());
    // At 0 the only report kept is the first, so the last equals it; at 100 the reports reach the
    // end.
    QCOMPARE(prompter->progressValues.last(),
             cancelAt == 0 ? prompter->progressValues.first() : 100);
    QVERIFY2(prompter->errors.isEmpty(), qPrintable(prompter->errors.join("; ")));
    // The full state equals the one before, chart revisions included, so the cancelled run left no
    // trace.
    QCOMPARE(windowState(main()), before);

    // The action watched to the end then ends where it ends without the cancel before it.
    prompter->cancelProgressAt.reset();
    a.run(main(), *prompter);
    const QStringList after = windowState(main());
    // A finished run must change something, or the equality above would prove nothing.
    QVERIFY(after != before);
    // A separate window set that never saw the cancel is given the same file, insert, preparation
    // and action. Equal states show that the cancel before the finished run changed nothing it
    // depends on.
    TApplicationWindows alone(*prompter);
    alone.frmMain->show();
    // The second main window is shown and exposed before it is used, as the fixture's window is.
    QVERIFY(QTest::qWaitForWindowExposed(alone.frmMain.get()));
    startWith(alone.frmMain.get(), path, a);
    a.run(alone.frmMain.get(), *prompter);
    QCOMPARE(after, windowState(alone.frmMain.get()));
    QVERIFY2(prompter->errors.isEmpty(), qPrintable(prompter->errors.join("; ")));
  }
};

// QTEST_MAIN creates the application object and runs every private slot; the moc include is needed
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
