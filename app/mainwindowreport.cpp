// The main window's part of the report: its entry (the one-dimensional analysis shown, with the
// describe command that makes it again) and the View menu's Report.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

#include "app/mainwindow.h"
#include "app/settings.h"
#include "app/windows.h"
#include "core/base/numtext.h"
#include "widgets/prompter.h"
#include "widgets/radiogroup.h"
#include "widgets/reportentry.h"
#include "widgets/reportwindow.h"

namespace {
// The --law names, in the order of the "Distribution law" items.
constexpr const char* kLawOptions[statorium::kLawCount] = {"normal", "exponential", "uniform",
                                                           "weibull", "none"};
}  // namespace

// The returned token owns no object, only a deleter, which runs when its last copy is destroyed.
// The deleter compares the session's change counter with the value taken here and calls note only
// if the counter moved. For example, with 5 at the start and 7 at the end, note runs; with 5 at
// both ends, nothing happens. The deleter uses this, so the token must not outlive the window.
std::shared_ptr<void> TfrmMain::noteStep(std::function<void()> note) {
  const std::uint64_t before = m_session.changes();
  return std::shared_ptr<void>(nullptr, [this, before, note = std::move(note)](void*) {
    if (m_session.changes() != before) note();
  });
}

void TfrmMain::Report1Click() {
  m_prompter.execDialog(m_windows.frmReport);
}

// Without a source file name or a sample, there is no entry. Otherwise the entry's settings,
// texts, grid and picture are read from the window's current controls, and its command comes from
// m_provenance.
std::optional<statorium::ReportEntry> TfrmMain::reportEntry() {
  if (m_provenance.fileName().empty() || sample().empty()) return std::nullopt;
  statorium::ReportEntry e = ::reportEntry(QStringLiteral("One-dimensional analysis"));
  setReportFiles(e, {m_provenance.fileName()});
  e.property = m_provenance.property();

  const statorium::TSampleAnalysis& shown = analysis();
  const int law = shown.lawIndex;
  // base holds only what the controls fix; m_provenance.describe builds the full settings from it,
  // or returns nothing and writes the reason into why.
  statorium::DescribeSettings base;
  base.level = statorium::formatGeneral(m_windows.frmSettings->SignificanceLevel());
  if (cbSetClassCount->isChecked()) base.classes = classCount->text().toStdString();
  // An index outside the law list, such as -1, leaves base.law unset.
  if (law >= 0 && law < statorium::kLawCount) base.law = kLawOptions[law];
  std::string why;
  const std::optional<statorium::DescribeSettings> settings = m_provenance.describe(base, &why);

  // These settings rows come from the controls, so they are reported even when describe fails.
  e.settings.push_back({"Significance level", base.level});
  e.settings.push_back({"Class count", classCount->text().toStdString() +
                                           (cbSetClassCount->isChecked() ? " (set)" : "")});
  // The Don't-drop caption stays unless a drop option is checked; then its caption and its two
  // values are used, giving for example "Gamma 1.5, 2".
  QString mode = rbDontDrop->text();
  if (rbGammaDrop->isChecked())
    mode = rbGammaDrop->text() + QStringLiteral(" ") + gamma1->text() + QStringLiteral(", ") +
           gamma2->text();
  if (rbIntervalDrop->isChecked())
    mode = rbIntervalDrop->text() + QStringLiteral(" ") + LeftValue->text() + QStringLiteral(", ") +
           RightValue->text();
  // Removing '&' strips Qt's mnemonic markers from the captions.
  e.settings.push_back({"Abnormal values", mode.remove(QLatin1Char('&')).toStdString()});
  // Transformations are listed only when describe succeeded and found steps.
  if (settings && !settings->steps.empty())
    e.settings.push_back({"Transformations", statorium::transformText(settings->steps)});

  e.texts.push_back(
      {"Sample",
       {"Values: " + std::to_string(sample().count()), "Classes: " + shown.classCountText}});
  e.grids.push_back(reportGrid(QStringLiteral("Characteristics"), sgQuantityCharacteristics));
  const std::string lawName =
      law >= 0 && law < statorium::kLawCount ? statorium::kLawItems[law] : "";
  // A criterion's label holds its p-value on a second line when the user asked for p-values.
  statorium::ReportText lawText{"Distribution law",
                                {"Law: " + lawName, DistributionLawParams->text().toStdString()}};
  // Every line of a criterion's label goes into the law text, but only its first line, with the
  // tooltip, is passed to addVerdicts.
  for (const QLabel* criterion : {lCriterias1, lCriterias2}) {
    const QStringList lines = criterion->text().split(QLatin1Char('\n'));
    for (const QString& line : lines) lawText.lines.push_back(line.toStdString());
    addVerdicts(e, lines.first(), criterion->toolTip());
  }
  e.texts.push_back(std::move(lawText));
  // The tab index is capped at 1, so any tab past the second takes the second tab's title.
  e.pictures.push_back(reportPicture(
      pcDataDisplay->tabText(std::min(pcDataDisplay->currentIndex(), 1)), chSampleChat));
  // A command line that repeats the analysis when describe succeeded, otherwise a note saying why
  // it cannot be repeated.
  e.command = settings ? statorium::cliCommandLine(statorium::describeArguments(*settings))
                       : statorium::notRepeatable(why);
  return e;
}
