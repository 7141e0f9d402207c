/*
 * The regression window: two grids, a read-only results memo and a one-series point chart, filled
 * by showRegression and rebuilt for the report by reportEntry. showRegression keeps its regression
 * in m_regression, and every view reads from that copy: the grid models get lambdas that refer to
 * members of m_regression, and the memo and chart are filled from its fields. showResults can run
 * again on its own when the p-value setting changes, reusing the kept regression. The report entry
 * pairs what the widgets show with the file and property given by setReportSource.
 */
#include "analysisnd/regression.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>

#include "analysisnd/gridview.h"
#include "charts/chartview.h"
#include "core/stats/pvaluelines.h"
#include "widgets/copyexport.h"
#include "widgets/functiongridmodel.h"
#include "widgets/pvaluesetting.h"
#include "widgets/reportentry.h"
#include "widgets/stringgrid.h"

TfrmRegression::TfrmRegression(TPrompter& prompter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmRegression"));
  setWindowTitle(QStringLiteral("Regression..."));

  QLabel* Label2 = gridCaption(QStringLiteral("Regression parameters"), "Label2", this);
  gA = makeGrid("gA", m_gA, this);
  QLabel* Label1 = gridCaption(QStringLiteral("Intervals"), "Label1", this);
  g2 = makeGrid("g2", m_g2, this);

  auto* GroupBox1 = new QGroupBox(QStringLiteral("Results"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  textResults = new QPlainTextEdit(GroupBox1);
  textResults->setObjectName(QStringLiteral("textResults"));
  textResults->setReadOnly(true);
  textResults->setFrameShape(QFrame::NoFrame);
  (new QVBoxLayout(GroupBox1))->addWidget(textResults);

  Chart1 = new TChartView(this);
  Chart1->setObjectName(QStringLiteral("Chart1"));
  Chart1->chart().setTitle("Diagnostic diagram");
  // Each observation's residual over its observed value.
  Chart1->chart().setAxisTitle(statorium::TAxisKind::Left, "Residual");
  // The name "Series1" is how showRegression finds this series again, so the two names must stay
  // equal.
  Chart1->chart()
      .addSeries("Series1", statorium::TSeriesKind::Point, statorium::rgb(255, 0, 0))
      .setPointStyle(statorium::TPointStyle::Square);
  Chart1->setMinimumHeight(200);

  addGridCommands(gA, prompter);
  addGridCommands(g2, prompter);
  addMemoCommands(textResults, prompter);
  addChartCommands(Chart1, prompter);

  auto* layout = new QGridLayout(this);
  layout->addWidget(Label2, 0, 0);
  layout->addWidget(gA, 1, 0);
  // The results box spans rows 0 and 1 of column 1, beside the parameters grid; the intervals grid
  // and the chart span both columns below. With stretches 2 and 1, column 0 takes two thirds of
  // the width.
  layout->addWidget(GroupBox1, 0, 1, 2, 1);
  layout->addWidget(Label1, 2, 0, 1, 2);
  layout->addWidget(g2, 3, 0, 1, 2);
  layout->addWidget(Chart1, 4, 0, 1, 2);
  layout->setColumnStretch(0, 2);
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(1, 1);
  layout->setRowStretch(3, 2);
  layout->setRowStretch(4, 2);
  resize(760, 640);
  addReportAction(this, [this] { return reportEntry(); });
  // Only the memo depends on the p-value setting, so a change re-renders it from the kept
  // regression without touching grids or chart.
  rerenderOnPValueSetting(this, [this] { showResults(); });
}

void TfrmRegression::showResults() {
  // appendPlainText adds to what is there, so the memo is emptied first or a re-render would
  // double the lines.
  textResults->clear();
  for (const std::string& line :
       pValuesShown() ? statorium::withRegressionPValue(m_regression.textResults, m_regression.pModel)
                      : m_regression.textResults)
    textResults->appendPlainText(QString::fromStdString(line));
}

void TfrmRegression::showRegression(statorium::TRegression regression,
                                    const std::string& explainedName) {
  // The regression is stored before the grids are set, because their cell and hint lambdas read
  // from m_regression.
  m_regression = std::move(regression);
  // Without a name the number is k plus one, so k = 2 titles the axis "Observed property #3".
  Chart1->chart().setAxisTitle(
      statorium::TAxisKind::Bottom,
      "Observed " + (explainedName.empty() ? "property #" + std::to_string(m_regression.k + 1)
                                           : explainedName));
  const statorium::TextGrid& gA = m_regression.gA;
  // Each coefficient's value hints its t and exact p-value.
  m_gA->setGrid(
      gA.columnCount(), gA.rowCount(), gA.fixedColumns, gA.fixedRows,
      [&gA](int c, int r) { return gA.cell(c, r); },
      [this](int c, int r) { return statorium::coefficientHint(m_regression, c, r); });
  const statorium::RegressionIntervals& intervals = m_regression.g2;
  // One fixed column and one fixed row, and unlike the parameters grid no hint function.
  m_g2->setGrid(intervals.columnCount(), intervals.rowCount(), 1, 1,
                [&intervals](int c, int r) { return intervals.cell(c, r); });
  showResults();
  // The hint of the results: the model check's statistic and exact p-value.
  textResults->setToolTip(QString::fromStdString(statorium::regressionHint(m_regression)));
  statorium::TChartSeries* points = Chart1->chart().seriesByName("Series1");
  // Cleared first so a second regression's points replace the first's instead of adding to them.
  points->Clear();
  points->reserve(m_regression.Series1.size());
  for (const statorium::ChartPoint& p : m_regression.Series1) points->AddXY(p.x, p.y);
  // Resets any zoom left from an earlier regression so the new points' whole range is shown.
  Chart1->chart().UndoZoom();
}

std::optional<statorium::ReportEntry> TfrmRegression::reportEntry() const {
  // An empty results list means no regression has been shown yet, so there is nothing to report.
  if (m_regression.textResults.empty()) return std::nullopt;
  statorium::ReportEntry e = ::reportEntry(QStringLiteral("Regression"));
  // A composed statobject has no file, so only a file-based one lists it.
  if (!m_reportFile.isEmpty()) setReportFiles(e, {m_reportFile.toStdString()});
  e.property = std::to_string(m_regression.k + 1);
  e.grids.push_back(reportGrid(QStringLiteral("Regression parameters"), gA));
  e.grids.push_back(reportGrid(QStringLiteral("Intervals"), g2));
  e.texts.push_back(reportText(QStringLiteral("Results"), textResults));
  addVerdicts(e, QStringLiteral("Results"), textResults->toolTip());
  e.pictures.push_back(reportPicture(QStringLiteral("Regression"), Chart1));
  // A composed statobject cannot be rebuilt from a command line; otherwise the command is built
  // from the file and the property given by setReportSource, not from k.
  e.command = m_reportFile.isEmpty()
                  ? statorium::notRepeatable("the statobject was composed in the program")
                  : statorium::cliCommandLine(statorium::regressionArguments(
                        m_reportFile.toStdString(), m_reportProperty));
  return e;
}
