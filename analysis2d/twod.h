#pragma once
// Tfrm2D: the two-dimensional analysis window. The user opens or composes a statobject and
// picks two of its properties; the analysis (core/stats/twodanalysis.h) writes the report, and the
// window draws the correlation field with the regression lines and, on the "Histogram" page,
// the coloured correlation table between axes marked with the class edges.

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

#include "core/session/report.h"
#include "core/stats/twodanalysis.h"

class QAction;
class QCheckBox;
class QLabel;
class QTabWidget;
class QTextEdit;
class TChartView;
class TPrompter;
struct TSharedWindows;

namespace statorium {
class TStatsObject;
}

class Tfrm2D : public QDialog {
  Q_OBJECT
 public:
  Tfrm2D(TPrompter& prompter, TSharedWindows& windows, QWidget* parent);

  /// "Open": reads a statobject file and analyses two of its properties (the selection dialog
  /// asks which when there are more than two). One property or none: nothing happens.
  void Open1Click();
  /// "Compose": analyses two properties of a statobject composed in the composition window.
  void Composeobject1Click();
  /// Offers the data transformation dialog, runs the analysis of X = first and Y = second and
  /// renders the report, the chart series and the table. A failing run shows what it reached
  /// (the error box follows).
  void ProcessObject(const statorium::TValues& first, const statorium::TValues& second);
  /// Paints the correlation table into the "Histogram" page and rebuilds the grid series;
  /// nothing before the first analysis.
  void DiagramDraw();

  /// The last analysis (empty before the first).
  const statorium::T2DAnalysis& analysis() const { return m_analysis; }

  /// The axes of the "Histogram" page as last drawn: the titles, and per axis the texts of the
  /// class edges (MinX ... MaxX, MinY ... MaxY) with the pixel positions of their ticks along
  /// it, from the first class to the last (left to right, bottom to top). Every edge has a tick;
  /// where the texts would crowd, only every k-th one and the last are written (`written`).
  struct TTableAxis {
    QString title;
    QStringList labels;
    QList<int> ticks;
    QList<bool> written;
  };
  const TTableAxis& tableAxis(Qt::Orientation orientation) const {
    return orientation == Qt::Horizontal ? m_tableX : m_tableY;
  }

 private:
  /// The analysis shown, as an entry of the report (Ctrl+R); nothing before one ran.
  std::optional<statorium::ReportEntry> reportEntry();
  void guarded(const std::function<void()>& handler);
  void analyseObject(const statorium::TStatsObject& obj, const QString& name,
                     const std::function<void(bool namesRow)>& reread = {});
  void buildChart();
  void render();
  /// The report memo, with the verdicts' p-values when the user asked for them.
  void showReport();
  bool eventFilter(QObject* watched, QEvent* event) override;

  TPrompter& m_prompter;
  TSharedWindows& m_windows;
  statorium::T2DAnalysis m_analysis;
  bool m_haveTable = false;
  QString m_objectName;                    // the file (or composed statobject) the caption names
  QString m_xTitle = QStringLiteral("X");  // the axis titles: X and Y with the properties' names
  QString m_yTitle = QStringLiteral("Y");
  // The chart's axis titles: those of the properties, or of the turned pair.
  QString m_xAxisTitle = QStringLiteral("X");
  QString m_yAxisTitle = QStringLiteral("Y");
  TTableAxis m_tableX, m_tableY;
  bool m_independent = false;               // "Independent properties" of the analysis shown
  std::pair<int, int> m_pairNumbers{0, 1};  // the analysed properties (from 0), for messages

  QAction* Composeobject1;
  QAction* Open1;
  QAction* Close1;
  QTabWidget* PageControl1;
  TChartView* Chart1;
  QTextEdit* myout;
  QWidget* Panel1;
  QLabel* Image1;
  QCheckBox* CheckBox[10];  // CheckBox1 ... CheckBox9 at their numbers
};
