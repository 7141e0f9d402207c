#pragma once
// TfrmNCheck: the similarity check of statobjects taken as samples of multi-dimensional
// observations (equal covariance matrices, equal mean vectors, and the mean vectors of the
// first two under normal laws with a common covariance matrix).

#include "checks/checkwindow.h"
#include "core/session/report.h"
#include "core/stats/ndsimilarity.h"

class TfrmNCheck : public TSeriesCheckWindow {
  Q_OBJECT
 public:
  TfrmNCheck(TPrompter& prompter, QWidget* parent);

  /// Reads the checked statobject files and fills both memos.
  void goCheckClick() override;

 protected:
  /// A group of a table is a statobject of the properties chosen.
  bool groupsOfObjects() const override { return true; }

 private:
  /// The check shown, as an entry of the report (Ctrl+R); nothing before a check ran.
  std::optional<statorium::ReportEntry> reportEntry() const;
  /// Replaces what both memos show.
  void showResults(const statorium::NSimilarityResults& results);
  /// The memos from the results kept, with the verdicts' p-values when the user asked for them.
  void renderResults();

  QPlainTextEdit* textResults;
  QPlainTextEdit* normalResults;
  statorium::NSimilarityResults m_results;  // what the memos show, without p-values
};
