#include "checks/checkmanyvariants.h"

#include <QPlainTextEdit>

#include "charts/chartview.h"
#include "checks/boxplotpage.h"
#include "checks/checkwidgets.h"
#include "core/session/checkseries.h"
#include "core/stats/effectsizes.h"
#include "core/stats/manyseries.h"
#include "core/stats/pvaluelines.h"
#include "widgets/pvaluesetting.h"
#include "widgets/readnotes.h"
#include "widgets/reportentry.h"

TfrmCheckManyVariants::TfrmCheckManyVariants(TPrompter& prompter, QWidget* parent)
    : TSeriesCheckWindow(prompter, parent, "frmCheckManyVariants") {
  normalResults = addResultMemo(QStringLiteral("Bartlet's criteria results"), "normalResults", 1);
  univariateAnalysisResults =
      addResultMemo(QStringLiteral("Univariate analysis results"), "univariateAnalysisResults", 1);
  textResults = addResultMemo(QStringLiteral("H-criteria results"), "textResults", 1);
  effectResults = addResultMemo(QStringLiteral("Effect sizes"), "effectResults", 1);
  resize(760, 520);
  rerenderOnPValueSetting(this, [this] { renderResults(); });
  addReportAction(this, [this] { return reportEntry(); });
  goCheckClick();
}

void TfrmCheckManyVariants::goCheckClick() {
  const std::vector<std::string> paths = checkedPaths(data);
  const TCheckProgress progress(m_prompter, this, paths.size(), &m_sheets);
  statorium::ManySeriesLines lines;
  std::vector<std::string> effectLines;
  statorium::ReadNotes notes;
  std::vector<statorium::TNamedBox> boxes;
  try {
    std::vector<statorium::TValues> series;
    std::vector<std::string> names;
    for (size_t i = 0; i < paths.size(); ++i) {
      series.push_back(loadCheckedSeries(i, progress.file(i), &notes));
      names.push_back(checkedSeriesName(i));
    }
    progress.computing();
    // The boxes stand also when the criteria fail on a degenerate series, which they show.
    boxes = statorium::namedBoxes(series, names);
    lines = statorium::ManySeriesCheck(series);
    if (lines.checked) effectLines = statorium::manySeriesEffectLines(series);
    progress.done();
  } catch (const statorium::Cancelled&) {
    throw;  // the memos keep the results of the last complete run
  } catch (...) {
    progress.end();
    showResults({}, {});  // a file that cannot be read or a failing check leaves them empty
    statorium::showBoxPlots(chBoxPlots->chart(), boxes);
    showReadNotes(m_prompter, this, notes);
    throw;
  }
  progress.end();
  showResults(lines, effectLines);
  statorium::showBoxPlots(chBoxPlots->chart(), boxes);
  showReadNotes(m_prompter, this, notes);
}

void TfrmCheckManyVariants::showResults(const statorium::ManySeriesLines& lines,
                                        const std::vector<std::string>& effectLines) {
  m_lines = lines;
  m_effectLines = effectLines;
  renderResults();
  // Each memo's hint: its verdict's statistic and exact p-value.
  normalResults->setToolTip(QString::fromStdString(statorium::bartlettHint(lines)));
  univariateAnalysisResults->setToolTip(QString::fromStdString(statorium::varianceHint(lines)));
  textResults->setToolTip(QString::fromStdString(statorium::rankHint(lines)));
}

void TfrmCheckManyVariants::renderResults() {
  const statorium::ManySeriesLines lines =
      pValuesShown() ? statorium::withManySeriesPValues(m_lines) : m_lines;
  normalResults->clear();
  univariateAnalysisResults->clear();
  textResults->clear();
  effectResults->clear();
  appendLines(normalResults, lines.bartlett);
  appendLines(univariateAnalysisResults, lines.variance);
  appendLines(textResults, lines.rank);
  appendLines(effectResults, m_effectLines);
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
  e.command = checkedCommand(
      0, [&] { return statorium::manySeriesArguments(paths, "", true); }, "many-series",
      {"--effects"});
  return e;
}
