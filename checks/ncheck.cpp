#include "checks/ncheck.h"

#include <QPlainTextEdit>

#include "checks/checkwidgets.h"
#include "core/session/checkseries.h"
#include "core/stats/ndsimilarity.h"
#include "core/stats/pvaluelines.h"
#include "widgets/pvaluesetting.h"
#include "widgets/readnotes.h"
#include "widgets/reportentry.h"

TfrmNCheck::TfrmNCheck(TPrompter& prompter, QWidget* parent)
    : TSeriesCheckWindow(prompter, parent, "frmNCheck") {
  textResults = addResultMemo(QStringLiteral("Many series check results"), "textResults", 3);
  normalResults = addResultMemo(QStringLiteral("Normal law check results"), "normalResults", 2);
  addReportAction(this, [this] { return reportEntry(); });
  resize(640, 460);
  rerenderOnPValueSetting(this, [this] { renderResults(); });
  goCheckClick();
}

void TfrmNCheck::goCheckClick() {
  const std::vector<std::string> paths = checkedPaths(data);
  const std::vector<int> entries = checkedEntries(data);
  const TCheckProgress progress(m_prompter, this, paths.size(), &m_sheets);
  statorium::NSimilarityResults results;
  statorium::ReadNotes notes;
  try {
    std::vector<statorium::TStatsObject> objects;
    std::vector<int> numbers;  // the objects' entries in the list, for the messages
    for (size_t i = 0; i < paths.size(); ++i) {
      // A file that cannot be read is left out, as the check has always done, but by name.
      std::string failure;
      if (std::optional<statorium::TStatsObject> obj =
              readCheckedObject(i, progress.file(i), &notes, &failure)) {
        objects.push_back(std::move(*obj));
        numbers.push_back(entries[i]);
      } else
        notes.push_back("Left out \"" + paths[i] + "\": " + failure);
    }
    // With thousands of properties the check's products and inverses take minutes.
    statorium::NSimilarityCheck(objects, results, numbers, progress.computing());
    progress.done();
  } catch (const statorium::Cancelled&) {
    throw;  // the memos keep the results of the last complete run
  } catch (...) {
    progress.end();
    showResults(results);  // the first memo may be complete; the error box follows
    showReadNotes(m_prompter, this, notes);
    throw;
  }
  progress.end();
  showResults(results);
  showReadNotes(m_prompter, this, notes);
}

void TfrmNCheck::showResults(const statorium::NSimilarityResults& results) {
  m_results = results;
  renderResults();
  // Each memo's hint: the statistic and exact p-value of its verdicts, in order.
  textResults->setToolTip(QString::fromStdString(statorium::textResultsHint(results)));
  normalResults->setToolTip(QString::fromStdString(statorium::normalResultsHint(results)));
}

void TfrmNCheck::renderResults() {
  std::vector<std::string> text = m_results.textResults, normal = m_results.normalResults;
  if (pValuesShown()) {
    text = statorium::withSimilarityPValues(text, {m_results.pCovariances, m_results.pMeans});
    normal = statorium::withSimilarityPValues(normal, {m_results.pNormal});
  }
  textResults->clear();
  normalResults->clear();
  appendLines(textResults, text);
  appendLines(normalResults, normal);
}

std::optional<statorium::ReportEntry> TfrmNCheck::reportEntry() const {
  const std::vector<std::string> paths = checkedPaths(data);
  if (paths.size() < 2) return std::nullopt;
  statorium::ReportEntry e = ::reportEntry(QStringLiteral("Multi-dimensional similarity check"));
  setReportFiles(e, paths);
  e.texts.push_back(reportText(QStringLiteral("Many series check results"), textResults));
  e.texts.push_back(reportText(QStringLiteral("Normal law check results"), normalResults));
  addVerdicts(e, QStringLiteral("Many series check results"), textResults->toolTip());
  addVerdicts(e, QStringLiteral("Normal law check results"), normalResults->toolTip());
  e.command = checkedCommand(
      0, [&] { return statorium::ndSimilarityArguments(paths); }, "nd-similarity", {});
  return e;
}
