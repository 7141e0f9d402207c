// "Show p-values": the windows' texts with each verdict's exact p-value on a line after it, the
// lines the batch program prints with --p-values, turned on and off from the main window's menu
// and remembered between runs.

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>
#include <string>
#include <vector>

#include "analysis2d/twod.h"
#include "analysisnd/regression.h"
#include "app/mainwindow.h"
#include "app/windows.h"
#include "checks/checkmanyvariants.h"
#include "checks/checkvariants.h"
#include "checks/ncheck.h"
#include "checks/paramscheck.h"
#include "core/model/statsobject.h"
#include "core/stats/dependence.h"
#include "dialogs/seriescreation.h"
#include "tests/cli/clirunner.h"
#include "tests/support/appfixture.h"
#include "widgets/pvaluesetting.h"

namespace {

using Lines = std::vector<std::string>;

const char* const kSixteen = "2\n3\n3\n4\n5\n5\n5\n6\n6\n7\n7\n8\n9\n10\n12\n14\n";
const char* const kA = "12.1\n13.4\n11.8\n12.9\n13.3\n12.2\n14.1\n12.7\n13.0\n12.4\n";
const char* const kB = "13.2\n14.8\n13.9\n14.1\n15.0\n13.7\n14.4\n13.1\n14.6\n13.8\n";
const char* const kC = "12.9\n13.1\n12.2\n13.8\n13.5\n12.6\n13.0\n14.0\n12.8\n13.3\n";

// Memos as the batch program prints them: each memo's lines, an empty line between memos.
QString asPrinted(const QStringList& memos) {
  return memos.join("\n\n") + "\n";
}

}  // namespace

class TestPValues : public QObject, public TAppFixture<> {
  Q_OBJECT

  QString file(const char* name, const char* content) {
    return QString::fromStdString(dir->write(name, content));
  }
  void setShown(bool shown) {
    QAction* item = main()->findChild<QAction*>("Showpvalues1");
    if (item->isChecked() != shown) item->trigger();
    QCOMPARE(item->isChecked(), shown);
    QCOMPARE(pValuesShown(), shown);
  }
  // What the batch program prints for `args`, with and without --p-values.
  std::string printed(std::vector<std::string> args, bool pValues) {
    if (pValues) args.push_back("--p-values");
    const statorium::test::CliOutcome o = statorium::test::runCli(args);
    if (o.code != 0) qWarning("%s", o.err.c_str());
    return o.out;
  }
  template <class Window>
  void chooseFiles(Window* window, const QStringList& files) {
    prompter->openFilesAnswers.push_back(files);
    window->template findChild<QPushButton*>("Select")->click();
    auto* list = window->template findChild<QListWidget*>("data");
    for (int row = 0; row < list->count(); ++row) list->item(row)->setCheckState(Qt::Checked);
  }
  QString memo(QWidget* window, const char* name) {
    return window->findChild<QPlainTextEdit*>(name)->toPlainText();
  }

 private slots:
  void init() { startApplication(); }
  void cleanup() { endApplication(); }

  // The criteria labels gain their p-values and lose them again; the choice outlives the run.
  void mainWindowCriteriaAndTheSettingRemembered() {
    QVERIFY(!pValuesShown());  // off unless the user turned it on
    const QString path = file("sixteen.txt", kSixteen);
    main()->openFile(path);
    auto* kolmogorov = main()->findChild<QLabel*>("lCriterias1");
    auto* pearson = main()->findChild<QLabel*>("lCriterias2");
    const Lines plain = statorium::test::linesOf(printed({"describe", path.toStdString()}, false));
    const Lines withP = statorium::test::linesOf(printed({"describe", path.toStdString()}, true));
    QCOMPARE(kolmogorov->text().toStdString(), plain[11]);
    setShown(true);
    QCOMPARE(kolmogorov->text().toStdString(), withP[11] + "\n" + withP[12]);
    QCOMPARE(pearson->text().toStdString(), withP[13] + "\n" + withP[14]);
    // A new run of the program starts with the setting as it was left.
    windows.reset();
    windows = std::make_unique<TApplicationWindows>(*prompter);
    QVERIFY(main()->findChild<QAction*>("Showpvalues1")->isChecked());
    setShown(false);
    main()->openFile(path);
    QCOMPARE(main()->findChild<QLabel*>("lCriterias1")->text().toStdString(), plain[11]);
  }

  // The check windows' memos are the batch program's blocks, with and without p-values, and a
  // change of the setting shows the kept results again at once.
  void checkWindowsShowWhatTheBatchProgramPrints() {
    const QString a = file("a.txt", kA), b = file("b.txt", kB), c = file("c.txt", kC);
    const std::string sa = a.toStdString(), sb = b.toStdString(), sc = c.toStdString();

    auto* two = windows->frmCheckVariants;
    chooseFiles(two, {a, b});
    for (const bool shown : {false, true, false}) {
      setShown(shown);
      QCOMPARE(asPrinted({memo(two, "textResults"), memo(two, "normalResults")}),
               QString::fromStdString(printed({"two-series", sa, sb}, shown)));
    }

    auto* many = windows->frmCheckManyVariants;
    chooseFiles(many, {a, b, c});
    for (const bool shown : {true, false}) {
      setShown(shown);
      QCOMPARE(asPrinted({memo(many, "normalResults"), memo(many, "univariateAnalysisResults"),
                          memo(many, "textResults")}),
               QString::fromStdString(printed({"many-series", sa, sb, sc}, shown)));
    }

    const std::string examples = std::string(STATORIUM_SOURCE_DIR) + "/data/examples/";
    const std::string north = examples + "body-north.csv", south = examples + "body-south.csv";
    auto* similarity = windows->frmNCheck;
    chooseFiles(similarity, {QString::fromStdString(north), QString::fromStdString(south)});
    for (const bool shown : {true, false}) {
      setShown(shown);
      QCOMPARE(asPrinted({memo(similarity, "textResults"), memo(similarity, "normalResults")}),
               QString::fromStdString(printed({"nd-similarity", north, south}, shown)));
    }
  }

  // The two-dimensional report: each verdict the run reached, then its p-value.
  void twoDimensionalReport() {
    // Two properties of the example, as a statobject file of the test's own.
    statorium::TStatsObject body;
    statorium::readObjectOfCompleteRows(
        body, std::string(STATORIUM_SOURCE_DIR) + "/data/examples/body-north.csv");
    statorium::TStatsObject pair;  // height and weight: the window asks for no pair
    pair.addValues(body.Prop(0));
    pair.addValues(body.Prop(1));
    const std::string north = dir->file("body-north.sta");
    pair.writeObject(north);
    prompter->openFileAnswers.push_back(QString::fromStdString(north));
    prompter->dialogScripts.push_back([](QDialog*) { return int(QDialog::Accepted); });
    windows->frm2D->findChild<QAction*>("Open1")->trigger();
    auto* report = windows->frm2D->findChild<QTextEdit*>("myout");
    QVERIFY(!report->toPlainText().isEmpty());
    for (const bool shown : {true, false}) {
      setShown(shown);
      QCOMPARE(report->toPlainText() + "\n",
               QString::fromStdString(printed({"twod", north}, shown)));
    }
  }

  // The regression's results: the model's verdict, then its p-value.
  void regressionResults() {
    const std::string north = std::string(STATORIUM_SOURCE_DIR) + "/data/examples/body-north.csv";
    statorium::TStatsObject obj;
    statorium::readObjectOfCompleteRows(obj, north);
    auto* regression = windows->frmRegression;
    regression->showRegression(statorium::RegressionOnOtherProperties(
        obj, 1, statorium::multipleCorrelationText(obj, 1)));
    for (const bool shown : {true, false}) {
      setShown(shown);
      // The batch program prints the two grids first, then the results.
      const QString results = memo(regression, "textResults") + "\n";
      QVERIFY(QString::fromStdString(printed({"regression", north, "2"}, shown)).endsWith(results));
      QCOMPARE(results.contains("\np "), shown);
    }
  }

  // The series' checks and the experiment's averages: each verdict followed by its p-value.
  void seriesAndExperimentVerdicts() {
    setShown(true);
    QStringList lines;
    prompter->dialogScripts.push_back([&](QDialog* d) {
      auto* w = qobject_cast<TfrmSeriesCreation*>(d);
      w->setDataFolder(QString::fromStdString(dir->file("data")));
      w->findChild<QPushButton*>("Button1")->click();
      lines = w->findChild<QPlainTextEdit*>("textResult")->toPlainText().split('\n');
      return d->result();
    });
    main()->findChild<QAction*>("Createseries1")->trigger();
    QVERIFY(!lines.isEmpty());
    int pLines = 0;
    for (int i = 0; i < lines.size(); ++i) {
      if (!lines[i].startsWith("p ")) continue;
      ++pLines;
      QVERIFY2(i > 0 && !lines[i - 1].startsWith("p "), qPrintable(lines.join('\n')));
    }
    QVERIFY2(pLines >= 1, qPrintable(lines.join('\n')));

    auto* experiment = windows->frmParamsCheck;
    prompter->dialogScripts.push_back([](QDialog*) { return int(QDialog::Accepted); });  // pairs
    experiment->findChild<QPushButton*>("Button1")->click();
    const QString average = experiment->findChild<QLabel*>("result1")->text();
    QVERIFY2(average.contains("\np = ") || average.contains("\np < "), qPrintable(average));
    setShown(false);
    QVERIFY(!experiment->findChild<QLabel*>("result1")->text().contains('\n'));
  }
};

QTEST_MAIN(TestPValues)
#include "tst_pvalues.moc"
