// The output document made from the windows: the manual's worked examples sent to it with "Add
// to report" from every analysis window, the report window's operations, the report saved as
// HTML, PDF, OpenDocument text (its tables still tables) and JSON and opened again, and the
// command of every entry run through statorium-cli, printing the entry's texts.

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>

#include "analysis2d/ntransform.h"
#include "analysis2d/twod.h"
#include "analysisnd/nd.h"
#include "analysisnd/regression.h"
#include "checks/checkmanyvariants.h"
#include "checks/checkvariants.h"
#include "checks/ncheck.h"
#include "core/base/errors.h"
#include "core/base/numtext.h"
#include "core/stats/ndanalysis.h"
#include "dialogs/selectdialog.h"
#include "tests/cli/clirunner.h"
#include "tests/support/appfixture.h"
#include "widgets/pvaluesetting.h"
#include "widgets/radiogroup.h"
#include "widgets/reportdocument.h"
#include "widgets/reportwindow.h"

using statorium::Report;
using statorium::ReportEntry;

namespace {

// Tab-separated cells with no leading tab: {"a","b"} gives "a\tb", and an empty vector gives "".
std::string joined(const std::vector<std::string>& cells) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? "\t" : "") + cells[i];
  return line;
}

// What statorium-cli prints for a grid: its title line, its rows, an empty line.
void appendGrid(std::vector<std::string>& out, const statorium::ReportGrid& grid,
                const std::string& title) {
  // The title is passed apart from the grid because callers find grids by a caption prefix, which
  // may be shorter than the title printed.
  out.push_back(title);
  for (const auto& row : grid.cells) out.push_back(joined(row));
  out.push_back("");
}

// rfind at position 0 is a prefix test, so "Sample partial" matches any caption starting with it.
// The first match wins, and nullptr means no grid has that prefix.
const statorium::ReportGrid* gridOf(const ReportEntry& e, const std::string& caption) {
  for (const auto& g : e.grids)
    if (g.caption.rfind(caption, 0) == 0) return &g;
  return nullptr;
}

// The text statorium-cli prints for the entry's command, from the entry's texts and grids by the
// rules of the batch program's output (memos parted by an empty line, grids with their titles).
std::vector<std::string> expectedOutput(const ReportEntry& e, const std::string& command) {
  std::vector<std::string> out;
  // Adds the texts from `from` up to `to` (bounded by the entry's text count), with an empty line
  // between two memos but none before the first.
  auto memos = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to && i < e.texts.size(); ++i) {
      if (i > from) out.push_back("");
      out.insert(out.end(), e.texts[i].lines.begin(), e.texts[i].lines.end());
    }
  };
  if (command == "describe") {
    // For describe, the first memo comes first. Then come the grid's rows after the header row 0,
    // skipping rows whose first cell is empty, and then the second memo.
    out = e.texts[0].lines;  // Values:, Classes:
    const auto& grid = e.grids[0].cells;
    for (std::size_t r = 1; r < grid.size(); ++r)
      if (!grid[r][0].empty()) out.push_back(joined(grid[r]));
    out.insert(out.end(), e.texts[1].lines.begin(), e.texts[1].lines.end());
  } else if (command == "two-series" || command == "many-series" || command == "nd-similarity" ||
             command == "twod" || command == "generate") {
    memos(0, e.texts.size());
  } else if (command == "nd") {
    // The multi-dimensional entry prints its six grids in this fixed order, then only its first
    // memo.
    for (const char* title :
         {"Sample averages", "Sample dispersions and covariations", "Sample pair correlations",
          statorium::kOwnValuesTitle, statorium::kMMCTitle, statorium::TransformedData::kTitle})
      appendGrid(out, *gridOf(e, title), title);
    memos(0, 1);
  } else if (command == "regression") {
    appendGrid(out, *gridOf(e, "Regression parameters"), "Regression parameters");
    appendGrid(out, *gridOf(e, "Intervals"), "Intervals");
    memos(0, 1);
  } else if (command == "dependence") {
    // Both grids are found by a shorter prefix but printed under their full titles.
    appendGrid(out, *gridOf(e, "Sample partial"), "Sample partial correlations");
    appendGrid(out, *gridOf(e, "Sample correlations"), "Sample correlations");
  } else if (command == "experiment") {
    appendGrid(out, *gridOf(e, "Evaluation details"), "Evaluation details");
    memos(0, 1);
    // The experiment prints an extra empty line between its memo and the pair-match grid.
    out.push_back("");
    appendGrid(out, *gridOf(e, "Pair match"), "Pair match");
  }
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

std::vector<std::string> trimmed(std::vector<std::string> lines) {
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// The text of `name` inside the zip file `path`; "" when it has none.
std::string zipEntry(const QString& path, const char* name) {
  int error = 0;
  zip_t* zip = zip_open(path.toLocal8Bit().constData(), ZIP_RDONLY, &error);
  if (!zip) return {};
  std::string text;
  zip_stat_t st;
  if (zip_stat(zip, name, 0, &st) == 0) {
    if (zip_file_t* f = zip_fopen(zip, name, 0)) {
      // The buffer is sized from the stat, then cut to the bytes actually read. A negative read
      // result counts as 0, giving "".
      text.resize(st.size);
      text.resize(
          static_cast<std::size_t>(std::max<zip_int64_t>(0, zip_fread(f, text.data(), st.size))));
      zip_fclose(f);
    }
  }
  zip_close(zip);
  return text;
}

}  // namespace

// Drives every analysis window to send its result to the report. It checks the report window's
// list operations and saving in four formats, and runs each entry's command through the batch
// program to compare its output with the entry.
class TestReport : public QObject, public TAppFixture<> {
  Q_OBJECT

  TfrmReport* report() { return windows->frmReport; }
  const Report& doc() { return report()->report(); }

  // The example file `name`, copied into the scratch folder (the multi-dimensional analysis
  // writes its main components beside it).
  QString example(const char* name) {
    // The copy is made only once, so later calls reuse it along with any files the analysis wrote
    // beside it.
    const QString target = QString::fromStdString(dir->file(name));
    if (!QFile::exists(target))
      QFile::copy(QStringLiteral(STATORIUM_SOURCE_DIR "/data/examples/") + name, target);
    return target;
  }

  // "Add to report" of `window` itself (not of a window below it).
  void addFrom(QWidget* window) {
    // Direct children only, so a report action belonging to a window embedded below is not picked.
    // Each call also checks that the action's key is Ctrl+R.
    auto* action = window->findChild<TReportAction*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY2(action, qPrintable(window->objectName()));
    QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    action->trigger();
  }

  // Opens `path` in the main window, taking property `property` of a statobject.
  void openInMain(const QString& path, int property = -1) {
    // A negative property queues no selection script, for files that open without that dialog.
    if (property >= 0)
      prompter->dialogScripts.push_back([property](QDialog* d) {
        qobject_cast<TfrmSelect*>(d)->setFirstIndex(property);
        return int(QDialog::Accepted);
      });
    // Load is called directly rather than through the Open action, so no file answer is queued.
    main()->Load(path);
  }

  void checkFiles(TSeriesCheckWindow* window, const QStringList& files) {
    prompter->openFilesAnswers.push_back(files);
    window->findChild<QPushButton*>("Select")->click();
    auto* list = window->findChild<QListWidget*>("data");
    for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Checked);
  }

  // The worked examples of the manual, each sent to the report from its window.
  void makeWorkedExamples() {
    openInMain(example("diameters.txt"));
    main()->activateWindow();
    // The first entry is sent by the key itself to show that the shortcut adds exactly one entry.
    QTest::keySequence(main(), QKeySequence(Qt::CTRL | Qt::Key_R));  // the key, once
    QCOMPARE(doc().size(), std::size_t(1));
    openInMain(example("lifetimes.txt"));
    addFrom(main());
    openInMain(example("body-north.csv"), 1);
    addFrom(main());
    // A transformation chain: repeated by describe --transform.
    openInMain(example("waiting-times.txt"));
    // The queued "2" answers the power step's input box. With the ln step after it, the entry's
    // command must carry --transform 'power 2, ln'.
    prompter->inputAnswers.push_back(QStringLiteral("2"));
    main()->btnGetPowerClick();
    main()->btnGetLnClick();
    addFrom(main());

    checkFiles(windows->frmCheckVariants, {example("line-a.txt"), example("line-b.txt")});
    addFrom(windows->frmCheckVariants);
    checkFiles(windows->frmCheckManyVariants,
               {example("line-a.txt"), example("line-b.txt"), example("line-c.txt")});
    addFrom(windows->frmCheckManyVariants);
    checkFiles(windows->frmNCheck, {example("body-north.csv"), example("body-south.csv")});
    addFrom(windows->frmNCheck);

    prompter->openFileAnswers.push_back(example("body-north.csv"));
    // The 2D window's selection dialog takes properties 0 and 1 (height and weight); the next
    // script accepts the dialog that follows.
    prompter->dialogScripts.push_back([](QDialog* d) {
      auto* select = qobject_cast<TfrmSelect*>(d);
      select->setFirstIndex(0);
      select->setSecondIndex(1);
      return int(QDialog::Accepted);
    });
    prompter->dialogScripts.push_back([](QDialog*) { return int(QDialog::Accepted); });
    windows->frm2D->findChild<QAction*>("Open1")->trigger();
    addFrom(windows->frm2D);

    prompter->openFileAnswers.push_back(example("body-north.csv"));
    prompter->dialogScripts.push_back([](QDialog*) { return int(QDialog::Accepted); });
    windows->frmND->findChild<QAction*>("Open1")->trigger();
    windows->frmND->findChild<QPushButton*>("bEval")->click();
    addFrom(windows->frmND);
    prompter->dialogScripts.push_back([](QDialog*) { return int(QDialog::Accepted); });
    windows->frmND->gMRClick(1, 1);  // the regression of weight, property 2
    addFrom(windows->frmRegression);

    // Fixed seeds make the experiment and the series creation give the same results every time the
    // examples are made.
    windows->frmParamsCheck->setRandomSeed(4);
    windows->frmParamsCheck->findChild<TRadioGroup*>("rgType")->clickItem(0);
    windows->frmParamsCheck->findChild<QLineEdit*>("eCount")->setText("50");
    windows->frmParamsCheck->findChild<QLineEdit*>("eCheckCount")->setText("20");
    windows->frmParamsCheck->findChild<QLineEdit*>("eL")->setText(
        QString::fromStdString(statorium::formatGeneral(0.3L)));
    prompter->dialogScripts.push_back([](QDialog*) { return int(QDialog::Accepted); });
    windows->frmParamsCheck->Button1Click();
    addFrom(windows->frmParamsCheck);

    // The created series go to a folder inside the scratch folder.
    windows->frmSeriesCreation->setDataFolder(QString::fromStdString(dir->file("series")));
    windows->frmSeriesCreation->setRandomSeed(11);
    windows->frmSeriesCreation->findChild<TRadioGroup*>("rgType")->clickItem(2);
    windows->frmSeriesCreation->findChild<QLineEdit*>("eCount")->setText("200");
    windows->frmSeriesCreation->findChild<QLineEdit*>("eA")->setText("1000000");
    windows->frmSeriesCreation->findChild<QLineEdit*>("eB")->setText("2");
    windows->frmSeriesCreation->Button1Click();
    addFrom(windows->frmSeriesCreation);
  }

 private slots:
  void init() { startApplication(); }
  void cleanup() { endApplication(); }

  void viewMenuOpensTheReport() {
    QAction* item = main()->findChild<QAction*>(QStringLiteral("Report1"));
    QVERIFY(item);
    QCOMPARE(item->parent()->objectName(), QStringLiteral("View1"));
    prompter->dialogScripts.push_back([](QDialog*) { return int(QDialog::Accepted); });
    item->trigger();
    QCOMPARE(prompter->dialogsShown, QStringList{"frmReport"});
  }

  // A window without a result adds nothing.
  void nothingIsAddedBeforeAResult() {
    // Before any result, no window adds an entry, including the main window.
    for (QWidget* w : std::initializer_list<QWidget*>{
             main(), windows->frmCheckVariants, windows->frmCheckManyVariants, windows->frmNCheck,
             windows->frm2D, windows->frmND, windows->frmRegression, windows->frmParamsCheck,
             windows->frmSeriesCreation})
      addFrom(w);
    QVERIFY(doc().empty());
  }

  void everyWindowAddsItsEntry() {
    makeWorkedExamples();
    QStringList titles;
    for (const ReportEntry& e : doc().entries()) titles << QString::fromStdString(e.title);
    // Twelve entries in the order makeWorkedExamples sends them: the four main-window samples come
    // first.
    QCOMPARE(titles, (QStringList{"One-dimensional analysis", "One-dimensional analysis",
                                  "One-dimensional analysis", "One-dimensional analysis",
                                  "Two-series similarity check", "Many-series similarity check",
                                  "Multi-dimensional similarity check", "Two-dimensional analysis",
                                  "Multi-dimensional analysis", "Regression",
                                  "Average-parameters experiment", "Series creation"}));
    for (const ReportEntry& e : doc().entries()) {
      // Every command starts with the batch program's name, every entry has a time, and each
      // verdict's p text holds "p = " or "p < ".
      QVERIFY2(e.command.rfind("statorium-cli ", 0) == 0, e.command.c_str());
      QVERIFY(!e.time.empty());
      for (const auto& v : e.verdicts)
        QVERIFY2(v.p.find("p = ") != std::string::npos || v.p.find("p < ") != std::string::npos,
                 v.p.c_str());
    }
    // Entry 2 is body-north.csv opened with property index 1, which the entry names "weight".
    const ReportEntry& weight = doc().entries()[2];
    QCOMPARE(weight.property, std::string("weight"));
    QVERIFY(weight.command.find("describe " + example("body-north.csv").toStdString() +
                                " --property weight") != std::string::npos);
    // sha256sum's form: the hash, two blanks, the path.
    QCOMPARE(weight.sha256.size(), 64 + 2 + weight.file.size());
    QCOMPARE(weight.verdicts.size(), std::size_t(2));
    QCOMPARE(weight.pictures.size(), std::size_t(1));
    QVERIFY(doc().entries()[3].command.find("--transform 'power 2, ln'") != std::string::npos);
    QCOMPARE(report()->findChild<QListWidget*>("lbEntries")->count(), 12);
  }

  // An edited sample says it cannot be repeated; an undo of the edit makes it repeatable again.
  void anEditedSampleIsNotRepeatable() {
    // An inserted value makes the first entry unrepeatable; after Undo the sample matches the file
    // again, and the second entry gets a describe command.
    openInMain(example("diameters.txt"));
    prompter->inputAnswers.push_back(QStringLiteral("20"));
    main()->Insertvalue1Click();
    addFrom(main());
    main()->UndoClick();
    addFrom(main());
    QCOMPARE(doc().entries()[0].command,
             std::string("Not repeatable from the file alone: values were inserted or deleted "
                         "by hand."));
    QVERIFY(doc().entries()[1].command.rfind("statorium-cli describe", 0) == 0);
  }

  void theWindowMovesDeletesAndNotes() {
    openInMain(example("diameters.txt"));
    addFrom(main());
    openInMain(example("lifetimes.txt"));
    addFrom(main());
    openInMain(example("waiting-times.txt"));
    addFrom(main());
    auto files = [this] {
      QStringList names;
      for (const ReportEntry& e : doc().entries())
        names << QFileInfo(QString::fromStdString(e.file)).fileName();
      return names;
    };
    auto click = [this](const char* name) { report()->findChild<QPushButton*>(name)->click(); };
    // The last entry added is selected, so Move down is disabled at the bottom of the list.
    QCOMPARE(report()->selectedEntry(), 2);
    QVERIFY(!report()->findChild<QPushButton*>("btnMoveDown")->isEnabled());
    // Moving up swaps entries 2 and 1. Selecting 0 and moving down then puts diameters.txt at
    // index 1, where the selection follows it, so the note lands on entries[1].
    click("btnMoveUp");
    QCOMPARE(files(), (QStringList{"diameters.txt", "waiting-times.txt", "lifetimes.txt"}));
    QCOMPARE(report()->selectedEntry(), 1);
    report()->selectEntry(0);
    click("btnMoveDown");
    QCOMPARE(files(), (QStringList{"waiting-times.txt", "diameters.txt", "lifetimes.txt"}));
    prompter->inputAnswers.push_back(QStringLiteral("<b>checked</b> & kept"));
    click("btnNote");
    QCOMPARE(doc().entries()[1].note, std::string("<b>checked</b> & kept"));
    // The note shows as text, not as markup.
    QVERIFY(report()
                ->findChild<QTextBrowser*>("reportView")
                ->toPlainText()
                .contains("<b>checked</b> & kept"));
    // The first delete is declined and keeps all three entries. The second, accepted, removes
    // index 1 (diameters.txt), which the question numbers from 1 as "entry 2".
    prompter->yesNoAnswers.push_back(false);
    click("btnDelete");
    QCOMPARE(doc().size(), std::size_t(3));
    prompter->yesNoAnswers.push_back(true);
    click("btnDelete");
    QCOMPARE(files(), (QStringList{"waiting-times.txt", "lifetimes.txt"}));
    QCOMPARE(prompter->questions.last(),
             QStringLiteral("Delete entry 2, \"One-dimensional analysis\"?"));
  }

  // The worked examples saved in every format and opened again: the JSON gives back the same
  // report; a damaged one is refused by name and leaves the entries shown.
  void savedInEveryFormatAndOpenedAgain() {
    makeWorkedExamples();
    // The note, set on the two-series entry, contains &, < and >, which the HTML and OpenDocument
    // files must escape.
    prompter->inputAnswers.push_back(QStringLiteral("Lines A & B <differ>"));
    report()->selectEntry(4);
    report()->btnNoteClick();
    const Report made = doc();
    auto saveAs = [this](const char* name) {
      const QString path = QString::fromStdString(dir->file(name));
      prompter->saveFileAnswers.push_back(path);
      report()->findChild<QPushButton*>("btnSaveAs")->click();
      return path;
    };
    const QString html = saveAs("report.html");
    const QString pdf = saveAs("report.pdf");
    const QString odt = saveAs("report.odt");
    const QString json = saveAs("report.json");
    QVERIFY2(prompter->errors.isEmpty(), qPrintable(prompter->errors.join("; ")));

    QFile h(html);
    QVERIFY(h.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(h.readAll());
    QVERIFY(page.contains("Lines A &amp; B &lt;differ&gt;"));
    // At least one table per entry, and six pictures embedded as PNG data.
    QVERIFY(page.count("<table") >= 12);
    QCOMPARE(page.count("src=\"data:image/png;base64,"), 6);  // the main window's, 2D, regression
    QVERIFY(page.contains("statorium-cli two-series"));

    QFile p(pdf);
    QVERIFY(p.open(QIODevice::ReadOnly));
    QVERIFY(p.read(5) == "%PDF-");
    QVERIFY(p.size() > 10000);
    // The charts drawn as lines and texts, not as images: the PDF holds no image of them.
    p.seek(0);
    // The PDF holds no image objects, and every picture has a vector form to draw from.
    QCOMPARE(p.readAll().count("/Subtype /Image"), 0);
    for (const ReportEntry& e : doc().entries())
      for (const auto& picture : e.pictures) QVERIFY(!picture.vector.empty());

    const std::string content = zipEntry(odt, "content.xml");
    QVERIFY(!content.empty());
    std::size_t tables = 0;
    // The trailing blank in the search keeps elements such as table:table-row and
    // table:table-column from being counted.
    for (std::size_t at = 0; (at = content.find("<table:table ", at)) != std::string::npos; ++at)
      ++tables;
    QVERIFY2(tables >= 12, qPrintable(QString::number(tables)));
    QVERIFY(content.find("Lines A &amp; B &lt;differ&gt;") != std::string::npos);
    QVERIFY(zipEntry(odt, "mimetype") == "application/vnd.oasis.opendocument.text");

    // Opened in a fresh report window, as in the next run of the program.
    TfrmReport fresh(*prompter, nullptr);
    prompter->openFileAnswers.push_back(json);
    fresh.findChild<QPushButton*>("btnOpen")->click();
    QCOMPARE(fresh.report().size(), made.size());
    for (std::size_t i = 0; i < made.size(); ++i)
      QVERIFY(fresh.report().entries()[i] == made.entries()[i]);
    QCOMPARE(fresh.findChild<QListWidget*>("lbEntries")->count(), 12);

    // A JSON file cut short must give one error that names the file, while the fresh window keeps
    // the twelve entries it showed.
    const QString damaged = QString::fromStdString(dir->write("damaged.json", "{\"format\": 1"));
    prompter->openFileAnswers.push_back(damaged);
    fresh.findChild<QPushButton*>("btnOpen")->click();
    QCOMPARE(prompter->errors.size(), 1);
    QVERIFY(prompter->errors[0].startsWith("The report \"" + damaged + "\" is damaged"));
    prompter->errors.clear();
    QCOMPARE(fresh.report().size(), made.size());
  }

  // A name of another kind is refused with what to use, and the file it names is left alone.
  // A grid of millions of cells (the pair table of thousands of checks) goes in as one cell that
  // says so, at once; one within the bound goes in whole.
  void aHugeGridIsNamedNotCopied() {
    QTableView view;
    // The small grid has 300 × 300 = 90,000 cells and is copied whole, down to "last" in its final
    // cell. The huge one has 2000 × 2000 = 4,000,000 cells and becomes a single cell naming its
    // size.
    QStandardItemModel small(300, 300), huge(2000, 2000);
    small.setItem(299, 299, new QStandardItem("last"));
    view.setModel(&small);
    const statorium::ReportGrid kept = reportGrid("Pair match", &view);
    QVERIFY(kept.cells.size() >= 300);
    QCOMPARE(kept.cells.back().back(), std::string("last"));
    view.setModel(&huge);
    const statorium::ReportGrid named = reportGrid("Pair match", &view);
    QCOMPARE(named.cells.size(), size_t{1});
    QVERIFY(named.cells[0][0].find("2000 rows and 2000 columns") != std::string::npos);
  }

  void anotherExtensionIsRefused() {
    openInMain(example("diameters.txt"));
    addFrom(main());
    // A .txt name is refused with the list of accepted extensions, and the existing file keeps its
    // text "kept".
    const QString path = QString::fromStdString(dir->write("report.txt", "kept"));
    prompter->saveFileAnswers.push_back(path);
    report()->findChild<QPushButton*>("btnSaveAs")->click();
    QCOMPARE(prompter->errors, QStringList{"Cannot save a report as \"" + path +
                                           "\": use .html, .pdf, .odt or .json."});
    prompter->errors.clear();
    QCOMPARE(statorium::test::TempDir::read(path.toStdString()), std::string("kept"));
  }

  // Every entry's command prints the entry's texts; with the verdicts' p-values shown, the
  // commands carry --p-values and print those lines too.
  void theCommandsPrintTheEntriesTexts_data() {
    QTest::addColumn<bool>("pValues");
    QTest::newRow("verdicts") << false;
    QTest::newRow("with p-values") << true;
  }
  void theCommandsPrintTheEntriesTexts() {
    QFETCH(bool, pValues);
    // The setting is one shared instance, set before the examples are made and turned off again at
    // the end so later tests start with p-values hidden.
    TPValueSetting::instance().setShown(pValues);
    makeWorkedExamples();
    // The separator is held at '.' for the rest of this function while the commands run.
    const statorium::DecimalSeparatorScope separator('.');
    // The scratch folder becomes the current folder, so any relative path a command uses resolves
    // inside it.
    QDir::setCurrent(QString::fromStdString(dir->path().string()));
    int run = 0, withP = 0;
    for (const ReportEntry& e : doc().entries()) {
      std::istringstream lines(e.command);
      // A command may span several lines, each run on its own. The twelve entries give 13 runs, so
      // one entry holds two commands.
      for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> words = statorium::test::shellWords(line);
        QCOMPARE(words.at(0), std::string("statorium-cli"));
        words.erase(words.begin());
        // Counts the lines whose last word is --p-values; there must be some only when p-values
        // are shown.
        withP += words.back() == "--p-values";
        const statorium::test::CliOutcome outcome = statorium::test::runCli(words);
        QVERIFY2(outcome.code == 0, (line + "\n" + outcome.err).c_str());
        const std::vector<std::string> printed = trimmed(statorium::test::linesOf(outcome.out));
        // The first word after the program name picks the expected layout in expectedOutput.
        const std::vector<std::string> expected = expectedOutput(e, words[0]);
        QVERIFY2(!expected.empty(), line.c_str());
        // On a mismatch both listings go to stderr before the test fails, so the differing lines
        // can be read.
        if (printed != expected) {
          std::string both = line + "\n--- printed\n";
          for (const auto& l : printed) both += l + "\n";
          both += "--- entry\n";
          for (const auto& l : expected) both += l + "\n";
          std::fprintf(stderr, "%s", both.c_str());
          QFAIL("the command does not print the entry's texts");
        }
        ++run;
      }
    }
    QCOMPARE(run, 13);
    QCOMPARE(withP > 0, pValues);
    TPValueSetting::instance().setShown(false);
  }
};

QTEST_MAIN(TestReport)
#include "tst_report.moc"
