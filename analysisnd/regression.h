#pragma once
// TfrmRegression: the regression of one property on all the others, filled by the
// multi-dimensional window and shown modally; it has no behaviour of its own.

#include <QDialog>
#include <string>

#include "core/dependence.h"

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

 private:
  /// The results memo, with the model's p-value when the user asked for p-values.
  void showResults();

  statorium::TRegression m_regression;
  TStringGrid* gA;
  TStringGrid* g2;
  TFunctionGridModel* m_gA;
  TFunctionGridModel* m_g2;
  QPlainTextEdit* textResults;
  TChartView* Chart1;
};
