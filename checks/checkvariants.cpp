#include "checks/checkvariants.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "checks/checkwidgets.h"
#include "core/effectsizes.h"
#include "core/errors.h"
#include "core/pvaluelines.h"
#include "core/twoseries.h"
#include "widgets/pvaluesetting.h"
#include "widgets/readnotes.h"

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
  resize(640, 420);
  rerenderOnPValueSetting(this, [this] { renderResults(); });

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
  try {
    std::vector<statorium::TValues> series;
    for (size_t i = 0; i < paths.size() && series.size() < 2; ++i) {
      // A file that cannot be read is left out, as the check has always done, but by name.
      std::string failure;
      if (std::optional<statorium::TValues> s =
              readCheckedSeries(i, progress.file(i), &notes, &failure))
        series.push_back(std::move(*s));
      else
        notes.push_back("Left out \"" + paths[i] + "\": " + failure);
    }
    progress.computing();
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
    if (!uLines.empty())
      textResults->setToolTip(QString::fromStdString(statorium::uCriterionHint(p)));
    showReadNotes(m_prompter, this, notes);
    throw;
  }
  progress.end();
  showResults(uLines, normalLines, effectLines, p);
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
