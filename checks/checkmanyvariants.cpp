#include "checks/checkmanyvariants.h"

#include <QPlainTextEdit>

#include "checks/checkwidgets.h"
#include "core/checkseries.h"
#include "core/effectsizes.h"
#include "core/manyseries.h"
#include "core/pvaluelines.h"
#include "widgets/pvaluesetting.h"
#include "widgets/readnotes.h"

TfrmCheckManyVariants::TfrmCheckManyVariants(TPrompter& prompter, QWidget* parent)
    : TSeriesCheckWindow(prompter, parent, "frmCheckManyVariants") {
  normalResults = addResultMemo(QStringLiteral("Bartlet's criteria results"), "normalResults", 1);
  univariateAnalysisResults =
      addResultMemo(QStringLiteral("Univariate analysis results"), "univariateAnalysisResults", 1);
  textResults = addResultMemo(QStringLiteral("H-criteria results"), "textResults", 1);
  effectResults = addResultMemo(QStringLiteral("Effect sizes"), "effectResults", 1);
  resize(640, 480);
  rerenderOnPValueSetting(this, [this] { renderResults(); });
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
      series.push_back(loadCheckedSeries(i, progress.file(i), &notes));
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
