#pragma once
// TfrmRegression: the regression of one property on all the others, filled by the
// multi-dimensional window and shown modally; it has no behaviour of its own.

#include <QDialog>
#include <optional>
#include <string>

#include "core/session/report.h"
#include "core/stats/dependence.h"

class QPlainTextEdit;
class TChartView;
class TFunctionGridModel;
class TPrompter;
class TStringGrid;

class TfrmRegression : public QDialog {
  Q_OBJECT
 public:
  TfrmRegression(TPrompter& prompter, QWidget* parent);

  /// Shows a regression: both grids, the results and the diagnostic diagram, whose axes are
  /// titled with the explained property's name (`explainedName`, from its file) or number.
  void showRegression(statorium::TRegression regression, const std::string& explainedName = {});
  /// The statobject file (empty for a composed statobject) and the property (from 1) of the
  /// regression shown, for the command of its report entry.
  void setReportSource(const QString& fileName, int property) {
    m_reportFile = fileName;
    m_reportProperty = property;
  }

 private:
  /// The results memo, with the model's p-value when the user asked for p-values.
  void showResults();

  /// The regression shown, as an entry of the report (Ctrl+R).
  std::optional<statorium::ReportEntry> reportEntry() const;

  QString m_reportFile;
  int m_reportProperty = 0;
  statorium::TRegression m_regression;
  TStringGrid* gA;
  TStringGrid* g2;
  TFunctionGridModel* m_gA;
  TFunctionGridModel* m_g2;
  QPlainTextEdit* textResults;
  TChartView* Chart1;
};
