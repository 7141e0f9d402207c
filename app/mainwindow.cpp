/*
 * The main window opens a data file into a sample session and shows its analysis: the sample grid,
 * the summary, the characteristics table, the criteria and the charts. Every action that changes
 * the analysis follows the same path. It opens a progress display, gathers the controls into
 * TSampleInputs and runs a session step through runStep, which renders only when the session's
 * change counter moved; a cancel puts the controls back from the shown analysis. Recent files,
 * with their open choices, are stored in the program settings, and the menu is rebuilt from them
 * after each change. The m_handling flag stops a handler from starting while another one runs.
 */
#include "app/mainwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>
#include <memory>

#include "analysis2d/twod.h"
#include "analysisnd/nd.h"
#include "app/about.h"
#include "app/classtable.h"
#include "app/manual.h"
#include "app/samplegridmodel.h"
#include "app/settings.h"
#include "app/windows.h"
#include "charts/chartview.h"
#include "charts/empiricalarrows.h"
#include "charts/statcharts.h"
#include "checks/checkmanyvariants.h"
#include "checks/checkvariants.h"
#include "checks/paramscheck.h"
#include "core/base/errors.h"
#include "core/base/fpfault.h"
#include "core/base/memorylimits.h"
#include "core/base/numtext.h"
#include "core/base/progress.h"
#include "core/stats/pvaluelines.h"
#include "core/stats/qqplot.h"
#include "dialogs/selectdialog.h"
#include "dialogs/seriescreation.h"
#include "dialogs/statobjcreation.h"
#include "widgets/copyexport.h"
#include "widgets/filedrop.h"
#include "widgets/guard.h"
#include "widgets/prompter.h"
#include "widgets/pvaluesetting.h"
#include "widgets/radiogroup.h"
#include "widgets/readnotes.h"
#include "widgets/sheetquestion.h"
#include "widgets/stringgrid.h"

namespace {

QString general(long double v) {
  return QString::fromStdString(statorium::formatGeneral(v));
}

// The recent files in the settings: an array of the files with their choices, newest first.
std::vector<statorium::TRecentFile> readRecentFiles(QSettings& settings) {
  std::vector<statorium::TRecentFile> files;
  // beginReadArray returns the stored entry count, so a first run without the array gives an empty
  // list.
  const int n = settings.beginReadArray(QStringLiteral("RecentFiles"));
  for (int i = 0; i < n; ++i) {
    settings.setArrayIndex(i);
    statorium::TRecentFile f;
    f.fileName = settings.value(QStringLiteral("file")).toString().toStdString();
    bool ok = false;
    // A missing or negative property leaves choice.property unset, so that entry opens without a
    // remembered property.
    const int property = settings.value(QStringLiteral("property")).toInt(&ok);
    if (ok && property >= 0) f.choice.property = property;
    f.choice.propertyName = settings.value(QStringLiteral("propertyName")).toString().toStdString();
    // The sheet and the names row are set only when they were stored. They stay unset, rather than
    // empty or false, for files that asked neither question.
    if (settings.contains(QStringLiteral("sheet")))
      f.choice.sheet = settings.value(QStringLiteral("sheet")).toString().toStdString();
    if (settings.contains(QStringLiteral("namesRow")))
      f.choice.namesRow = settings.value(QStringLiteral("namesRow")).toBool();
    files.push_back(std::move(f));
  }
  settings.endArray();
  return files;
}

void writeRecentFiles(QSettings& settings, const std::vector<statorium::TRecentFile>& files) {
  // The old array is removed first, so no keys of a longer former list stay in the settings after
  // the new, shorter one is written.
  settings.remove(QStringLiteral("RecentFiles"));
  settings.beginWriteArray(QStringLiteral("RecentFiles"), static_cast<int>(files.size()));
  for (size_t i = 0; i < files.size(); ++i) {
    const statorium::TRecentFile& f = files[i];
    settings.setArrayIndex(static_cast<int>(i));
    settings.setValue(QStringLiteral("file"), QString::fromStdString(f.fileName));
    // The property name is written only together with a property. readRecentFiles reads it either
    // way and gets an empty text when it is absent.
    if (f.choice.property) {
      settings.setValue(QStringLiteral("property"), *f.choice.property);
      settings.setValue(QStringLiteral("propertyName"),
                        QString::fromStdString(f.choice.propertyName));
    }
    if (f.choice.sheet) settings.setValue(QStringLiteral("sheet"), QString::fromStdString(*f.choice.sheet));
    if (f.choice.namesRow) settings.setValue(QStringLiteral("namesRow"), *f.choice.namesRow);
  }
  settings.endArray();
}

}  // namespace

TfrmMain::TfrmMain(TPrompter& prompter, TApplicationWindows& windows)
    : QMainWindow(nullptr), m_prompter(prompter), m_windows(windows) {
  buildWindow();
  // A data file dropped on the window is opened as "Open" would open it.
  acceptFileDrops(this, m_prompter, [this](const QStringList& files) { Load(files.first()); });

  // FormCreate: the abnormal-value shares start at 0.05.
  gamma1->setText(general(0.05L));
  gamma2->setText(general(0.05L));
  // The analysis's inputs are those of the controls from the start (a cancelled action puts
  // the controls back from them).
  statorium::TSampleInputs start = statorium::TSampleInputs::of(analysis());
  // Both gamma texts take gamma1's text, which is the 0.05 just set into both fields, so the kept
  // inputs match the controls.
  start.gamma1Text = start.gamma2Text = gamma1->text().toStdString();
  m_session.keepInputs(start);
  // The list is read before updateRecentMenu, which builds the menu from it.
  m_recent.assign(readRecentFiles(*programSettings()));
  updateRecentMenu();
  // A change of the p-value setting redraws only the menu check and the criteria labels; the
  // analysis is not computed again.
  rerenderOnPValueSetting(this, [this] {
    Showpvalues1->setChecked(pValuesShown());
    showCriteria();
  });
}

void TfrmMain::updateRecentMenu() {
  // The menu is rebuilt from scratch each time, so the actions of removed entries disappear with
  // them.
  Recentfiles1->clear();
  const std::vector<statorium::TRecentFile>& files = m_recent.entries();
  for (size_t i = 0; i < files.size(); ++i) {
    QAction* a = Recentfiles1->addAction(
        QString::fromStdString(statorium::recentEntryText(files[i], i)));
    // Object names count from 1: entry 0 becomes Recent1.
    a->setObjectName(QStringLiteral("Recent%1").arg(i + 1));
    a->setStatusTip(QString::fromStdString(files[i].fileName));
    a->setToolTip(a->statusTip());
    // Each action captures its position, not its entry, so openRecent reads the current list and
    // checks the index again.
    const int position = static_cast<int>(i);
    connect(a, &QAction::triggered, this, [this, position] { openRecent(position); });
  }
  Recentfiles1->setEnabled(!files.empty());
}

void TfrmMain::keepRecentFiles() const {
  writeRecentFiles(*programSettings(), m_recent.entries());
}

void TfrmMain::openRecent(int position) {
  // A position outside the current list does nothing.
  if (position < 0 || position >= static_cast<int>(m_recent.entries().size())) return;
  // A copy: the list changes while the file opens.
  const statorium::TRecentFile file = m_recent.entries()[static_cast<size_t>(position)];
  // The remembered choice lets loadFile reuse the earlier sheet and property answers, and it
  // removes the entry when the file can no longer be opened that way.
  guarded([&] { loadFile(QString::fromStdString(file.fileName), &file.choice); });
}

void TfrmMain::bind(QAction* action, void (TfrmMain::*handler)()) {
  // Every bound action runs through guarded, so its errors go to the prompter and it cannot start
  // while another handler is running.
  connect(action, &QAction::triggered, this,
          [this, handler] { guarded([&] { (this->*handler)(); }); });
}

void TfrmMain::openFile(const QString& fileName) {
  guarded([&] { Load(fileName); });
}

void TfrmMain::openFiles(const QStringList& fileNames, statorium::TReadAhead* early) {
  if (fileNames.isEmpty()) return;
  // m_early is set only around the first file's opening. The read-ahead started in main is
  // therefore offered to that opening alone.
  m_early = early;
  openFile(fileNames.first());
  m_early = nullptr;
  if (fileNames.size() == 1) return;
  QStringList others;
  for (qsizetype i = 1; i < fileNames.size(); ++i)
    others << QLatin1Char('"') + fileNames.at(i) + QLatin1Char('"');
  m_prompter.showInformation(
      this, QStringLiteral("Information"),
      QStringLiteral("Only one file is opened: \"%1\". The window analyses one sample at a time; "
                     "open %2 with Statobject > Open when you need it.")
          .arg(fileNames.first(), others.join(QStringLiteral(", "))));
}

void TfrmMain::guarded(const std::function<void()>& handler) {
  // A handler that is triggered while another runs, for instance from inside a dialog, is dropped
  // silently rather than queued.
  if (m_handling) return;
  m_handling = true;
  // Done clears the flag in its destructor, so the flag is reset even when runGuarded throws.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{m_handling};
  runGuarded(m_prompter, this, handler);
}

// ---- Loading and the refresh chain ----

void TfrmMain::LoadClick() {
  TFileDialogOptions o;
  o.title = QStringLiteral("Open");
  o.filter = dataFileFilter();
  const QString fileName = m_prompter.getOpenFileName(this, o);
  if (fileName.isEmpty()) return;
  Load(fileName);
}

void TfrmMain::Load(const QString& fileName) {
  loadFile(fileName, nullptr);
}

void TfrmMain::loadFile(const QString& fileName, const statorium::TOpenChoice* remembered) {
  // Reading, sorting and analysing a large file take a while. They run under a progress
  // display, so that a cancel at any point leaves the window as it was. The window shows the
  // new analysis when it is complete, or when it fails part way: then with what it reached, as
  // after any step that fails.
  TShareProgress display(m_prompter, this,
                         QStringLiteral("Opening %1...").arg(QFileInfo(fileName).fileName()));
  // Reading takes the first kRead share of the progress bar, and the session's analysis takes the
  // rest, starting from the kRead reported below.
  constexpr double kRead = statorium::TSampleSession::kReadShare;
  statorium::ReadNotes notes;
  statorium::TOpenChoice chosen;
  // Sheet questions asked during reading are posed through the progress display, and their answers
  // are recorded in chosen, which is later stored in the recent list.
  const statorium::ScopedSheetChooser sheets(
      statorium::rememberingSheet(sheetQuestion(m_prompter, this, &display), chosen));
  const std::string path = QFileInfo(fileName).absoluteFilePath().toStdString();
  statorium::TValues values;
  std::optional<TGroupedFile> groups;
  // The property selection offers "Split by" for this opening only.
  struct SplitOffer {
    TfrmSelect& select;
    explicit SplitOffer(TfrmSelect& s) : select(s) { select.offerSplit(true); }
    ~SplitOffer() { select.offerSplit(false); }
  };
  try {
    const SplitOffer offer(*m_windows.frmSelect);
    values = TfrmCreateStatObj::openValues(
        fileName, *m_windows.frmSelect, statorium::progressPart(display.progress(), 0, kRead),
        &display, &notes, remembered, &chosen, m_early);
    const std::string split = m_windows.frmSelect->splitColumn();
    // With a split column, the file is read again as groups. The first group's values and notes
    // then replace those of the whole file.
    if (!split.empty()) {
      groups = readGroups(fileName, chosen, split,
                          statorium::progressPart(display.progress(), 0, kRead));
      values = groups->values.front();
      notes = groups->notes;
    }
  } catch (const statorium::Error&) {
    // A recent file that cannot be opened as it was (gone, or without its property) leaves
    // the list.
    if (remembered && m_recent.remove(path)) {
      keepRecentFiles();
      updateRecentMenu();
    }
    throw;
  }
  statorium::reportProgress(display.progress(), kRead);
  const auto before = m_session.changes();
  // taken applies the window side of a load. It runs after a success, and after a failure that
  // still changed the session.
  auto taken = [&] {
    display.close();
    // The caption and the sample's menu belong to the new file even when its analysis fails.
    showGroups(std::move(groups));
    setWindowTitle(m_groups ? groupCaption() : QStringLiteral("Statorium: ") + fileName);
    m_samplePopupAttached = true;
    m_recent.add({path, chosen});
    m_provenance.loaded(path, chosen);
    keepRecentFiles();
    updateRecentMenu();
    updateSampleCommands();
    updateUndoActions();
    // A new file's abnormal-value mode is "Do not drop".
    showAbnormalMode(m_session.mode());
    renderAnalysis();
    showReadNotes(m_prompter, this, notes);
  };
  try {
    // When load returns false, the opening ends without touching the window, the caption or the
    // recent list.
    if (!m_session.load(std::move(values), gatherInputs(), display.progress())) return;
  } catch (const statorium::Cancelled&) {
    throw;
  } catch (...) {
    // A failure that changed nothing leaves the window as it was; one that changed the session
    // shows what was reached before the error box appears.
    if (m_session.changes() != before) taken();  // the error box follows
    throw;
  }
  taken();
}

statorium::AbnormalMode TfrmMain::abnormalModeOf(QObject* sender) const {
  // Any other sender, including rbDontDrop, gives DontDrop.
  if (sender == rbGammaDrop) return statorium::AbnormalMode::GammaDrop;
  if (sender == rbIntervalDrop) return statorium::AbnormalMode::IntervalDrop;
  return statorium::AbnormalMode::DontDrop;
}

void TfrmMain::OnSampleModifiedWithAbnormals(QObject* sender) {
  using statorium::AbnormalMode;
  const AbnormalMode mode = abnormalModeOf(sender);
  TShareProgress display(m_prompter, this,
                         mode == AbnormalMode::DontDrop
                             ? QStringLiteral("Restoring the loaded values...")
                             : QStringLiteral("Dropping abnormal values..."));
  const statorium::TSampleInputs inputs = gatherInputs();
  const bool gamma = mode == AbnormalMode::GammaDrop;
  // A gamma drop records the two gamma texts, and every other mode, DontDrop included, records the
  // interval bounds.
  const auto noted = noteStep([&] {
    m_provenance.modeChanged(mode, gamma ? inputs.gamma1Text : inputs.leftText,
                             gamma ? inputs.gamma2Text : inputs.rightText);
  });
  runStep(display, [&] { m_session.applyAbnormalMode(mode, inputs, display.progress()); });
}

void TfrmMain::showAbnormalMode(statorium::AbnormalMode mode) {
  using statorium::AbnormalMode;
  QRadioButton* checked = mode == AbnormalMode::GammaDrop      ? rbGammaDrop
                          : mode == AbnormalMode::IntervalDrop ? rbIntervalDrop
                                                               : rbDontDrop;
  checked->setChecked(true);
  const bool gamma = mode == AbnormalMode::GammaDrop;
  const bool interval = mode == AbnormalMode::IntervalDrop;
  // Only the fields of the active mode are enabled: the gamma fields for GammaDrop, the bounds for
  // IntervalDrop, and none for DontDrop.
  for (QWidget* w : std::initializer_list<QWidget*>{gamma1, gamma2, lGamma1, lGamma2})
    w->setEnabled(gamma);
  for (QWidget* w : std::initializer_list<QWidget*>{LeftValue, RightValue, lLeftValue, lRightValue})
    w->setEnabled(interval);
}

void TfrmMain::OnSampleModified() {
  TShareProgress display(m_prompter, this, QStringLiteral("Analysing the sample..."));
  runStep(display, [&] { m_session.refresh(gatherInputs(), display.progress()); });
}

statorium::TSampleInputs TfrmMain::gatherInputs() const {
  statorium::TSampleInputs inputs;
  inputs.setClassCount = cbSetClassCount->isChecked();
  inputs.classCountText = classCount->text().toStdString();
  inputs.fnByClasses = cbFn->isChecked();
  // histogramTab is true only when the first tab is current.
  inputs.histogramTab = pcDataDisplay->currentIndex() == 0;
  inputs.level = m_windows.frmSettings->SignificanceLevel();
  inputs.gamma1Text = gamma1->text().toStdString();
  inputs.gamma2Text = gamma2->text().toStdString();
  inputs.leftText = LeftValue->text().toStdString();
  inputs.rightText = RightValue->text().toStdString();
  // When no law is selected (index below 0), the input is sent as kLawNotDefined.
  inputs.lawIndex = rgLaw->itemIndex() < 0 ? statorium::kLawNotDefined : rgLaw->itemIndex();
  return inputs;
}

// With ten million values a step takes seconds. The window keeps showing the analysis as it
// was (the sample grid reads the working sample as it draws) while the session computes the
// step on a successor, and renders once the session has taken it.

void TfrmMain::runStep(TShareProgress& display, const std::function<void()>& step) {
  // The change counter is compared after the step. A step that changed nothing leaves the display
  // open and the window untouched.
  const auto before = m_session.changes();
  auto render = [&] {
    if (m_session.changes() == before) return;
    display.close();
    updateUndoActions();
    showAbnormalMode(m_session.mode());
    renderAnalysis();
  };
  try {
    step();
  } catch (const statorium::Cancelled&) {
    // On a cancel, the controls are put back from the shown analysis, so a typed value that the
    // session did not take does not stay in view.
    showInputs();
    throw;
  } catch (...) {
    render();  // with the results the step reached; the error box follows
    throw;
  }
  render();
}

void TfrmMain::showInputs() {
  const statorium::TSampleAnalysis& shown = analysis();
  cbSetClassCount->setChecked(shown.setClassCount);
  // The class-count field is enabled exactly when its check box is checked, as
  // cbSetClassCountClick keeps it.
  classCount->setEnabled(shown.setClassCount);
  classCount->setText(QString::fromStdString(shown.classCountText));
  cbFn->setChecked(shown.fnByClasses);
  rgLaw->setItemIndex(shown.lawIndex);
  showAbnormalMode(m_session.mode());
  gamma1->setText(QString::fromStdString(shown.gamma1Text));
  gamma2->setText(QString::fromStdString(shown.gamma2Text));
  LeftValue->setText(QString::fromStdString(shown.leftText));
  RightValue->setText(QString::fromStdString(shown.rightText));
}

void TfrmMain::showCriteria() {
  const statorium::TSampleAnalysis& shown = analysis();
  // Reads only the shown analysis and the p-value setting; nothing is recomputed.
  const bool withP = pValuesShown();
  lCriterias1->setText(QString::fromStdString(
      withP ? statorium::criterionWithPValue(shown.criteria1Text, shown.kolmogorovP)
            : shown.criteria1Text));
  lCriterias2->setText(QString::fromStdString(
      withP ? statorium::criterionWithPValue(shown.criteria2Text, shown.pearsonP)
            : shown.criteria2Text));
}

void TfrmMain::renderAnalysis() {
  const statorium::TSampleAnalysis& shown = analysis();
  showSample();
  lSummary->setText(QString::fromStdString(shown.summaryText()));
  classCount->setText(QString::fromStdString(shown.classCountText));
  rgLaw->setItemIndex(shown.lawIndex);
  DistributionLawParams->setText(QString::fromStdString(shown.lawParamsText));
  showCriteria();
  // Each criterion's hint: its statistic and exact p-value.
  lCriterias1->setToolTip(QString::fromStdString(shown.criteria1Hint()));
  lCriterias2->setToolTip(QString::fromStdString(shown.criteria2Hint()));
  if (shown.characteristicsShown) {
    const statorium::CharacteristicsGrid& grid = shown.characteristicsGrid;
    // Row 0 and column 0 of the grid are its headings. Grid rows 1 to 7 fill the table's rows 0 to
    // 6, column 0 gives the vertical header, and columns 1 to 4 give the cells; grid[3][2], for
    // example, goes to item(2, 1).
    for (int r = 1; r < 8; ++r) {
      QTableWidgetItem* header = sgQuantityCharacteristics->verticalHeaderItem(r - 1);
      // Header items and cells are created on the first render and reused after that.
      if (!header) {
        header = new QTableWidgetItem;
        sgQuantityCharacteristics->setVerticalHeaderItem(r - 1, header);
      }
      header->setText(QString::fromStdString(grid[r][0]));
      for (int c = 1; c < 5; ++c) {
        QTableWidgetItem* item = sgQuantityCharacteristics->item(r - 1, c - 1);
        if (!item) {
          item = new QTableWidgetItem;
          sgQuantityCharacteristics->setItem(r - 1, c - 1, item);
        }
        item->setText(QString::fromStdString(grid[r][c]));
      }
    }
  } else {
    // No sample computed (a new file whose analysis failed): no value of another file stays.
    for (int r = 0; r < sgQuantityCharacteristics->rowCount(); ++r)
      for (int c = 0; c < sgQuantityCharacteristics->columnCount(); ++c)
        if (QTableWidgetItem* item = sgQuantityCharacteristics->item(r, c))
          item->setText(QString());
  }
  // The chart comes last, and renderChart also renders the QQ plot.
  renderChart();
}

void TfrmMain::renderChart() {
  const statorium::TSampleAnalysis& shown = analysis();
  statorium::TChart& chart = chSampleChat->chart();
  auto fill = [&](const char* name, const std::vector<statorium::ChartPoint>& points) {
    statorium::TChartSeries* series = chart.seriesByName(name);
    series->Clear();
    series->reserve(points.size());
    for (const statorium::ChartPoint& p : points) series->AddXY(p.x, p.y);
  };
  fill("Series1", shown.histogram);
  // The empirical function's steps are made as the chart draws them, a few per pixel column.
  chart.seriesByName("Series2")->setArrowSource(
      std::make_shared<statorium::TEmpiricalArrows>(shown.empirical, statorium::rgb(0, 0, 255)));
  fill("Series4", shown.curves.left);
  fill("Series3", shown.curves.function);
  fill("Series5", shown.curves.right);
  fill("Series6", shown.curves.density);
  // kLawItems is indexed by lawIndex only when a law is set.
  const std::string law =
      shown.law ? statorium::kLawItems[static_cast<size_t>(shown.lawIndex)] : "";
  chart.seriesByName("Series3")->setLegendName(law + " law F(x)");
  chart.seriesByName("Series6")->setLegendName(law + " law density \u00d7 class width");
  // The zoom is undone before the left axis is set to 0..chartMaximum, so each render starts from
  // the full view.
  chart.UndoZoom();
  chart.setLeftAxisMinMax(0, static_cast<double>(shown.chartMaximum));
  renderQQPlot();
}

void TfrmMain::renderQQPlot() {
  // The QQ plot is computed only while its tab is shown. A switch to the tab renders again through
  // pcDataDisplayChange.
  if (pcDataDisplay->currentWidget() != tsQQPlot) return;
  const statorium::TSampleAnalysis& shown = analysis();
  const std::string law =
      shown.law ? statorium::kLawItems[static_cast<size_t>(shown.lawIndex)] : "";
  statorium::showQQPlot(chQQPlot->chart(),
                        statorium::qqPlot(shown.variants, shown.law.get(), law));
}

void TfrmMain::showSample() {
  // The grid fills its page, and every page has the size of the page shown, so the width is
  // known even while the grid's own page is hidden. A vertical scroll bar is allowed for.
  const QWidget* page = pages->currentWidget();
  const int frame = 2 * sgSample->frameWidth();
  // With a page 800 pixels wide, a frame of 1 (2 in all) and a 16-pixel scroll bar, the grid gets
  // 782 pixels.
  const int width =
      page->width() - frame - sgSample->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // The columns are as wide as the longest value's text needs, so that every cell shows its
  // whole value; never narrower than the grid's usual columns.
  int columnWidth = kSampleColumnWidth;
  const statorium::WidestSampleText widest = statorium::widestSampleText(sample());
  // A negative index means no widest value was found, and the column keeps kSampleColumnWidth.
  if (widest.index >= 0) {
    const QString longest = QString::fromStdString(
        statorium::formatGeneral(sample().data()[static_cast<size_t>(widest.index)]));
    // The count may stand for a text of other characters than the one measured: digits are
    // the widest of them in the usual fonts.
    columnWidth = std::max({columnWidth, sgSample->widthForText(longest),
                            sgSample->widthForText(QString(widest.length, QLatin1Char('0')))});
  }
  sgSample->horizontalHeader()->setDefaultSectionSize(columnWidth);
  m_sampleModel->showSample(&sample(), width, columnWidth);
}

// ---- Analysis views ----

void TfrmMain::cbSetClassCountClick() {
  // The field is enabled before the step, so it follows the check box even when the step fails.
  classCount->setEnabled(cbSetClassCount->isChecked());
  TShareProgress display(m_prompter, this, QStringLiteral("Updating the analysis..."));
  runStep(display, [&] { m_session.changeClassCount(gatherInputs(), display.progress()); });
}

void TfrmMain::onShowFnModeChange() {
  TShareProgress display(m_prompter, this, QStringLiteral("Updating the analysis..."));
  runStep(display, [&] { m_session.changeFnMode(gatherInputs(), display.progress()); });
}

void TfrmMain::rgLawClick() {
  TShareProgress display(m_prompter, this, QStringLiteral("Updating the analysis..."));
  runStep(display, [&] { m_session.chooseLaw(gatherInputs(), display.progress()); });
}

void TfrmMain::pcDataDisplayChange() {
  const int tab = pcDataDisplay->currentIndex();
  // The chart is placed on the new tab before the analysis is rendered into it.
  placeChart(tab);
  // Too quick a step to need a progress display; its results show also when it fails.
  try {
    m_session.rescaleChart(gatherInputs());
  } catch (...) {
    renderAnalysis();
    throw;
  }
  renderAnalysis();
  // The histogram and the function tabs share the sample chart; the others have none, or their
  // own.
  statorium::TChart& chart = chSampleChat->chart();
  const bool sampleChart = tab == 0 || tab == 1;
  chart.setVisible(sampleChart);
  if (!sampleChart) return;
  chart.setTitle(pcDataDisplay->tabText(tab).toStdString());
  chart.setAxisTitle(statorium::TAxisKind::Left, kChartLeftTitles[tab]);
  // Only the series whose index equals the tab stays active. On the function tab, the law's curve
  // and its two bound curves are switched on as well.
  for (int i = 0; i < chart.seriesCount(); ++i) chart.series(i).SetActive(i == tab);
  if (tab == 1)
    for (const char* name : {"Series3", "Series4", "Series5"})
      chart.seriesByName(name)->SetActive(true);
  // The density is active exactly when the histogram is, which happens only on its tab.
  chart.seriesByName("Series6")->SetActive(chart.seriesByName("Series1")->active());
}

void TfrmMain::ShowVariantsTableClick() {
  // ShowModal shows nothing when the series is empty.
  m_windows.frmClassTable->ShowModal(analysis().variants,
                                     QStringLiteral("Variational series data"));
}

void TfrmMain::ShowClassesTableClick() {
  m_windows.frmClassTable->ShowModal(analysis().classes,
                                     QStringLiteral("Classified variational series data"));
}

// ---- Sample editing ----

void TfrmMain::Insertvalue1Click() {
  // The initial text is a zero in the user's own form, so accepting it as it stands works.
  QString text = QStringLiteral("0") + QChar(statorium::decimalSeparator()) + QStringLiteral("0");
  if (!m_prompter.inputQuery(this, QStringLiteral("Add a value"),
                             QStringLiteral("Please, enter new value"), text))
    return;
  long double v;
  // A text that is not a number is ignored without a message.
  if (!statorium::parseLocaleNumber(text.toStdString(), v)) return;
  TShareProgress display(m_prompter, this, QStringLiteral("Analysing the sample..."));
  const auto noted = noteStep([&] { m_provenance.edited(); });
  runStep(display, [&] { m_session.insert(v, gatherInputs(), display.progress()); });
}

void TfrmMain::Deletevalue1Click() {
  // The top left cell of the selection (a right click makes the clicked cell the selection).
  QModelIndex cell = sgSample->currentIndex();
  const QItemSelection selection = sgSample->selectionModel()->selection();
  if (!selection.isEmpty()) {
    // The top and the left are minimums over all ranges and may come from different ranges: ranges
    // starting at (2,5) and (4,1) give the cell (2,1).
    int top = selection.first().top(), left = selection.first().left();
    for (const QItemSelectionRange& r : selection) {
      top = std::min(top, r.top());
      left = std::min(left, r.left());
    }
    cell = m_sampleModel->index(top, left);
  }
  if (!cell.isValid()) return;
  const long long index = m_sampleModel->layout().valueIndex(cell.row(), cell.column());
  // Cells beyond the last value map to an index outside [0, count) and are ignored.
  if (index < 0 || index >= sample().count()) return;
  TShareProgress display(m_prompter, this, QStringLiteral("Analysing the sample..."));
  const auto noted = noteStep([&] { m_provenance.edited(); });
  runStep(display, [&] { m_session.remove(index, gatherInputs(), display.progress()); });
}

void TfrmMain::UndoClick() {
  // Returns before any progress display or provenance note when there is nothing to undo.
  if (!history().canUndo()) return;
  TShareProgress display(m_prompter, this, QStringLiteral("Analysing the sample..."));
  const auto noted = noteStep([&] { m_provenance.undone(); });
  runStep(display, [&] { m_session.undo(gatherInputs(), display.progress()); });
}

void TfrmMain::RedoClick() {
  if (!history().canRedo()) return;
  TShareProgress display(m_prompter, this, QStringLiteral("Analysing the sample..."));
  const auto noted = noteStep([&] { m_provenance.redone(); });
  runStep(display, [&] { m_session.redo(gatherInputs(), display.progress()); });
}

void TfrmMain::updateSampleCommands() {
  // Before the first load there is no sample to edit, save or transform.
  const bool loaded = m_samplePopupAttached;
  for (const char* name : {"Insertvalue1", "Deletevalue1", "Save1"})
    findChild<QAction*>(QLatin1String(name))->setEnabled(loaded);
  for (QPushButton* b : {btnGetPower, btnGetLn, btnGetStandart, btnGetExp, btnGetPositive,
                         btnGetFirstValues})
    b->setEnabled(loaded);
}

void TfrmMain::updateUndoActions() {
  Undo1->setEnabled(history().canUndo());
  Redo1->setEnabled(history().canRedo());
}

// ---- Transformations ----

void TfrmMain::transformSample(statorium::SampleTransform kind, long double power) {
  const auto noted = noteStep(
      [&, step = statorium::describeStep(kind, power)] { m_provenance.transformed(step); });
  TShareProgress display(m_prompter, this, QStringLiteral("Transforming the sample..."));
  runStep(display, [&] { m_session.transform(kind, gatherInputs(), display.progress(), power); });
}

void TfrmMain::btnGetPositiveClick() {
  transformSample(statorium::SampleTransform::Positive);
}

void TfrmMain::btnGetLnClick() {
  transformSample(statorium::SampleTransform::Ln);
}

void TfrmMain::btnGetExpClick() {
  transformSample(statorium::SampleTransform::Exp);
}

void TfrmMain::btnGetStandartClick() {
  // Standardisation is skipped on an empty sample.
  if (sample().empty()) return;
  transformSample(statorium::SampleTransform::Standard);
}

void TfrmMain::btnGetPowerClick() {
  QString text = QStringLiteral("1");
  if (!m_prompter.inputQuery(this, QStringLiteral("Enter power"),
                             QStringLiteral("Please enter power"), text))
    return;
  // Every failure, from the text to the refresh, is the one message "Wrong power!".
  try {
    long double p;
    if (!statorium::parseLocaleNumber(text.toStdString(), p))
      throw statorium::Error("not a number");
    transformSample(statorium::SampleTransform::Power, p);
  } catch (const statorium::Cancelled&) {
    throw;  // no failure
  } catch (const std::exception&) {
    // Floating-point fault flags raised by the failed transform are cleared, so they do not carry
    // into a later step.
    statorium::clearFpFaults();
    statorium::rethrowIfOutOfMemory();  // the memory message, not the power's fault
    m_prompter.showMessage(this, QStringLiteral("Wrong power!"));
  }
}

void TfrmMain::btnGetFirstValuesClick() {
  // Passing rbDontDrop as the sender makes abnormalModeOf choose DontDrop, which restores the
  // loaded values.
  OnSampleModifiedWithAbnormals(rbDontDrop);
}

void TfrmMain::Save1Click() {
  saveSample();
}

bool TfrmMain::saveSample() {
  // Returns true only after the file is written. closeEvent uses this result to decide whether the
  // window may close.
  if (sample().count() == 0) return false;
  TFileDialogOptions o;
  o.title = QStringLiteral("Save as");
  o.filter = QStringLiteral("Text file (*.txt)");
  o.defaultSuffix = QStringLiteral("txt");
  o.fileName = QStringLiteral("Sample");
  const QString fileName = m_prompter.getSaveFileName(this, o);
  if (fileName.isEmpty()) return false;
  // Ten million values take seconds to write; a cancel leaves the file as it was.
  TShareProgress display(m_prompter, this,
                         QStringLiteral("Saving %1...").arg(QFileInfo(fileName).fileName()));
  sample().SaveToFile(fileName.toStdString(), display.progress());
  // The sample is marked saved only after SaveToFile returns; a cancel or failed write throws
  // before this and leaves the changes unsaved.
  m_session.markSaved();
  m_provenance.saved(QFileInfo(fileName).absoluteFilePath().toStdString());
  return true;
}

// ---- Windows opened from the menu ----

void TfrmMain::Createseries1Click() {
  if (m_prompter.execDialog(m_windows.frmSeriesCreation) != QDialog::Accepted) return;
  const QString fileName = m_windows.frmSeriesCreation->fileName();
  // An accepted dialog without a file name opens nothing.
  if (!fileName.isEmpty()) Load(fileName);
}
void TfrmMain::Createobject1Click() {
  std::unique_ptr<statorium::TStatsObject> obj = m_windows.frmCreateStatObj->ShowModal();
  // A null object means nothing was created.
  if (!obj) {
    m_prompter.showInformation(this, QStringLiteral("Information"),
                               QStringLiteral("There is nothing to save!"));
    return;
  }
  TFileDialogOptions o;
  o.title = QStringLiteral("Save statobject");
  o.filter = QStringLiteral("Statobject (*.sta)");
  o.defaultSuffix = QStringLiteral("sta");
  o.fileName = QString::fromStdString(obj->name);
  const QString fileName = m_prompter.getSaveFileName(this, o);
  if (fileName.isEmpty()) return;
  obj->writeObject(fileName.toStdString());
}
void TfrmMain::wodimensional1Click() {
  m_prompter.execDialog(m_windows.frm2D);
}
void TfrmMain::Multidimensionalanalysis1Click() {
  m_prompter.execDialog(m_windows.frmND);
}
void TfrmMain::Settings1Click() {
  if (m_prompter.execDialog(m_windows.frmSettings) != QDialog::Accepted) return;
  statorium::TChart& chart = chSampleChat->chart();
  const QColor histogram = m_windows.frmSettings->histogramColor();
  const QColor function = m_windows.frmSettings->functionColor();
  // The histogram colour goes to Series1 and the function colour to Series6, the density. The
  // analysis is then refreshed so the charts redraw with them.
  chart.seriesByName("Series1")->SetSeriesColor(
      statorium::rgb(histogram.red(), histogram.green(), histogram.blue()));
  chart.seriesByName("Series6")->SetSeriesColor(
      statorium::rgb(function.red(), function.green(), function.blue()));
  OnSampleModified();
}
void TfrmMain::Showpvalues1Click() {
  TPValueSetting::instance().setShown(Showpvalues1->isChecked());
}

void TfrmMain::ToolButton1Click() {
  m_prompter.execDialog(m_windows.frmCheckVariants);
}
void TfrmMain::Many1Click() {
  m_prompter.execDialog(m_windows.frmCheckManyVariants);
}
void TfrmMain::Avgparameterscheck1Click() {
  m_prompter.execDialog(m_windows.frmParamsCheck);
}
void TfrmMain::Manual1Click() {
  // The manual window is created on first use, with this window as its parent, and reused
  // afterwards.
  if (!m_manual) m_manual = new TfrmManual(m_prompter, this);
  m_manual->showManual();
}

void TfrmMain::About1Click() {
  m_prompter.execDialog(m_windows.frmAboutBox);
}
void TfrmMain::tbCloseClick() {
  close();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  // An empty working sample has nothing to save ("Save as" writes no empty file).
  if (!m_session.unsavedChanges() || sample().empty()) {
    event->accept();
    return;
  }
  bool close = false;
  switch (m_prompter.askSave(this, QStringLiteral("The sample was changed and the changes are "
                                                  "not saved. Save them before closing?"))) {
    case SaveAnswer::Save:
      // Closed only once written: a cancelled dialog or a failed write keeps the window open.
      runGuarded(m_prompter, this, [&] { close = saveSample(); });
      break;
    case SaveAnswer::Discard:
      close = true;
      break;
    case SaveAnswer::Cancel:
      break;
  }
  if (close)
    event->accept();
  else
    event->ignore();
}
