#include "checks/checkvariants.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "charts/chartview.h"
#include "checks/boxplotpage.h"
#include "checks/checkwidgets.h"
#include "core/base/errors.h"
#include "core/session/checkseries.h"
#include "core/stats/effectsizes.h"
#include "core/stats/pvaluelines.h"
#include "core/stats/twoseries.h"
#include "widgets/pvaluesetting.h"
#include "widgets/readnotes.h"
#include "widgets/reportentry.h"

TfrmCheckVariants::TfrmCheckVariants(TPrompter& prompter, QWidget* parent)
    : TSeriesCheckWindow(prompter, parent, "frmCheckVariants") {
  isLock = new QCheckBox(QStringLiteral("&Dependent series"));
  isLock->setObjectName(QStringLiteral("isLock"));
  QFont f = isLock->font();
  f.setBold(false);
  isLock->setFont(f);
  optionsLayout()->addWidget(isLock);
  normalResults = addResultMemo(QStringLiteral("Normal law check results"), "normalResults", 3);
  textResults = addResultMemo(QStringLiteral("U-criteria results"), "textResults", 2);
  effectResults = addResultMemo(QStringLiteral("Effect sizes"), "effectResults", 1);
  resize(760, 480);
  rerenderOnPValueSetting(this, [this] { renderResults(); });
  addReportAction(this, [this] { return reportEntry(); });

  connect(isLock, &QCheckBox::clicked, this, [this](bool checked) {
    rerunAfter([this, checked] {
      const QSignalBlocker block(isLock);
      isLock->setChecked(!checked);
    });
  });
  goCheckClick();
}

void TfrmCheckVariants::goCheckClick() {
  const std::vector<std::string> paths = checkedPaths(data);
  const TCheckProgress progress(m_prompter, this, paths.size(), &m_sheets);
  std::vector<std::string> uLines, normalLines, effectLines;
  statorium::TwoSeriesPValues p;
  statorium::ReadNotes notes;
  std::vector<statorium::TNamedBox> boxes;
  try {
    std::vector<statorium::TValues> series;
    std::vector<std::string> names;
    for (size_t i = 0; i < paths.size() && series.size() < 2; ++i) {
      // A file that cannot be read is left out, as the check has always done, but by name.
      std::string failure;
      if (std::optional<statorium::TValues> s =
              readCheckedSeries(i, progress.file(i), &notes, &failure)) {
        series.push_back(std::move(*s));
        names.push_back(checkedSeriesName(i));
      } else {
        notes.push_back("Left out \"" + paths[i] + "\": " + failure);
      }
    }
    progress.computing();
    // The boxes of the series read, also of a single one: they show what a check that cannot
    // run would have compared.
    boxes = statorium::namedBoxes(series, names);
    if (series.size() < 2) {
      uLines = normalLines = {statorium::kNeedTwoSeries};
    } else {
      statorium::TwoSeriesCheck(series[0], series[1], isLock->isChecked(), uLines, normalLines, &p);
      // The verdicts stand without the sizes: one that cannot be computed (Hedges' g of two
      // pairs) says why in its place instead of an error box over results that are sound.
      try {
        statorium::twoSeriesEffectLines(series[0], series[1], isLock->isChecked(), effectLines);
      } catch (const statorium::Error& e) {
        effectLines.push_back(e.what());
      }
    }
    progress.done();
  } catch (const statorium::Cancelled&) {
    throw;  // the memos keep the results of the last complete run
  } catch (...) {
    progress.end();
    showResults(uLines, {}, {}, p);  // the lines reached stay; the error box follows
    statorium::showBoxPlots(chBoxPlots->chart(), boxes);
    if (!uLines.empty())
      textResults->setToolTip(QString::fromStdString(statorium::uCriterionHint(p)));
    showReadNotes(m_prompter, this, notes);
    throw;
  }
  progress.end();
  showResults(uLines, normalLines, effectLines, p);
  statorium::showBoxPlots(chBoxPlots->chart(), boxes);
  if (p.normalReached) {
    textResults->setToolTip(QString::fromStdString(statorium::uCriterionHint(p)));
    normalResults->setToolTip(QString::fromStdString(statorium::normalChecksHint(p)));
  }
  showReadNotes(m_prompter, this, notes);
}

void TfrmCheckVariants::showResults(const std::vector<std::string>& uLines,
                                    const std::vector<std::string>& normalLines,
                                    const std::vector<std::string>& effectLines,
                                    const statorium::TwoSeriesPValues& p) {
  m_uLines = uLines;
  m_normalLines = normalLines;
  m_effectLines = effectLines;
  m_p = p;
  // Each memo's hint gives the statistic and exact p-value of its verdicts, once they exist.
  textResults->setToolTip({});
  normalResults->setToolTip({});
  renderResults();
}

void TfrmCheckVariants::renderResults() {
  std::vector<std::string> uLines = m_uLines, normalLines = m_normalLines;
  if (pValuesShown()) statorium::addTwoSeriesPValues(uLines, normalLines, m_p);
  textResults->clear();
  normalResults->clear();
  effectResults->clear();
  appendLines(textResults, uLines);
  appendLines(normalResults, normalLines);
  appendLines(effectResults, m_effectLines);
}

std::optional<statorium::ReportEntry> TfrmCheckVariants::reportEntry() const {
  const std::vector<std::string> paths = checkedPaths(data);
  if (paths.size() < 2) return std::nullopt;
  statorium::ReportEntry e = ::reportEntry(QStringLiteral("Two-series similarity check"));
  // The check takes the first two files checked.
  setReportFiles(e, {paths[0], paths[1]});
  e.settings.push_back({"Dependent series", isLock->isChecked() ? "yes" : "no"});
  e.texts.push_back(reportText(QStringLiteral("U-criteria results"), textResults));
  e.texts.push_back(reportText(QStringLiteral("Normal law check results"), normalResults));
  e.texts.push_back(reportText(QStringLiteral("Effect sizes"), effectResults));
  addVerdicts(e, QStringLiteral("U-criteria results"), textResults->toolTip());
  addVerdicts(e, QStringLiteral("Normal law check results"), normalResults->toolTip());
  std::vector<std::string> options;
  if (isLock->isChecked()) options.push_back("--dependent");
  options.push_back("--effects");
  e.command = checkedCommand(
      2,
      [&] { return statorium::twoSeriesArguments(paths[0], paths[1], isLock->isChecked(), "", true); },
      "two-series", options);
  return e;
}
