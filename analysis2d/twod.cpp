#include "analysis2d/twod.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "analysis2d/ntransform.h"
#include "charts/chartview.h"
#include "charts/numberpattern.h"
#include "core/base/numtext.h"
#include "core/model/statsobject.h"
#include "core/session/sampleopening.h"
#include "core/stats/objectmeasures.h"
#include "core/stats/pvaluelines.h"
#include "dialogs/selectdialog.h"
#include "dialogs/statobjcreation.h"
#include "widgets/copyexport.h"
#include "widgets/guard.h"
#include "widgets/prompter.h"
#include "widgets/pvaluesetting.h"
#include "widgets/readnotes.h"
#include "widgets/reportentry.h"
#include "widgets/sharedwindows.h"
#include "widgets/sheetquestion.h"
#include "widgets/statobjectmenu.h"

using statorium::rgb;
using statorium::TSeriesKind;

namespace {

constexpr statorium::TColor kGridColor = rgb(192, 192, 192);

QFont boldFont(QFont f) {
  f.setBold(true);
  return f;
}

// The series each check box shows or hides, by check box number.
const std::vector<std::vector<const char*>>& seriesOfCheckBox() {
  static const std::vector<std::vector<const char*>> table = {{},
                                                              {"Series8"},
                                                              {"Series2", "Series3"},
                                                              {"Series5", "Series4"},
                                                              {"Series9", "Series10"},
                                                              {"Series6"},
                                                              {"Series12", "Series13"},
                                                              {"Series14", "Series15"},
                                                              {"Series16", "Series17"},
                                                              {"Series1"}};
  return table;
}

// The check boxes' captions by number; the legend names their series with the same words.
const char* const kCheckBoxCaptions[10] = {"",
                                           "Regression",
                                           "Tolerant intervals",
                                           "Confidence intervals",
                                           "Interval evaluation",
                                           "Regression",
                                           "Tolerant intervals",
                                           "Confidence intervals",
                                           "Interval evaluation",
                                           "Grid"};

// The legend's words for the series of check box k: its caption, with the regression it
// belongs to where the caption is shared by both ("Regression (linear)").
std::string legendNameOfCheckBox(int k) {
  const std::string caption = kCheckBoxCaptions[k];
  if (k >= 1 && k <= 4) return caption + " (linear)";
  if (k >= 5 && k <= 8) return caption + " (parabolic)";
  return caption;
}

// An axis title: the axis's letter and the property's name from its file, or its number.
QString propertyTitle(const char* axis, const statorium::TStatsObject& obj, int property) {
  const std::string& name = obj.propName(property);
  return QString::fromLatin1(axis) + QStringLiteral(": ") +
         (name.empty() ? QStringLiteral("property #%1").arg(property + 1)
                       : QString::fromStdString(name));
}

// The title of an axis of the pair turned to uncorrelated axes ("Independent properties"), from
// the titles "X: a" and "Y: b" of the properties: "X': a cos φ + b sin φ" for the first axis,
// "Y': b cos φ − a sin φ" for the second.
QString turnedTitle(const QString& xTitle, const QString& yTitle, bool first) {
  const auto name = [](const QString& title) {
    return title.contains(QStringLiteral(": ")) ? title.section(QStringLiteral(": "), 1) : title;
  };
  const QString a = name(xTitle), b = name(yTitle);
  return first ? QStringLiteral("X': %1 cos \u03c6 + %2 sin \u03c6").arg(a, b)
               : QStringLiteral("Y': %1 cos \u03c6 \u2212 %2 sin \u03c6").arg(b, a);
}

// A class edge on the "Histogram" page's axes, with up to four decimals.
QString edgeText(long double v) {
  return QString::fromStdString(statorium::formatNumberPattern(static_cast<double>(v), "0.####",
                                                               statorium::decimalSeparator(), ""));
}

void fill(statorium::TChart& chart, const char* name,
          const std::vector<statorium::ChartPoint>& points) {
  statorium::TChartSeries* s = chart.seriesByName(name);
  s->Clear();
  s->reserve(points.size());
  for (const statorium::ChartPoint& p : points) s->AddXY(p.x, p.y);
}

}  // namespace

Tfrm2D::Tfrm2D(TPrompter& prompter, TSharedWindows& windows, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_prompter(prompter),
      m_windows(windows) {
  setObjectName(QStringLiteral("frm2D"));
  setWindowTitle(QStringLiteral("Two-dimensional analysis"));

  const TStatobjectMenu statobject = makeStatobjectMenu(this);
  QMenuBar* menu = statobject.bar;
  Composeobject1 = statobject.compose;
  Open1 = statobject.open;
  Close1 = statobject.close;

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  auto* TabSheet1 = new QWidget(PageControl1);
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  auto* TabSheet2 = new QWidget(PageControl1);
  TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
  PageControl1->addTab(TabSheet1, QStringLiteral("Analysis"));
  PageControl1->addTab(TabSheet2, QStringLiteral("Histogram"));

  Chart1 = new TChartView(TabSheet1);
  Chart1->setObjectName(QStringLiteral("Chart1"));
  buildChart();

  auto* GroupBox3 = new QGroupBox(QStringLiteral("Experiment results"), TabSheet1);
  GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
  GroupBox3->setFont(boldFont(GroupBox3->font()));
  myout = new QTextEdit(GroupBox3);
  myout->setObjectName(QStringLiteral("myout"));
  myout->setReadOnly(true);
  myout->setFrameShape(QFrame::NoFrame);
  QFont verdana(QStringLiteral("Verdana"), 8);
  verdana.setBold(false);  // an unset weight would follow the group's bold caption
  myout->setFont(verdana);
  myout->setLineWrapMode(QTextEdit::NoWrap);
  QPalette facePalette = myout->palette();
  facePalette.setColor(QPalette::Base, facePalette.color(QPalette::Window));
  myout->setPalette(facePalette);
  auto* reportLayout = new QVBoxLayout(GroupBox3);
  reportLayout->setContentsMargins(4, 4, 4, 4);
  reportLayout->addWidget(myout);
  GroupBox3->setFixedWidth(330);

  auto* GroupBox1 = new QGroupBox(QStringLiteral("Show series"), TabSheet1);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  GroupBox1->setFont(boldFont(GroupBox1->font()));
  QFont plain = GroupBox1->font();
  plain.setBold(false);
  for (int k = 1; k <= 9; ++k) {
    CheckBox[k] = new QCheckBox(QString::fromLatin1(kCheckBoxCaptions[k]), GroupBox1);
    CheckBox[k]->setObjectName(QStringLiteral("CheckBox%1").arg(k));
    CheckBox[k]->setFont(plain);
    CheckBox[k]->setChecked(true);
    connect(CheckBox[k], &QCheckBox::toggled, this, [this, k](bool on) {
      for (const char* name : seriesOfCheckBox()[static_cast<size_t>(k)])
        Chart1->chart().seriesByName(name)->SetActive(on);
    });
  }
  auto* Label1 = new QLabel(QStringLiteral("Linear regression"), GroupBox1);
  Label1->setObjectName(QStringLiteral("Label1"));
  auto* Label2 = new QLabel(QStringLiteral("Parabolic regression"), GroupBox1);
  Label2->setObjectName(QStringLiteral("Label2"));
  auto* showLayout = new QGridLayout(GroupBox1);
  showLayout->addWidget(CheckBox[9], 0, 0);
  showLayout->addWidget(Label1, 1, 0, 1, 4);
  showLayout->addWidget(Label2, 3, 0, 1, 4);
  for (int k = 1; k <= 4; ++k) {
    showLayout->addWidget(CheckBox[k], 2, k - 1);
    showLayout->addWidget(CheckBox[k + 4], 4, k - 1);
  }

  auto* analysisLayout = new QGridLayout(TabSheet1);
  analysisLayout->addWidget(Chart1, 0, 0);
  analysisLayout->addWidget(GroupBox1, 1, 0);
  analysisLayout->addWidget(GroupBox3, 0, 1, 2, 1);
  analysisLayout->setRowStretch(0, 1);
  analysisLayout->setColumnStretch(0, 1);

  Panel1 = new QWidget(TabSheet2);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Image1 = new QLabel(Panel1);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  (new QVBoxLayout(TabSheet2))->addWidget(Panel1);
  auto* imageLayout = new QVBoxLayout(Panel1);
  imageLayout->setContentsMargins(0, 0, 0, 0);
  imageLayout->addWidget(Image1);
  Image1->setMinimumSize(1, 1);
  Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  Panel1->installEventFilter(this);

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menu);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(PageControl1);
  resize(900, 620);
  rerenderOnPValueSetting(this, [this] { showReport(); });

  connect(Open1, &QAction::triggered, this, [this] { guarded([this] { Open1Click(); }); });
  connect(Composeobject1, &QAction::triggered, this,
          [this] { guarded([this] { Composeobject1Click(); }); });
  connect(Close1, &QAction::triggered, this, &QDialog::close);

  addChartCommands(Chart1, m_prompter);
  addMemoCommands(myout, m_prompter);
  // The check boxes in the order they are shown ("Grid" first), then the report.
  QWidget* chain[] = {CheckBox[9], CheckBox[1], CheckBox[2], CheckBox[3], CheckBox[4],
                      CheckBox[5], CheckBox[6], CheckBox[7], CheckBox[8], myout};
  for (size_t i = 1; i < std::size(chain); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
  addReportAction(this, [this] { return reportEntry(); });
}

void Tfrm2D::buildChart() {
  statorium::TChart& chart = Chart1->chart();
  chart.setTitle("Correlation field");
  auto points = [&](const char* name, statorium::TColor color, statorium::TPointStyle style) {
    chart.addSeries(name, TSeriesKind::Point, color).setPointStyle(style);
  };
  auto lines = [&](std::initializer_list<const char*> names, statorium::TColor color) {
    for (const char* name : names) chart.addSeries(name, TSeriesKind::Line, color);
  };
  points("Series7", rgb(255, 0, 0), statorium::TPointStyle::Circle);
  // The class grid is silver: white lines would vanish on the chart's white plot area.
  chart.addSeries("Series1", TSeriesKind::Arrow, kGridColor).setMarkerSize(1);
  lines({"Series8"}, rgb(0, 128, 0));
  lines({"Series2", "Series3"}, rgb(255, 0, 255));
  lines({"Series4", "Series5"}, rgb(128, 128, 128));
  lines({"Series9", "Series10"}, rgb(0, 0, 255));
  lines({"Series6"}, rgb(128, 0, 0));
  lines({"Series12", "Series13"}, rgb(0, 128, 128));
  lines({"Series14", "Series15"}, rgb(0, 0, 128));
  lines({"Series16", "Series17"}, rgb(0, 255, 0));
  // The chart draws its series in order: the mean point last, on top of the lines through it.
  points("Series11", rgb(255, 255, 0), statorium::TPointStyle::Square);
  chart.seriesByName("Series7")->setLegendName("Observations");
  chart.seriesByName("Series11")->setLegendName("Mean point");
  for (int k = 1; k <= 9; ++k)
    for (const char* name : seriesOfCheckBox()[static_cast<size_t>(k)])
      chart.seriesByName(name)->setLegendName(legendNameOfCheckBox(k));
  chart.setAxisTitle(statorium::TAxisKind::Bottom, m_xAxisTitle.toStdString());
  chart.setAxisTitle(statorium::TAxisKind::Left, m_yAxisTitle.toStdString());
}

void Tfrm2D::guarded(const std::function<void()>& handler) {
  runGuarded(m_prompter, this, handler);
}

void Tfrm2D::Open1Click() {
  TFileDialogOptions o;
  o.title = QStringLiteral("Open");
  o.filter = QStringLiteral("Any file (*)");
  o.directory = QStringLiteral("./sta/");
  const QString path = m_prompter.getOpenFileName(this, o);
  if (path.isEmpty()) return;
  statorium::TStatsObject obj;
  {
    // A cancel while reading leaves the window as it was.
    TShareProgress display(m_prompter, this, readingText(path));
    const statorium::ScopedSheetChooser sheets(sheetQuestion(m_prompter, this, &display));
    obj.readObject(path.toStdString(), display.progress());
  }
  showReadNotes(m_prompter, this, obj.notes);
  analyseObject(obj, path, [&](bool namesRow) {
    obj = statorium::readObjectAgain(path.toStdString(), obj.layout, namesRow);
    showReadNotes(m_prompter, this, obj.notes);
  });
}

void Tfrm2D::Composeobject1Click() {
  const std::unique_ptr<statorium::TStatsObject> obj = m_windows.frmCreateStatObj->ShowModal();
  if (!obj) return;
  // The caption names the composed statobject rather than a file opened before.
  analyseObject(*obj, QString::fromStdString(obj->name));
}

void Tfrm2D::analyseObject(const statorium::TStatsObject& obj, const QString& name,
                           const std::function<void(bool namesRow)>& reread) {
  if (obj.propCount() < 2) return;  // nothing to pair: the window stays as it was
  const statorium::TValues* first = &obj.Prop(0);
  const statorium::TValues* second = &obj.Prop(1);
  if (obj.propCount() > 2) m_windows.frmSelect->ShowModal(obj, &first, &second, reread);
  if (first == second) {
    // A pair of one property: its report would be verdicts that mean nothing. The window stays
    // as it was.
    m_prompter.showMessage(this, QString::fromLatin1(kSamePropertyTwice));
    return;
  }
  m_objectName = name;
  // The analysis takes the rows complete in both properties.
  int i = 0, j = 1;
  for (int p = 0; p < obj.propCount(); ++p) {
    if (&obj.Prop(p) == first) i = p;
    if (&obj.Prop(p) == second) j = p;
  }
  long long dropped = 0;
  const statorium::TStatsObject pair = obj.completeRows({i, j}, &dropped);
  if (dropped > 0)
    showReadNotes(m_prompter, this, {statorium::incompleteRowsNote(name.toStdString(), dropped)});
  m_pairNumbers = {i, j};
  m_xTitle = propertyTitle("X", obj, i);
  m_yTitle = propertyTitle("Y", obj, j);
  ProcessObject(pair.Prop(0), pair.Prop(1));
}

void Tfrm2D::ProcessObject(const statorium::TValues& first, const statorium::TValues& second) {
  TfrmNTransform* transform = m_windows.frmNTransform;
  transform->standardBox()->setEnabled(false);
  transform->independentBox()->setEnabled(true);
  m_prompter.execDialog(transform);
  const bool independent = transform->independentBox()->isChecked();
  m_independent = independent;
  // The turned pair is drawn: the axes name the turn of the two properties, not the properties.
  m_xAxisTitle = independent ? turnedTitle(m_xTitle, m_yTitle, true) : m_xTitle;
  m_yAxisTitle = independent ? turnedTitle(m_xTitle, m_yTitle, false) : m_yTitle;
  try {
    // A property without spread is named, as the multi-dimensional window names it; nothing of
    // the previous run stays behind the message.
    m_analysis = statorium::T2DAnalysis();
    statorium::requireVaryingProperty(first, m_pairNumbers.first);
    statorium::requireVaryingProperty(second, m_pairNumbers.second);
    statorium::TwoDimensionalAnalysis(first, second, independent, m_analysis);
  } catch (...) {
    render();  // what the run reached stays visible behind the error box
    throw;
  }
  render();
}

void Tfrm2D::showReport() {
  myout->clear();
  QString report;
  for (const std::string& line : pValuesShown()
                                     ? statorium::withTwoDPValues(m_analysis.lines, m_analysis.p)
                                     : m_analysis.lines) {
    report += QString::fromStdString(line);
    report += QLatin1Char('\n');
  }
  if (!report.isEmpty()) report.chop(1);
  myout->setPlainText(report);
  // The report's hint: the statistic and exact p-value of each verdict it holds, in order.
  myout->setToolTip(QString::fromStdString(statorium::reportHint(m_analysis)));
}

void Tfrm2D::render() {
  m_haveTable = m_analysis.table.has_value();
  showReport();

  statorium::TChart& chart = Chart1->chart();
  fill(chart, "Series7", m_analysis.Series7);
  fill(chart, "Series11", m_analysis.Series11);
  static const statorium::LinearRegression noLine;
  const statorium::LinearRegression& line = m_analysis.linear ? *m_analysis.linear : noLine;
  fill(chart, "Series8", line.Series8);
  fill(chart, "Series2", line.Series2);
  fill(chart, "Series3", line.Series3);
  fill(chart, "Series4", line.Series4);
  fill(chart, "Series5", line.Series5);
  fill(chart, "Series9", line.Series9);
  fill(chart, "Series10", line.Series10);
  const statorium::ParabolicRegression& curve = m_analysis.parabolic;
  fill(chart, "Series6", curve.Series6);
  fill(chart, "Series12", curve.Series12);
  fill(chart, "Series13", curve.Series13);
  fill(chart, "Series14", curve.Series14);
  fill(chart, "Series15", curve.Series15);
  fill(chart, "Series16", curve.Series16);
  fill(chart, "Series17", curve.Series17);
  chart.setAxisTitle(statorium::TAxisKind::Bottom, m_xAxisTitle.toStdString());
  chart.setAxisTitle(statorium::TAxisKind::Left, m_yAxisTitle.toStdString());
  chart.UndoZoom();
  DiagramDraw();
  // The caption names the statobject whose analysis the window shows, and none when a run
  // that failed at once shows nothing.
  setWindowTitle(m_analysis.lines.empty()
                     ? QStringLiteral("Two-dimensional analysis")
                     : QStringLiteral("Two-dimensional analysis: ") + m_objectName);
}

void Tfrm2D::DiagramDraw() {
  statorium::TChartSeries* grid = Chart1->chart().seriesByName("Series1");
  if (!m_haveTable) {
    // A failed run: nothing of an earlier statobject's table stays in view.
    Image1->setPixmap(QPixmap());
    grid->Clear();
    m_tableX = m_tableY = TTableAxis();
    return;
  }
  const statorium::T2DVariant& table = *m_analysis.table;
  const int n = table.n;
  const int W = std::max(Panel1->width(), 1);
  const int H = std::max(Panel1->height(), 1);

  // The class edges of both properties mark the axes, each axis titled with what it shows.
  m_tableX = TTableAxis{m_xAxisTitle, {}, {}, {}};
  m_tableY = TTableAxis{m_yAxisTitle, {}, {}, {}};
  for (int k = 0; k <= n; ++k) {
    m_tableX.labels << edgeText(table.MinX + k * (table.MaxX - table.MinX) / n);
    m_tableY.labels << edgeText(table.MinY + k * (table.MaxY - table.MinY) / n);
  }
  const QFont axisFont = font();
  const QFontMetrics axis(axisFont);
  constexpr int kTick = 4, kGap = 3;
  int yLabelWidth = 0;
  for (const QString& label : m_tableY.labels)
    yLabelWidth = std::max(yLabelWidth, axis.horizontalAdvance(label));
  int xLabelWidth = 0;
  for (const QString& label : m_tableX.labels)
    xLabelWidth = std::max(xLabelWidth, axis.horizontalAdvance(label));
  // The cells fill what the tick labels and titles leave: the Y axis's on the left, the X
  // axis's below, half a label above and beside the last edges.
  const int left = axis.height() + kGap + yLabelWidth + kGap + kTick;
  const int bottom = kTick + kGap + axis.height() + kGap + axis.height() + kGap;
  const int top = axis.height() / 2 + 1;
  const int right = xLabelWidth / 2 + 2;
  const QRect plot(QPoint(left, top),
                   QPoint(std::max(left + n, W - 1 - right), std::max(top + n, H - 1 - bottom)));
  const int dx = std::max(1, plot.width() / n);
  const int dy = std::max(1, plot.height() / n);
  // Where the texts would crowd, every k-th is written, and the last.
  const int everyX = std::max(1, (xLabelWidth + 2 * kGap + dx - 1) / dx);
  const int everyY = std::max(1, (axis.height() + dy - 1) / dy);
  for (int k = 0; k <= n; ++k) {
    m_tableX.ticks << plot.left() + k * dx;
    m_tableY.ticks << plot.bottom() - k * dy;
    // The last edge is always written, in place of a regular one too near it.
    m_tableX.written << (k == n || (k % everyX == 0 && n - k >= everyX));
    m_tableY.written << (k == n || (k % everyY == 0 && n - k >= everyY));
  }

  QPixmap picture(W, H);
  picture.fill(Qt::white);
  {
    QPainter painter(&picture);
    painter.setFont(boldFont(font()));
    const QFontMetrics metrics(painter.font());
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        const int z = table.getN(i, j);
        const QColor fillColor = QColor::fromRgb(statorium::cellColor(table, i, j));
        // X grows to the right and Y upwards: the first classes at the bottom left.
        const QRect cell(QPoint(plot.left() + i * dx, plot.bottom() - (j + 1) * dy),
                         QPoint(plot.left() + (i + 1) * dx, plot.bottom() - j * dy));
        painter.setPen(Qt::black);
        painter.setBrush(fillColor);
        painter.drawRect(cell);
        const QString text = QString::number(z);
        const int w = metrics.horizontalAdvance(text);
        painter.setPen(Qt::white);
        painter.drawText(static_cast<int>(plot.left() + (i + 0.5) * dx - w / 2.0),
                         cell.top() + metrics.ascent(), text);
      }
    }

    painter.setFont(axisFont);
    painter.setPen(Qt::black);
    const int xEnd = plot.left() + n * dx, yEnd = plot.bottom() - n * dy;
    painter.drawLine(plot.left(), plot.bottom(), xEnd, plot.bottom());
    painter.drawLine(plot.left(), plot.bottom(), plot.left(), yEnd);
    for (int k = 0; k <= n; ++k) {
      const int x = m_tableX.ticks[k], y = m_tableY.ticks[k];
      painter.drawLine(x, plot.bottom(), x, plot.bottom() + kTick);
      painter.drawLine(plot.left() - kTick, y, plot.left(), y);
      if (m_tableX.written[k]) {
        const QString& label = m_tableX.labels[k];
        painter.drawText(x - axis.horizontalAdvance(label) / 2,
                         plot.bottom() + kTick + kGap + axis.ascent(), label);
      }
      if (m_tableY.written[k]) {
        const QString& label = m_tableY.labels[k];
        painter.drawText(plot.left() - kTick - kGap - axis.horizontalAdvance(label),
                         y + axis.ascent() - axis.height() / 2, label);
      }
    }
    // The titles: centred below the X labels, and turned along the Y axis at the left edge.
    const int titleTop = plot.bottom() + kTick + kGap + axis.height() + kGap;
    painter.drawText(QRect(plot.left(), titleTop, xEnd - plot.left(), axis.height()),
                     Qt::AlignHCenter | Qt::AlignTop, m_tableX.title);
    painter.save();
    painter.translate(0, (plot.bottom() + yEnd) / 2.0);
    painter.rotate(-90);
    const int span = plot.bottom() - yEnd;
    painter.drawText(QRect(-span / 2, 0, span, axis.height()), Qt::AlignHCenter | Qt::AlignTop,
                     m_tableY.title);
    painter.restore();
  }
  Image1->setPixmap(picture);

  grid->Clear();
  for (const statorium::ChartArrow& a : statorium::classGrid(table))
    grid->AddArrow(a.x0, a.y0, a.x1, a.y1, "", kGridColor);
}

bool Tfrm2D::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Panel1 && event->type() == QEvent::Resize) guarded([this] { DiagramDraw(); });
  return QDialog::eventFilter(watched, event);
}

std::optional<statorium::ReportEntry> Tfrm2D::reportEntry() {
  if (m_analysis.lines.empty()) return std::nullopt;
  statorium::ReportEntry e = ::reportEntry(QStringLiteral("Two-dimensional analysis"));
  // A statobject composed in the program has no file to name.
  const bool fromFile = QFileInfo(m_objectName).isFile();
  if (fromFile) setReportFiles(e, {m_objectName.toStdString()});
  e.property = (m_xTitle + QStringLiteral(", ") + m_yTitle).toStdString();
  e.settings.push_back({"Independent properties", m_independent ? "yes" : "no"});
  e.texts.push_back(reportText(QStringLiteral("Report"), myout));
  addVerdicts(e, QStringLiteral("Report"), myout->toolTip());
  e.pictures.push_back(reportPicture(QStringLiteral("Correlation field"), Chart1));
  e.command = fromFile ? statorium::cliCommandLine(statorium::twodArguments(
                             m_objectName.toStdString(), m_pairNumbers.first + 1,
                             m_pairNumbers.second + 1, m_independent))
                       : statorium::notRepeatable("the statobject \"" + m_objectName.toStdString() +
                                                  "\" was composed in the program");
  return e;
}
