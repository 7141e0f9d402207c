#include "analysisnd/nd.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis2d/ntransform.h"
#include "analysisnd/gridview.h"
#include "analysisnd/regression.h"
#include "checks/ncheck.h"
#include "core/base/progress.h"
#include "core/io/datatable.h"
#include "dialogs/statobjcreation.h"
#include "widgets/copyexport.h"
#include "widgets/functiongridmodel.h"
#include "widgets/guard.h"
#include "widgets/prompter.h"
#include "widgets/readnotes.h"
#include "widgets/reportentry.h"
#include "widgets/sharedwindows.h"
#include "widgets/sheetquestion.h"
#include "widgets/statobjectmenu.h"
#include "widgets/stringgrid.h"

namespace {

// The width a grid needs to show its first `columns` columns whole beside a vertical scroll bar.
int widthOfColumns(const TStringGrid* grid, int columns) {
  int width = 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < std::min(columns, grid->model()->columnCount()); ++c)
    width += grid->columnWidth(c);
  return width;
}

// The MMC table gets the width of all its columns, the own vectors the rest, at least their
// header column and one vector; what does not fit scrolls. The user may move the splitter.
void fitMainComponentsPage(TStringGrid* table, TStringGrid* vectors) {
  table->widenColumnsFor(0, table->model()->rowCount() - 1);
  const int tableWidth = widthOfColumns(table, table->model()->columnCount());
  table->setMinimumWidth(tableWidth);
  vectors->setMinimumWidth(widthOfColumns(vectors, 2));
  if (auto* split = qobject_cast<QSplitter*>(table->parentWidget()->parentWidget())) {
    const int rest = split->width() - split->handleWidth() - tableWidth;
    split->setSizes({tableWidth, std::max(rest, vectors->minimumWidth())});
  }
}

// Whether a run's results show anything: a grid with a text in a cell.
bool showsResults(const statorium::NDAnalysis& a) {
  for (const statorium::TextGrid* g : {&a.gAvg, &a.gD, &a.gR, &a.ownVV, &a.DD})
    for (const std::vector<std::string>& row : g->cells)
      for (const std::string& cell : row)
        if (!cell.empty()) return true;
  return !a.transData.components.empty();
}

const QString kCaption = QStringLiteral("Multi-dimensional analysis");

}  // namespace

TfrmND::TfrmND(TPrompter& prompter, TSharedWindows& windows, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_prompter(prompter),
      m_windows(windows) {
  setObjectName(QStringLiteral("frmND"));
  setWindowTitle(kCaption);

  const TStatobjectMenu statobject = makeStatobjectMenu(this);
  QMenuBar* menu = statobject.bar;
  Composeobject1 = statobject.compose;
  Open1 = statobject.open;
  Close1 = statobject.close;
  Similaritycheck1 = menu->addAction(QStringLiteral("Si&milarity check"));
  Similaritycheck1->setObjectName(QStringLiteral("Similaritycheck1"));

  MMC = new QTabWidget(this);
  MMC->setObjectName(QStringLiteral("MMC"));
  auto* TabSheet1 = new QWidget(MMC);
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  auto* TabSheet2 = new QWidget(MMC);
  TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
  auto* TabSheet3 = new QWidget(MMC);
  TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
  MMC->addTab(TabSheet1, QStringLiteral("Prime analysis"));
  MMC->addTab(TabSheet2, QStringLiteral("Properies dependence"));
  MMC->addTab(TabSheet3, QStringLiteral("MMC"));

  // "Prime analysis"
  auto* prime = new QVBoxLayout(TabSheet1);
  prime->addWidget(gridCaption(QStringLiteral("Sample averages"), "StaticText1", TabSheet1));
  gAvg = makeGrid("gAvg", m_gAvg, TabSheet1);
  gAvg->setMaximumHeight(52);
  prime->addWidget(gAvg);
  prime->addWidget(
      gridCaption(QStringLiteral("Sample dispersions and covariations"), "StaticText2", TabSheet1));
  gD = makeGrid("gD", m_gD, TabSheet1);
  prime->addWidget(gD, 1);
  prime->addWidget(
      gridCaption(QStringLiteral("Sample pair correlations"), "StaticText3", TabSheet1));
  gR = makeGrid("gR", m_gR, TabSheet1);
  prime->addWidget(gR, 1);

  // "Properies dependence"
  auto* dependence = new QGridLayout(TabSheet2);
  dependence->addWidget(gridCaption(QString::fromLatin1(statorium::kPartialCorrelationsTitle),
                                    "StaticText4", TabSheet2),
                        0, 0, 1, 2);
  gPR = makeGrid("gPR", m_gPR, TabSheet2);
  gPR->setHintFollowsSelection(false);
  gPR->setToolTip(QStringLiteral("Click on the grid to get tolerance intervals"));
  dependence->addWidget(gPR, 1, 0, 1, 2);
  dependence->addWidget(gridCaption(QString::fromLatin1(statorium::kMultipleCorrelationsTitle),
                                    "StaticText5", TabSheet2),
                        2, 0, 1, 2);
  gMR = makeGrid("gMR", m_gMR, TabSheet2);
  gMR->setHintFollowsSelection(false);
  gMR->setMaximumHeight(52);
  dependence->addWidget(gMR, 3, 0, 1, 2);
  bEval = new QPushButton(QStringLiteral("&Evaluate"), TabSheet2);
  bEval->setObjectName(QStringLiteral("bEval"));
  dependence->addWidget(bEval, 4, 1, Qt::AlignRight);
  dependence->setRowStretch(1, 1);

  // "MMC": the MMC table and the own vectors side by side, parted by a splitter the user can
  // move; the transformed data below.
  auto* mmc = new QVBoxLayout(TabSheet3);
  auto* split = new QSplitter(Qt::Horizontal, TabSheet3);
  split->setObjectName(QStringLiteral("mmcSplit"));
  split->setChildrenCollapsible(false);
  auto pane = [split](const char* title, const char* captionName, const char* gridName,
                      TFunctionGridModel*& model) {
    auto* host = new QWidget(split);
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(gridCaption(QString::fromLatin1(title), captionName, host));
    TStringGrid* grid = makeGrid(gridName, model, host);
    column->addWidget(grid, 1);
    split->addWidget(host);
    return grid;
  };
  DD = pane(statorium::kMMCTitle, "StaticText8", "DD", m_DD);
  ownVV = pane(statorium::kOwnValuesTitle, "StaticText6", "ownVV", m_ownVV);
  // A wider window widens the own vectors; the MMC table keeps the width of its columns.
  split->setStretchFactor(0, 0);
  split->setStretchFactor(1, 1);
  mmc->addWidget(split, 1);
  mmc->addWidget(gridCaption(QString::fromLatin1(statorium::TransformedData::kTitle), "StaticText7",
                             TabSheet3));
  transData = makeGrid("transData", m_transData, TabSheet3);
  mmc->addWidget(transData, 1);

  for (TStringGrid* g : {gAvg, gD, gR, gPR, gMR, DD, ownVV, transData})
    addGridCommands(g, m_prompter);

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menu);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(MMC);
  resize(820, 600);
  addReportAction(this, [this] { return reportEntry(); });

  connect(Open1, &QAction::triggered, this, [this] { guarded([this] { Open1Click(); }); });
  connect(Composeobject1, &QAction::triggered, this,
          [this] { guarded([this] { Composeobject1Click(); }); });
  connect(Close1, &QAction::triggered, this, &QDialog::close);
  connect(Similaritycheck1, &QAction::triggered, this,
          [this] { guarded([this] { Similaritycheck1Click(); }); });
  connect(bEval, &QPushButton::clicked, this, [this] { guarded([this] { bEvalClick(); }); });
  connect(gPR, &QAbstractItemView::clicked, this,
          [this](const QModelIndex& i) { guarded([this, i] { gPRClick(i.column(), i.row()); }); });
  connect(gMR, &QAbstractItemView::clicked, this,
          [this](const QModelIndex& i) { guarded([this, i] { gMRClick(i.column(), i.row()); }); });
}

TfrmND::~TfrmND() = default;

void TfrmND::guarded(const std::function<void()>& handler) {
  runGuarded(m_prompter, this, handler);
}

void TfrmND::Open1Click() {
  TFileDialogOptions o;
  o.title = QStringLiteral("Open");
  o.filter = QStringLiteral("Any file (*)");
  o.directory = QStringLiteral("./sta/");
  const QString path = m_prompter.getOpenFileName(this, o);
  // No file, or one that cannot be read, leaves the window without a statobject.
  auto forget = [this] {
    m_obj.reset();
    m_fileName.clear();
    clearDependence();
  };
  if (path.isEmpty()) {
    forget();
    return;
  }
  auto obj = std::make_unique<statorium::TStatsObject>();
  statorium::ReadNotes notes;
  try {
    TShareProgress display(m_prompter, this, readingText(path));
    const statorium::ScopedSheetChooser sheets(sheetQuestion(m_prompter, this, &display));
    // The analyses of all properties take the rows complete in every one of them.
    statorium::readObjectOfCompleteRows(*obj, path.toStdString(), display.progress(), &notes);
  } catch (const statorium::Cancelled&) {
    throw;
  } catch (...) {
    forget();
    // A file that cannot be read leaves nothing of an earlier one's results under its name.
    m_analysis = statorium::NDAnalysis();
    render();
    setWindowTitle(kCaption);
    throw;
  }
  showReadNotes(m_prompter, this, notes);
  take(std::move(obj), path);
}

void TfrmND::Composeobject1Click() {
  std::unique_ptr<statorium::TStatsObject> obj = m_windows.frmCreateStatObj->ShowModal();
  if (!obj) {
    m_obj.reset();
    m_fileName.clear();
    clearDependence();
    return;
  }
  // Properties composed from samples of different lengths: the analyses take the rows that
  // every property has.
  const long long dropped = obj->dropIncompleteRows();
  if (dropped > 0)
    showReadNotes(m_prompter, this, {statorium::incompleteRowsNote(obj->name, dropped)});
  take(std::move(obj), QString());
}

void TfrmND::Similaritycheck1Click() {
  m_prompter.execDialog(m_windows.frmNCheck);
}

void TfrmND::clearDependence() {
  m_dependence = statorium::PropertyDependence();
  showTextGrid(m_gPR, m_dependence.gPR);
  showTextGrid(m_gMR, m_dependence.gMR);
  gPR->setToolTip(QStringLiteral("Click on the grid to get tolerance intervals"));
}

void TfrmND::take(std::unique_ptr<statorium::TStatsObject> obj, const QString& fileName) {
  auto keep = [&] {
    m_obj = std::move(obj);
    m_fileName = fileName;
    // The dependence grids belong to the statobject they were evaluated for.
    clearDependence();
  };
  // A composed statobject has no file: the caption names the statobject.
  auto named = [this] {
    return kCaption + QStringLiteral(": ") +
           (m_fileName.isEmpty() ? QString::fromStdString(m_obj->name) : m_fileName);
  };
  if (obj->propCount() < 2) {
    keep();
    return;
  }
  TfrmNTransform* transform = m_windows.frmNTransform;
  transform->standardBox()->setEnabled(true);
  transform->independentBox()->setEnabled(false);
  m_prompter.execDialog(transform);
  const bool standard = transform->standardBox()->isChecked();
  m_standard = standard;
  m_componentsFile.clear();  // until this analysis writes its own
  statorium::NDAnalysis analysis;
  try {
    TShareProgress display(m_prompter, this, QStringLiteral("Analysing..."));
    statorium::MultiDimensionalAnalysis(*obj, standard, analysis, display.progress());
  } catch (const statorium::Cancelled&) {
    throw;
  } catch (...) {
    keep();
    m_analysis = std::move(analysis);
    render();  // the grids the run filled stay visible behind the error box
    // The caption names the statobject whose results the grids show, and none when the run
    // filled nothing.
    setWindowTitle(showsResults(m_analysis) ? named() : kCaption);
    throw;
  }
  keep();
  m_analysis = std::move(analysis);
  render();
  setWindowTitle(named());
  m_prompter.showMessage(this, QString::fromStdString(m_analysis.message()));
  writeMainComponents();
}

void TfrmND::render() {
  showTextGrid(m_gAvg, m_analysis.gAvg);
  showTextGrid(m_gD, m_analysis.gD);
  showTextGrid(m_gR, m_analysis.gR);
  showTextGrid(m_DD, m_analysis.DD);
  showTextGrid(m_ownVV, m_analysis.ownVV);
  fitMainComponentsPage(DD, ownVV);
  const statorium::TransformedData& data = m_analysis.transData;
  // A run that computed nothing leaves no header behind either.
  const bool computed = !data.components.empty();
  m_transData->setGrid(computed ? data.columnCount() : 0, computed ? data.rowCount() : 0, 1, 1,
                       [&data](int c, int r) { return data.cell(c, r); });
}

// The main components go beside the opened file ("data.sta" gives "datai.sta"). An existing
// file there is replaced only with the user's consent; a composed statobject, which has no file,
// and a refused replacement ask for the path (the save dialog itself confirms a replacement).
void TfrmND::writeMainComponents() {
  std::optional<std::string> path = statorium::mainComponentsFileName(m_fileName.toStdString());
  if (path && QFileInfo::exists(QString::fromStdString(*path)) &&
      !m_prompter.askYesNo(this, QStringLiteral("The file \"%1\" already exists. Replace it?")
                                     .arg(QString::fromStdString(*path))))
    path.reset();
  if (!path) {
    TFileDialogOptions o;
    o.title = QStringLiteral("Save main components");
    o.filter = QStringLiteral("Statobject (*.sta)");
    o.defaultSuffix = QStringLiteral("sta");
    // A composed statobject has no file: its name gives the components file's name.
    if (m_fileName.isEmpty() && m_obj && !m_obj->name.empty())
      o.fileName = QString::fromStdString(m_obj->name) + QStringLiteral("i.sta");
    const QString chosen = m_prompter.getSaveFileName(this, o);
    if (chosen.isEmpty()) return;
    path = chosen.toStdString();
  }
  statorium::writeMainComponents(m_analysis, *path, true);
  m_componentsFile = QString::fromStdString(*path);
}

void TfrmND::bEvalClick() {
  if (!m_obj) {
    m_prompter.showInformation(
        this, QStringLiteral("There is no object"),
        QStringLiteral("Select object first: Statobject->Open or Statobject->Compose"));
    return;
  }
  {
    TShareProgress display(m_prompter, this, QStringLiteral("Evaluating..."));
    m_dependence = statorium::PartialAndMultipleCorrelations(*m_obj, display.progress());
  }
  showTextGrid(m_gPR, m_dependence.gPR);
  showTextGrid(m_gMR, m_dependence.gMR);
}

void TfrmND::gPRClick(int column, int row) {
  gPR->setToolTip(
      QString::fromStdString(statorium::partialCorrelationHint(m_dependence, column, row)));
}

void TfrmND::gMRClick(int column, int row) {
  const statorium::TextGrid& grid = m_dependence.gMR;
  const bool valueCell =
      m_obj && row == 1 && row < grid.rowCount() && column >= 0 && column < grid.columnCount();
  const std::string shown = valueCell ? grid.cell(column, row) : std::string();
  if (shown.empty() || shown == "0.0000" || shown == "0,0000") {
    m_prompter.showMessage(this, QString::fromLatin1(statorium::kNotImportant));
    return;
  }
  statorium::TRegression regression;
  {
    // A cancel leaves the regression window as it was, unopened.
    TShareProgress display(m_prompter, this, QStringLiteral("Computing the regression..."));
    regression = statorium::RegressionOnOtherProperties(*m_obj, column, shown, display.progress());
  }
  m_windows.frmRegression->showRegression(std::move(regression), m_obj->propName(column));
  m_windows.frmRegression->setReportSource(m_fileName, column + 1);
  m_prompter.execDialog(m_windows.frmRegression);
}

std::optional<statorium::ReportEntry> TfrmND::reportEntry() const {
  if (!m_obj || !showsResults(m_analysis)) return std::nullopt;
  statorium::ReportEntry e = ::reportEntry(QStringLiteral("Multi-dimensional analysis"));
  if (!m_fileName.isEmpty()) setReportFiles(e, {m_fileName.toStdString()});
  e.settings.push_back({"Standartization", m_standard ? "yes" : "no"});
  const bool evaluated = m_dependence.gPR.rowCount() > 0;
  const std::pair<QString, const TStringGrid*> grids[] = {
      {QStringLiteral("Sample averages"), gAvg},
      {QStringLiteral("Sample dispersions and covariations"), gD},
      {QStringLiteral("Sample pair correlations"), gR},
      {QString::fromLatin1(statorium::kOwnValuesTitle), ownVV},
      {QString::fromLatin1(statorium::kMMCTitle), DD},
      {QString::fromLatin1(statorium::TransformedData::kTitle), transData},
      {QString::fromLatin1(statorium::kPartialCorrelationsTitle), evaluated ? gPR : nullptr},
      {QString::fromLatin1(statorium::kMultipleCorrelationsTitle), evaluated ? gMR : nullptr}};
  for (const auto& [caption, grid] : grids)
    if (grid) e.grids.push_back(reportGrid(caption, grid));
  // The count of main components, which the window tells in a message.
  e.texts.push_back({"Main components", {m_analysis.message()}});
  if (m_fileName.isEmpty()) {
    e.command = statorium::notRepeatable("the statobject \"" + m_obj->name +
                                         "\" was composed in the program");
  } else {
    e.command =
        statorium::cliCommandLine(statorium::ndArguments(
            m_fileName.toStdString(), m_standard, m_componentsFile.toStdString()));
    if (evaluated)
      e.command += "\n" + statorium::cliCommandLine(
                              statorium::dependenceArguments(m_fileName.toStdString()));
  }
  return e;
}
