// Renders the program's windows offscreen into PNG files, with real-looking data loaded, for
// the README and for looking at the windows without a display.
// Usage: statorium-screenshots OUTPUT_FOLDER

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>

#include "analysis2d/twod.h"
#include "analysisnd/nd.h"
#include "app/mainwindow.h"
#include "app/manual.h"
#include "app/windows.h"
#include "checks/checkvariants.h"
#include "checks/paramscheck.h"
#include "dialogs/selectdialog.h"
#include "dialogs/seriescreation.h"
#include "dialogs/statobjcreation.h"
#include "tests/support/fakeprompter.h"
#include "widgets/radiogroup.h"
#include "widgets/reportentry.h"

namespace {

bool save(QWidget* w, const QString& folder, const QString& name) {
  const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
  const bool ok = w->grab().save(path);
  std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
  return ok;
}

// Turns a similarity check window to the page of its box plots.
void showBoxPlots(QWidget* window) {
  window->findChild<QTabWidget*>(QStringLiteral("pcSeries"))
      ->setCurrentWidget(window->findChild<QWidget*>(QStringLiteral("tsBoxPlots")));
  QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: statorium-screenshots OUTPUT_FOLDER\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  QTemporaryDir tmp;
  bool ok = true;
  // The files it opens stay out of the user's own recent files.
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, tmp.filePath("settings"));

  // The example data of the manual, so that its pictures show what its worked examples say.
  const QDir examples(QStringLiteral(STATORIUM_EXAMPLES_DIR));
  auto example = [&](const char* name) { return examples.filePath(QString::fromLatin1(name)); };
  const std::string samplePath = example("diameters.txt").toStdString();
  const std::string objPath = example("body-north.csv").toStdString();

  TFakePrompter prompter;
  TApplicationWindows windows(prompter);
  TfrmMain* main = windows.frmMain.get();
  main->show();
  main->Load(QString::fromStdString(samplePath));
  QApplication::processEvents();
  ok &= save(main, out, QStringLiteral("main-analysis"));
  // The same analysis on the function, the Q-Q plot and the characteristics tabs.
  auto* views = main->findChild<QTabWidget*>(QStringLiteral("pcDataDisplay"));
  views->setCurrentIndex(1);
  QApplication::processEvents();
  ok &= save(main, out, QStringLiteral("main-function"));
  views->setCurrentWidget(main->findChild<QWidget*>(QStringLiteral("tsQQPlot")));
  QApplication::processEvents();
  ok &= save(main, out, QStringLiteral("main-qqplot"));
  views->setCurrentWidget(main->findChild<QWidget*>(QStringLiteral("TabSheet5")));
  QApplication::processEvents();
  ok &= save(main, out, QStringLiteral("main-characteristics"));
  views->setCurrentIndex(0);
  main->findChild<QTabWidget*>(QStringLiteral("pages"))->setCurrentIndex(1);
  main->Load(QString::fromStdString(samplePath));  // lays the grid out at its shown width
  QApplication::processEvents();
  ok &= save(main, out, QStringLiteral("main-sample"));
  main->findChild<QTabWidget*>(QStringLiteral("pages"))->setCurrentIndex(0);

  // The windows opened from the menus and the chart's pop-up menu, grabbed while shown.
  const std::pair<const char*, const char*> windowsShown[] = {
      {"Settings1", "settings"}, {"About1", "about"}, {"ShowClassesTable", "class-data"}};
  for (const auto& [item, name] : windowsShown) {
    prompter.dialogScripts.push_back([&, name = QString::fromLatin1(name)](QDialog* d) {
      QApplication::processEvents();
      ok &= save(d, out, name);
      return int(QDialog::Rejected);
    });
    main->findChild<QAction*>(QString::fromLatin1(item))->trigger();
  }

  // The manual, opened at its section on the main window.
  main->findChild<QAction*>(QStringLiteral("Manual1"))->trigger();
  if (auto* manual = main->findChild<TfrmManual*>()) {
    manual->showSection(QStringLiteral("The main window"));
    QApplication::processEvents();
    ok &= save(manual, out, QStringLiteral("manual"));
    manual->close();
  }

  // The composition window with three candidate series, two of them chosen.
  const QStringList series = {example("line-a.txt"), example("line-b.txt"), example("line-c.txt")};
  prompter.dialogScripts.push_back([&](QDialog* d) {
    auto* w = qobject_cast<TfrmCreateStatObj*>(d);
    for (const QString& path : series) w->Load(path);
    auto* props = w->findChild<QTableView*>(QStringLiteral("props"));
    for (int row : {0, 2}) {
      props->selectRow(row);
      w->findChild<QAction*>(QStringLiteral("Addtoobject"))->trigger();
    }
    props->selectRow(1);
    QApplication::processEvents();
    ok &= save(d, out, QStringLiteral("statobject-creation"));
    return int(QDialog::Rejected);
  });
  main->findChild<QAction*>(QStringLiteral("Createobject1"))->trigger();

  // The two-series check of two of the composition's series.
  prompter.dialogScripts.push_back([&](QDialog* d) {
    prompter.openFilesAnswers.push_back({series[0], series[1]});
    d->findChild<QPushButton*>(QStringLiteral("Select"))->click();
    auto* list = d->findChild<QListWidget*>(QStringLiteral("data"));
    for (int row : {0, 1}) list->item(row)->setCheckState(Qt::Checked);
    QApplication::processEvents();
    ok &= save(d, out, QStringLiteral("two-series-check"));
    showBoxPlots(d);
    ok &= save(d, out, QStringLiteral("two-series-boxplots"));
    return int(QDialog::Rejected);
  });
  main->findChild<QAction*>(QStringLiteral("Similarity1"))->trigger();

  // The many-series check of the three series.
  prompter.dialogScripts.push_back([&](QDialog* d) {
    prompter.openFilesAnswers.push_back(series);
    d->findChild<QPushButton*>(QStringLiteral("Select"))->click();
    auto* list = d->findChild<QListWidget*>(QStringLiteral("data"));
    for (int row : {0, 1, 2}) list->item(row)->setCheckState(Qt::Checked);
    QApplication::processEvents();
    ok &= save(d, out, QStringLiteral("many-series-check"));
    showBoxPlots(d);
    ok &= save(d, out, QStringLiteral("many-series-boxplots"));
    return int(QDialog::Rejected);
  });
  main->findChild<QAction*>(QStringLiteral("Many1"))->trigger();

  // The experiment with the normal law and ten checks, then its pair table.
  windows.frmParamsCheck->setRandomSeed(5);
  prompter.dialogScripts.push_back([&](QDialog* d) {
    d->findChild<TRadioGroup*>(QStringLiteral("rgType"))->clickItem(1);
    d->findChild<QLineEdit*>(QStringLiteral("eCheckCount"))->setText(QStringLiteral("10"));
    prompter.dialogScripts.push_back([&](QDialog* pairs) {
      QApplication::processEvents();
      ok &= save(pairs, out, QStringLiteral("pair-match"));
      return int(QDialog::Accepted);
    });
    d->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    QApplication::processEvents();
    ok &= save(d, out, QStringLiteral("parameters-check"));
    return int(QDialog::Rejected);
  });
  main->findChild<QAction*>(QStringLiteral("Avgparameterscheck1"))->trigger();

  // The two-dimensional analysis of height and weight of the example's people, both pages.
  {
    const std::string peoplePath = objPath;
    prompter.dialogScripts.push_back([&](QDialog* d) {
      auto* w = qobject_cast<Tfrm2D*>(d);
      prompter.openFileAnswers.push_back(QString::fromStdString(peoplePath));
      prompter.dialogScripts.push_back([](QDialog*) { return int(QDialog::Accepted); });
      w->findChild<QAction*>(QStringLiteral("Open1"))->trigger();
      QApplication::processEvents();
      ok &= save(d, out, QStringLiteral("two-dimensional-analysis"));
      auto* pages = w->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
      pages->setCurrentIndex(1);
      QApplication::processEvents();
      ok &= save(d, out, QStringLiteral("two-dimensional-histogram"));
      pages->setCurrentIndex(0);
      return int(QDialog::Rejected);
    });
    main->findChild<QAction*>(QStringLiteral("wodimensional1"))->trigger();
  }

  // The multi-dimensional analysis of the example's four body measurements: its pages, the
  // regression window of the weight on the others and the similarity check of the two towns.
  {
    const QString partsPath = QString::fromStdString(objPath);
    prompter.dialogScripts.push_back([&](QDialog* d) {
      prompter.openFileAnswers.push_back(partsPath);
      prompter.dialogScripts.push_back([](QDialog*) { return int(QDialog::Accepted); });
      d->findChild<QAction*>(QStringLiteral("Open1"))->trigger();
      auto* pages = d->findChild<QTabWidget*>(QStringLiteral("MMC"));
      const char* names[] = {"nd-prime-analysis", "nd-dependence", "nd-main-components"};
      d->findChild<QPushButton*>(QStringLiteral("bEval"))->click();
      for (int page = 0; page < 3; ++page) {
        pages->setCurrentIndex(page);
        QApplication::processEvents();
        ok &= save(d, out, QString::fromLatin1(names[page]));
      }
      prompter.dialogScripts.push_back([&](QDialog* r) {
        QApplication::processEvents();
        ok &= save(r, out, QStringLiteral("regression"));
        return int(QDialog::Accepted);
      });
      qobject_cast<TfrmND*>(d)->gMRClick(1, 1);
      prompter.dialogScripts.push_back([&](QDialog* c) {
        prompter.openFilesAnswers.push_back({partsPath, example("body-south.csv")});
        c->findChild<QPushButton*>(QStringLiteral("Select"))->click();
        auto* list = c->findChild<QListWidget*>(QStringLiteral("data"));
        for (int row : {0, 1}) list->item(row)->setCheckState(Qt::Checked);
        QApplication::processEvents();
        ok &= save(c, out, QStringLiteral("nd-similarity-check"));
        return int(QDialog::Rejected);
      });
      d->findChild<QAction*>(QStringLiteral("Similaritycheck1"))->trigger();
      pages->setCurrentIndex(0);
      return int(QDialog::Rejected);
    });
    main->findChild<QAction*>(QStringLiteral("Multidimensionalanalysis1"))->trigger();
  }

  // The series creation window after creating a normal series (into a temporary folder).
  prompter.dialogScripts.push_back([&](QDialog* d) {
    auto* w = qobject_cast<TfrmSeriesCreation*>(d);
    w->setDataFolder(QDir(tmp.path()).filePath(QStringLiteral("data")));
    w->findChild<TRadioGroup*>(QStringLiteral("rgType"))->clickItem(1);
    w->Button1Click();
    QApplication::processEvents();
    ok &= save(d, out, QStringLiteral("series-creation"));
    return int(QDialog::Rejected);
  });
  main->findChild<QAction*>(QStringLiteral("Createseries1"))->trigger();

  prompter.dialogScripts.push_back([&](QDialog* d) {
    QApplication::processEvents();
    ok &= save(d, out, QStringLiteral("select-characteristics"));
    return int(QDialog::Accepted);
  });
  main->Load(QString::fromStdString(objPath));

  // The report of the two-series check above and of the diameters' analysis, the second chosen.
  auto addToReport = [](QWidget* w) {
    w->findChild<TReportAction*>(QString(), Qt::FindDirectChildrenOnly)->trigger();
  };
  addToReport(windows.frmCheckVariants);
  main->Load(QString::fromStdString(samplePath));
  addToReport(main);
  prompter.dialogScripts.push_back([&](QDialog* d) {
    d->resize(980, 640);
    QApplication::processEvents();
    ok &= save(d, out, QStringLiteral("report"));
    return int(QDialog::Rejected);
  });
  main->findChild<QAction*>(QStringLiteral("Report1"))->trigger();
  return ok ? 0 : 1;
}
