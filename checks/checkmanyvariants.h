#pragma once
// TfrmCheckManyVariants: the similarity check of any number of series chosen from a list of
// files (Bartlett's criterion, the analysis of variance and the H-criterion).

#include <string>
#include <vector>

#include "checks/checkwindow.h"
#include "core/session/report.h"
#include "core/stats/manyseries.h"

class TfrmCheckManyVariants : public TSeriesCheckWindow {
  Q_OBJECT
 public:
  TfrmCheckManyVariants(TPrompter& prompter, QWidget* parent);

  /// Reads every checked file and fills the three memos; a file that cannot be read ends the
  /// run with the memos empty (the error box follows).
  void goCheckClick() override;

 private:
  /// The check shown, as an entry of the report (Ctrl+R); nothing before a check ran.
  std::optional<statorium::ReportEntry> reportEntry() const;
  /// Replaces what the memos show: the three criteria's lines and the effect sizes.
  void showResults(const statorium::ManySeriesLines& lines,
                   const std::vector<std::string>& effectLines);
  /// The memos from the lines kept, with the verdicts' p-values when the user asked for them.
  void renderResults();

  QPlainTextEdit* normalResults;
  QPlainTextEdit* univariateAnalysisResults;
  QPlainTextEdit* textResults;
  QPlainTextEdit* effectResults;
  // What the memos show, without p-values.
  statorium::ManySeriesLines m_lines;
  std::vector<std::string> m_effectLines;
};
