#pragma once
// TfrmCheckVariants: the similarity check of two series chosen from a list of files.

#include <string>
#include <vector>

#include "checks/checkwindow.h"
#include "core/session/report.h"
#include "core/stats/twoseries.h"

class QCheckBox;

class TfrmCheckVariants : public TSeriesCheckWindow {
  Q_OBJECT
 public:
  TfrmCheckVariants(TPrompter& prompter, QWidget* parent);

  /// Runs the check on the first two checked files that can be read and fills both memos.
  void goCheckClick() override;

 protected:
  /// The check compares two groups of a table: of more it asks which two.
  std::size_t groupsTaken() const override { return 2; }

 private:
  /// The check shown, as an entry of the report (Ctrl+R); nothing before a check ran.
  std::optional<statorium::ReportEntry> reportEntry() const;
  /// Replaces what the memos show, keeping the lines to show them again.
  void showResults(const std::vector<std::string>& uLines,
                   const std::vector<std::string>& normalLines,
                   const std::vector<std::string>& effectLines = {},
                   const statorium::TwoSeriesPValues& p = {});
  /// The memos from the lines kept, with the verdicts' p-values when the user asked for them.
  void renderResults();

  QCheckBox* isLock;
  QPlainTextEdit* normalResults;
  QPlainTextEdit* textResults;
  QPlainTextEdit* effectResults;
  // What the memos show, without p-values, and the p-values of its verdicts.
  std::vector<std::string> m_uLines, m_normalLines, m_effectLines;
  statorium::TwoSeriesPValues m_p;
};
