#include "checks/checkmanyvariants.h"

#include <QPlainTextEdit>

#include "checks/checkwidgets.h"
#include "core/checkseries.h"
#include "core/effectsizes.h"
#include "core/manyseries.h"
#include "widgets/readnotes.h"
#include "widgets/reportentry.h"

TfrmCheckManyVariants::TfrmCheckManyVariants(TPrompter& prompter, QWidget* parent)
    : TSeriesCheckWindow(prompter, parent, "frmCheckManyVariants") {
  normalResults = addResultMemo(QStringLiteral("Bartlet's criteria results"), "normalResults", 1);
  univariateAnalysisResults =
      addResultMemo(QStringLiteral("Univariate analysis results"), "univariateAnalysisResults", 1);
  textResults = addResultMemo(QStringLiteral("H-criteria results"), "textResults", 1);
  effectResults = addResultMemo(QStringLiteral("Effect sizes"), "effectResults", 1);
  addReportAction(this, [this] { return reportEntry(); });
  resize(640, 480);
  goCheckClick();
}

void TfrmCheckManyVariants::goCheckClick() {
  const std::vector<std::string> paths = checkedPaths(data);
  const TCheckProgress progress(m_prompter, this, paths.size(), &m_sheets);
  statorium::ManySeriesLines lines;
  std::vector<std::string> effectLines;
  statorium::ReadNotes notes;
  try {
    std::vector<statorium::TValues> series;
    for (size_t i = 0; i < paths.size(); ++i)
      series.push_back(statorium::loadCheckSeries(paths[i], progress.file(i), &notes));
    progress.computing();
    lines = statorium::ManySeriesCheck(series);
    if (lines.checked) effectLines = statorium::manySeriesEffectLines(series);
    progress.done();
  } catch (const statorium::Cancelled&) {
    throw;  // the memos keep the results of the last complete run
  } catch (...) {
    progress.end();
    showResults({}, {});  // a file that cannot be read or a failing check leaves them empty
    showReadNotes(m_prompter, this, notes);
    throw;
  }
  progress.end();
  showResults(lines, effectLines);
  showReadNotes(m_prompter, this, notes);
}

void TfrmCheckManyVariants::showResults(const statorium::ManySeriesLines& lines,
                                        const std::vector<std::string>& effectLines) {
  normalResults->clear();
  univariateAnalysisResults->clear();
  textResults->clear();
  effectResults->clear();
  appendLines(normalResults, lines.bartlett);
  appendLines(univariateAnalysisResults, lines.variance);
  appendLines(textResults, lines.rank);
  appendLines(effectResults, effectLines);
  // Each memo's hint: its verdict's statistic and exact p-value.
  normalResults->setToolTip(QString::fromStdString(statorium::bartlettHint(lines)));
  univariateAnalysisResults->setToolTip(QString::fromStdString(statorium::varianceHint(lines)));
  textResults->setToolTip(QString::fromStdString(statorium::rankHint(lines)));
}

std::optional<statorium::ReportEntry> TfrmCheckManyVariants::reportEntry() const {
  const std::vector<std::string> paths = checkedPaths(data);
  if (paths.size() < 2) return std::nullopt;
  statorium::ReportEntry e = ::reportEntry(QStringLiteral("Many-series similarity check"));
  setReportFiles(e, paths);
  const std::pair<QString, const QPlainTextEdit*> memos[] = {
      {QStringLiteral("Bartlet's criteria results"), normalResults},
      {QStringLiteral("Univariate analysis results"), univariateAnalysisResults},
      {QStringLiteral("H-criteria results"), textResults}};
  for (const auto& [caption, memo] : memos) {
    e.texts.push_back(reportText(caption, memo));
    addVerdicts(e, caption, memo->toolTip());
  }
  e.texts.push_back(reportText(QStringLiteral("Effect sizes"), effectResults));
  e.command = statorium::cliCommandLine(statorium::manySeriesArguments(paths, "", true));
  return e;
}
