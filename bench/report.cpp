// The output document's benchmarks (in statorium_desktop_bench): "Add to report" of a window
// whose entry has no chart (the two-series check: three memos and their verdicts) into a report
// of 0 or 49 entries, the report window showing the new document; and saving a report of 50
// entries of the main window (each with its characteristics grid and a chart picture) as HTML,
// PDF and OpenDocument text. Wall times, as the user waits them.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "app/mainwindow.h"
#include "app/windows.h"
#include "bench/benchdata.h"
#include "checks/checkvariants.h"
#include "widgets/prompter.h"
#include "widgets/reportdocument.h"
#include "widgets/reportentry.h"
#include "widgets/reportwindow.h"

namespace statorium::bench {
namespace {

// A prompter that answers the file dialogs of the check window's "Select" and nothing else.
class FilesPrompter : public TQtPrompter {
 public:
  QStringList files;
  QStringList getOpenFileNames(QWidget*, const TFileDialogOptions&) override { return files; }
};

TReportAction* reportActionOf(QWidget* window) {
  return window->findChild<TReportAction*>(QString(), Qt::FindDirectChildrenOnly);
}

// Ctrl+R in the two-series window, whose check of two realistic samples of 1000 values is
// shown, into a report that holds state.range(0) entries already.
void ReportAddEntry(benchmark::State& state) {
  FilesPrompter prompter;
  prompter.files = {QString::fromStdString(sampleFile(1000, SampleData::Realistic)),
                    QString::fromStdString(sampleFile(1000, SampleData::Generated))};
  TApplicationWindows windows(prompter);
  TfrmCheckVariants& check = *windows.frmCheckVariants;
  check.findChild<QPushButton*>("Select")->click();
  auto* list = check.findChild<QListWidget*>("data");
  for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Checked);
  TReportAction* action = reportActionOf(&check);
  for (auto _ : state) {
    state.PauseTiming();
    auto report = std::make_unique<TfrmReport>(prompter, nullptr);
    action->setSink(report.get());
    for (int64_t i = 0; i < state.range(0); ++i) action->trigger();
    state.ResumeTiming();
    action->trigger();
    state.PauseTiming();
    report.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(ReportAddEntry)->Arg(0)->Arg(49)->UseRealTime()->Unit(benchmark::kMillisecond);

// A report of 50 entries of the main window's analysis of a realistic sample of 1000 values,
// each with its chart, saved in the format state.range(0) names (0 HTML, 1 PDF, 2 ODF).
void ReportSave50(benchmark::State& state) {
  TQtPrompter prompter;
  TApplicationWindows windows(prompter);
  TfrmMain& main = *windows.frmMain;
  main.resize(1000, 640);
  main.show();
  QCoreApplication::processEvents();
  main.Load(QString::fromStdString(sampleFile(1000, SampleData::Realistic)));
  TfrmReport report(prompter, nullptr);
  TReportAction* action = reportActionOf(&main);
  action->setSink(&report);
  for (int i = 0; i < 50; ++i) action->trigger();
  static const char* const names[] = {"report.html", "report.pdf", "report.odt"};
  QTemporaryDir folder;
  const QString path = folder.filePath(QString::fromLatin1(names[state.range(0)]));
  for (auto _ : state) writeReport(report.report(), path);
  state.SetLabel(names[state.range(0)]);
}
BENCHMARK(ReportSave50)->DenseRange(0, 2)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace statorium::bench
