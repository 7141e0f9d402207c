// "Open by groups" in the similarity check windows: the groups of one table become the list's
// checked entries, and each check shows what it shows for the separate files.

#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "checks/checkmanyvariants.h"
#include "checks/checkvariants.h"
#include "checks/ncheck.h"
#include "core/session/report.h"
#include "tests/cli/clirunner.h"
#include "tests/support/windowfixture.h"
#include "widgets/reportentry.h"

namespace {

QString example(const char* name) {
  return QStringLiteral(STATORIUM_SOURCE_DIR "/data/examples/") + QLatin1String(name);
}

QString exportFile(const char* name) {
  return QStringLiteral(STATORIUM_SOURCE_DIR "/tests/data/exports/groups/") + QLatin1String(name);
}

QString memo(QWidget* w, const char* name) {
  return w->findChild<QPlainTextEdit*>(name)->toPlainText();
}

QListWidget* list(QWidget* w) {
  return w->findChild<QListWidget*>("data");
}

QStringList entries(QWidget* w) {
  QStringList out;
  for (int i = 0; i < list(w)->count(); ++i)
    out << list(w)->item(i)->text() +
               (list(w)->item(i)->checkState() == Qt::Checked ? "[x]" : "[ ]");
  return out;
}

// Takes the entries a window's "Add to report" makes.
struct TEntries : TReportSink {
  std::vector<statorium::ReportEntry> entries;
  void addEntry(statorium::ReportEntry entry) override { entries.push_back(std::move(entry)); }
};

// The entry of `w` as "Add to report" makes it.
statorium::ReportEntry entryOf(QWidget* w) {
  TEntries sink;
  connectReport(w, &sink);
  w->findChild<TReportAction*>()->trigger();
  return sink.entries.empty() ? statorium::ReportEntry() : sink.entries.front();
}

// What the entry's command prints: its exit code, then the lines after the "Groups:" line.
QString printedAfterGroups(const std::string& command) {
  std::vector<std::string> words = statorium::test::shellWords(command);
  if (words.empty() || words[0] != "statorium-cli") return "no command: " + QString::fromStdString(command);
  words.erase(words.begin());
  const statorium::test::CliOutcome o = statorium::test::runCli(words);
  const std::string out = o.out.substr(o.out.find('\n') + 1);
  return QString::number(o.code) + "\n" + QString::fromStdString(out);
}

}  // namespace

class TestCheckGroups : public QObject, public TPrompterFixture<> {
  Q_OBJECT

 private:
  // The memos of a window of type W after "Select series" of `files`, all checked.
  template <class W>
  QStringList fromFiles(const QStringList& files, const std::vector<const char*>& memos) {
    W w(*prompter, nullptr);
    prompter->openFilesAnswers.push_back(files);
    w.template findChild<QPushButton*>("Select")->click();
    for (int i = 0; i < list(&w)->count(); ++i) list(&w)->item(i)->setCheckState(Qt::Checked);
    QStringList out;
    for (const char* m : memos) out << memo(&w, m);
    return out;
  }

  // "Open by groups" of `table`, answering the questions with `choices`.
  void openGroups(QWidget* w, const QString& table, const std::vector<int>& choices) {
    prompter->openFileAnswers.push_back(table);
    for (int c : choices) prompter->choiceAnswers.push_back(c);
    w->findChild<QPushButton*>("OpenGroups")->click();
  }

  // Columns `a` and `b` (from 0) of an example table, written to a table of their own.
  QString columnsOf(const char* name, int a, int b) {
    QFile in(example(name));
    in.open(QIODevice::ReadOnly);
    std::string text;
    for (const QByteArray& line : in.readAll().split('\n')) {
      const QList<QByteArray> cells = line.split(',');
      if (cells.size() > b) text += (cells[a] + "," + cells[b] + "\n").toStdString();
    }
    return QString::fromStdString(dir->write(std::string("two-") + name, text));
  }

  void expectClean() {
    QVERIFY2(prompter->errors.isEmpty(), qPrintable(prompter->errors.join("; ")));
    expectNothingUnexpected();
  }

 private slots:
  void init() { startPrompter(); }
  void cleanup() { endPrompter(); }

  // The example data's two towns in one file: the groups in the order the rows show them,
  // checked in place of the file checked before, and the verdicts of the two files.
  void twoSeriesOfTheTownsAsOfTheirFiles() {
    const std::vector<const char*> memos = {"textResults", "normalResults", "effectResults"};
    const QStringList files =
        fromFiles<TfrmCheckVariants>({example("body-north.csv"), example("body-south.csv")}, memos);
    TfrmCheckVariants w(*prompter, nullptr);
    prompter->openFilesAnswers.push_back({example("lifetimes.txt")});
    w.findChild<QPushButton*>("Select")->click();
    list(&w)->item(0)->setCheckState(Qt::Checked);
    // The town (the column without numbers) is offered first; height is the first property.
    openGroups(&w, example("body-towns.csv"), {0, 0, 0});
    QCOMPARE(prompter->choicesAsked,
             QStringList({"Open by groups|Grouping column|town;height;weight;chest;age",
                          "Open by groups|Measured property|height;weight;chest;age",
                          "Open by groups|Order of the groups|As the rows show them;Sorted"}));
    QCOMPARE(entries(&w), QStringList({"lifetimes.txt[ ]", "north (town of body-towns.csv)[x]",
                                       "south (town of body-towns.csv)[x]"})
                              .replaceInStrings("lifetimes.txt", example("lifetimes.txt")));
    QStringList shown;
    for (const char* m : memos) shown << memo(&w, m);
    QCOMPARE(shown, files);
    QVERIFY(prompter->messages.isEmpty());  // no row was left out
    expectClean();
  }

  // Of three lines, the two-series check asks which two; the note counts the rows left out.
  void twoSeriesAsksWhichTwoOfThree() {
    const std::vector<const char*> memos = {"textResults", "normalResults"};
    const QStringList files =
        fromFiles<TfrmCheckVariants>({example("line-a.txt"), example("line-c.txt")}, memos);
    TfrmCheckVariants w(*prompter, nullptr);
    // The line (a code), grams; then line A and, of the others, line C.
    openGroups(&w, exportFile("lines-haven.sav"), {0, 0, 1, 1});
    QCOMPARE(prompter->choicesAsked.mid(2),
             QStringList({"Open by groups|First group|line B;line A;line C",
                          "Open by groups|Second group|line B;line C"}));
    QCOMPARE(prompter->choiceInitials.first(), 2);  // shift, the column of texts
    QCOMPARE(entries(&w), QStringList({"line A (line of lines-haven.sav)[x]",
                                       "line C (line of lines-haven.sav)[x]"}));
    QCOMPARE(QStringList({memo(&w, "textResults"), memo(&w, "normalResults")}), files);
    QCOMPARE(prompter->messages,
             QStringList({"Left out 2 rows of \"" + exportFile("lines-haven.sav") +
                          "\" with missing values."}));
    expectClean();
  }

  // The report's command of a check on groups reads the same groups with --by and prints, after
  // its "Groups:" line, what the window shows; groups and files together have no command.
  void theReportsCommandReadsTheSameGroups() {
    {
      TfrmCheckVariants w(*prompter, nullptr);
      openGroups(&w, exportFile("lines-haven.sav"), {0, 0, 1, 1});
      const statorium::ReportEntry e = entryOf(&w);
      QVERIFY2(e.command.find(" --by line --property grams --groups 'line A,line C'") !=
                   std::string::npos,
               e.command.c_str());
      QCOMPARE(printedAfterGroups(e.command),
               "0\n" + memo(&w, "textResults") + "\n\n" + memo(&w, "normalResults") + "\n\n" +
                   memo(&w, "effectResults") + "\n");
      // A file checked with the groups: no one command reads them.
      prompter->openFilesAnswers.push_back({example("line-b.txt")});
      w.findChild<QPushButton*>("Select")->click();
      list(&w)->item(1)->setCheckState(Qt::Unchecked);
      list(&w)->item(2)->setCheckState(Qt::Checked);
      QCOMPARE(entryOf(&w).command.rfind("Not repeatable", 0), size_t{0});
    }
    {
      TfrmCheckManyVariants w(*prompter, nullptr);
      openGroups(&w, exportFile("lines-haven.sav"), {0, 0, 0});
      const statorium::ReportEntry e = entryOf(&w);
      QCOMPARE(printedAfterGroups(e.command),
               "0\n" + memo(&w, "normalResults") + "\n\n" + memo(&w, "univariateAnalysisResults") +
                   "\n\n" + memo(&w, "textResults") + "\n\n" + memo(&w, "effectResults") + "\n");
    }
    {
      TfrmNCheck w(*prompter, nullptr);
      prompter->choicesAnswers.push_back(std::vector<int>{1, 3});
      openGroups(&w, example("body-towns.csv"), {0, 0});
      const statorium::ReportEntry e = entryOf(&w);
      QVERIFY2(e.command.find("--properties weight,age") != std::string::npos, e.command.c_str());
      QCOMPARE(printedAfterGroups(e.command),
               "0\n" + memo(&w, "textResults") + "\n\n" + memo(&w, "normalResults") + "\n");
    }
    prompter->messages.clear();  // the rows left out of the file of lines
    expectClean();
  }

  void aCancelledQuestionChangesNothing() {
    TfrmCheckVariants w(*prompter, nullptr);
    const QString before = memo(&w, "textResults");
    prompter->openFileAnswers.push_back(exportFile("lines-haven.sav"));
    prompter->choiceAnswers = {0, 0, std::nullopt};
    w.findChild<QPushButton*>("OpenGroups")->click();
    QCOMPARE(list(&w)->count(), 0);
    QCOMPARE(memo(&w, "textResults"), before);
    expectClean();
  }

  void manySeriesOfTheLinesAsOfTheirFiles() {
    const std::vector<const char*> memos = {"normalResults", "univariateAnalysisResults",
                                            "textResults", "effectResults"};
    const QStringList files = fromFiles<TfrmCheckManyVariants>(
        {example("line-b.txt"), example("line-a.txt"), example("line-c.txt")}, memos);
    TfrmCheckManyVariants w(*prompter, nullptr);
    openGroups(&w, exportFile("lines-haven.sav"), {0, 0, 0});
    QCOMPARE(list(&w)->count(), 3);
    QStringList shown;
    for (const char* m : memos) shown << memo(&w, m);
    QCOMPARE(shown, files);
    expectClean();
  }

  // Sorted, the groups come by their names (the rows show line B first); the verdicts do not
  // depend on the order, the list and the box plots do.
  void groupsSortedOnRequest() {
    TfrmCheckManyVariants w(*prompter, nullptr);
    openGroups(&w, exportFile("lines-haven.sav"), {0, 0, 1});
    QCOMPARE(entries(&w), QStringList({"line A (line of lines-haven.sav)[x]",
                                       "line B (line of lines-haven.sav)[x]",
                                       "line C (line of lines-haven.sav)[x]"}));
    TfrmCheckManyVariants asShown(*prompter, nullptr);
    openGroups(&asShown, exportFile("lines-haven.sav"), {0, 0, 0});
    QCOMPARE(entries(&asShown).first(), QString("line B (line of lines-haven.sav)[x]"));
    prompter->messages.clear();  // the rows left out of the file of lines, told twice
    expectClean();
  }

  // A group of a statobject holds the properties checked, all of them at the start.
  void statobjectsOfTheTownsAsOfTheirFiles() {
    const std::vector<const char*> memos = {"textResults", "normalResults"};
    const QStringList files =
        fromFiles<TfrmNCheck>({example("body-north.csv"), example("body-south.csv")}, memos);
    TfrmNCheck w(*prompter, nullptr);
    prompter->choicesAnswers.push_back(std::vector<int>{0, 1, 2, 3});
    openGroups(&w, example("body-towns.csv"), {0, 0});
    QCOMPARE(prompter->choicesAsked.mid(prompter->choicesAsked.size() - 2),
             QStringList({"Open by groups|Measured properties|height;weight;chest;age",
                          "Open by groups|Order of the groups|As the rows show them;Sorted"}));
    QCOMPARE(QStringList({memo(&w, "textResults"), memo(&w, "normalResults")}), files);
    w.findChild<QPushButton*>("ClearList")->click();
    QCOMPARE(list(&w)->count(), 0);
    // Two of the four: the check of those two, as of files that hold only them.
    prompter->choicesAnswers.push_back(std::vector<int>{1, 3});
    openGroups(&w, example("body-towns.csv"), {0, 0});
    const QStringList two = fromFiles<TfrmNCheck>(
        {columnsOf("body-north.csv", 1, 3), columnsOf("body-south.csv", 1, 3)}, memos);
    QCOMPARE(QStringList({memo(&w, "textResults"), memo(&w, "normalResults")}), two);
    QVERIFY(two != files);
    expectClean();
  }
};

QTEST_MAIN(TestCheckGroups)
#include "tst_checkgroups.moc"
