#pragma once
// TfrmMain: the main window, the program's hub. It shows the working sample in the sample grid,
// edits and saves it, and shows its one-dimensional analysis: histogram, empirical function,
// characteristics, the fitted law and its criteria. The working sample's session (the analysis,
// its undo history and abnormal-value mode) is TSampleSession; the window gathers the inputs from
// its controls and the user, calls a step of the session, and renders what the step left. Its
// layout is built in mainwindowlayout.cpp.

#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/session/readahead.h"
#include "core/session/recentfiles.h"
#include "core/session/sampleanalysis.h"
#include "core/session/samplehistory.h"
#include "core/session/sampleprovenance.h"
#include "core/session/samplesession.h"

class QAction;
class QCheckBox;
class QCloseEvent;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class TChartView;
class TfrmManual;
class TPrompter;
class TRadioGroup;
class TSampleGridModel;
class TShareProgress;
class TStringGrid;
struct TApplicationWindows;

class TfrmMain : public QMainWindow {
  Q_OBJECT
 public:
  TfrmMain(TPrompter& prompter, TApplicationWindows& windows);

  /// Loads a sample from a file: a file without values changes nothing; otherwise the values
  /// become the file data (sorted) and, with the abnormal-value mode reset, the working sample.
  /// A large file is read and analysed under a progress display; a cancel there changes
  /// nothing.
  void Load(const QString& fileName);
  /// Opens entry `position` (from 0) of the recent files with the property and sheet chosen when
  /// it was opened, asking nothing of that again; a file, property or sheet that is gone is the
  /// usual error, and the entry leaves the list.
  void openRecent(int position);
  /// The files opened last, newest first (kept between runs in the program's settings).
  const statorium::TRecentFiles& recentFiles() const { return m_recent; }
  /// Whether the working sample holds changes that no file keeps, which closing would lose.
  bool hasUnsavedChanges() const { return m_session.unsavedChanges(); }

  /// Opens a file named on the command line (or by the desktop) as "Open" does; a failure is
  /// shown in an error box.
  void openFile(const QString& fileName);
  /// Opens the files named on the command line: the first one, as openFile does, taking the
  /// reading `early` started when it is of that file; of several, an information box names the
  /// ones left unopened, since the window analyses one sample.
  void openFiles(const QStringList& fileNames, statorium::TReadAhead* early = nullptr);

  /// The refresh chain after every change of the working sample.
  void OnSampleModified();
  /// Applies the abnormal-value mode whose radio button is `sender`.
  void OnSampleModifiedWithAbnormals(QObject* sender);

  // Every action that reruns the analysis, apart from a change of the tab, runs under a
  // progress display: it computes a successor of the analysis and swaps it in when complete, or
  // when it fails part way (with the results reached, before the error box). A cancel leaves
  // the sample, the results, the controls that started the action and the undo history as
  // they were.

  const statorium::TValues& sample() const { return analysis().sample; }
  const statorium::TValues& fileData() const { return analysis().fileData; }
  const statorium::TVariants& variants() const { return analysis().variants; }
  const statorium::TVariants& classes() const { return analysis().classes; }
  const statorium::TSampleAnalysis& analysis() const { return m_session.analysis(); }
  /// The pop-up menu attached to the sample grid, or null before the first load.
  QMenu* samplePopupMenu() const { return m_samplePopupAttached ? popupEditSample : nullptr; }
  /// The changes of the working sample since the last load that can be undone or redone.
  const statorium::TSampleHistory& history() const { return m_session.history(); }

  // Menu and pop-up handlers.
  void LoadClick();
  void Save1Click();
  void Createseries1Click();
  void Createobject1Click();
  void wodimensional1Click();
  void Multidimensionalanalysis1Click();
  void Settings1Click();
  /// Turns the p-values after the verdicts on or off in every window (the menu item's check).
  void Showpvalues1Click();
  /// The criteria labels from the analysis, with their p-values when the user asked for them.
  void showCriteria();
  void tbCloseClick();
  void ToolButton1Click();
  void Many1Click();
  void Avgparameterscheck1Click();
  void About1Click();
  /// Shows the user's manual (Help menu, F1).
  void Manual1Click();
  /// Shows the report window (View > Report).
  void Report1Click();
  void Insertvalue1Click();
  void Deletevalue1Click();
  void ShowVariantsTableClick();
  void ShowClassesTableClick();
  /// Undoes the last change of the working sample (an edit, a transformation, "Initial" or an
  /// abnormal-value mode), or makes the last undone one again, and runs the refresh chain.
  void UndoClick();
  void RedoClick();

  // Analysis view handlers.
  void cbSetClassCountClick();
  void onShowFnModeChange();
  void pcDataDisplayChange();
  void rgLawClick();
  /// The group chosen in "Group" (a file split by a column): its values become the sample, as
  /// a file's are when it is opened, and the caption names the file and the group.
  void cbGroupChange(int index);

  // Transformations.
  void btnGetPowerClick();
  void btnGetLnClick();
  void btnGetStandartClick();
  void btnGetExpClick();
  void btnGetPositiveClick();
  void btnGetFirstValuesClick();

 protected:
  /// With unsaved changes of the working sample, asks whether to save them first: Save runs
  /// "Save as" (closing only once the sample is written), Discard closes, Cancel keeps the
  /// window open.
  void closeEvent(QCloseEvent* event) override;

 private:
  /// The groups of a file split by a column in the property selection ("Split by").
  struct TGroupedFile {
    QString fileName;
    std::string column;
    std::vector<std::string> names;
    std::vector<statorium::TValues> values;
    statorium::ReadNotes notes;
  };

  /// Load, following `remembered` (a recent file's choices) instead of asking when given.
  void loadFile(const QString& fileName, const statorium::TOpenChoice* remembered);
  // (mainwindowgroups.cpp) The file read again as the property selection read it, split by
  // the column named `column` into the groups of the property chosen.
  TGroupedFile readGroups(const QString& fileName, const statorium::TOpenChoice& chosen,
                          const std::string& column, const statorium::Progress& progress);
  // Shows the groups in "Group" (or hides it without groups), the first chosen.
  void showGroups(std::optional<TGroupedFile> groups);
  QString groupCaption() const;
  void buildGroupChoice(QWidget* page);
  /// "Save as": true once the working sample is written.
  bool saveSample();
  /// Rebuilds the recent files' menu from the list.
  void updateRecentMenu();
  /// Keeps the list in the program's settings.
  void keepRecentFiles() const;

  // The layout (mainwindowlayout.cpp).
  void buildWindow();
  void buildMenus();
  /// The menu bar's menus but "Edit"; returns the similarity menu, which "Edit" goes before.
  QMenu* buildMenuBar();
  void buildPopupMenus();
  void buildEditMenu(QMenu* similarity);
  void buildAnalysisPage(QWidget* page);
  /// The tabs of the histogram, the functions and the characteristics.
  void buildDataDisplay(QWidget* page);
  void buildChartControl(QWidget* page);
  /// The abnormal-value modes and the transformation buttons.
  void buildTransformations(QWidget* page);
  void buildTransformButtons();
  void buildLawChoice(QWidget* page);
  void buildSamplePage(QWidget* page);
  void buildChart();
  void placeChart(int tab);
  /// The Q-Q plot page: its chart, with Copy and Export on its pop-up menu.
  void buildQQPage();
  void arrangeTabOrder();

  /// Wires a menu action to a handler that runs guarded.
  void bind(QAction* action, void (TfrmMain::*handler)());
  /// Runs a handler; an error that escapes it is shown in an error box. While one runs, with its
  /// progress display or its error box, no other handler of the window starts: an error box
  /// takes the focus from an edit, whose "editing finished" would otherwise run its handler
  /// again from inside that box, and again from inside the next one.
  void guarded(const std::function<void()>& handler);
  void showSample();
  /// The inputs of the analysis as the controls hold them.
  statorium::TSampleInputs gatherInputs() const;
  /// Runs `step`, a step of the session under `display`, and renders what it committed: when it
  /// completes, and when it fails part way (the failure then goes on to the error box). A cancel
  /// puts the controls back as the analysis shown was computed with (showInputs).
  void runStep(TShareProgress& display, const std::function<void()>& step);
  /// Puts the controls the analysis takes its inputs from (the chart controls, the abnormal-value
  /// mode and its edits, the law choice) back as the analysis shown was computed with.
  void showInputs();
  /// Runs a transformation of the working sample under a progress display.
  void transformSample(statorium::SampleTransform kind, long double power = 1);
  /// Shows the analysis's results in the controls and on the chart.
  void renderAnalysis();
  void renderChart();
  /// Draws the Q-Q plot of the working sample against the fitted law (or, without one, the
  /// normal law of its mean and deviation) while its page is shown; a million values take a
  /// noticeable moment, which the other pages do not wait for.
  void renderQQPlot();
  statorium::AbnormalMode abnormalModeOf(QObject* sender) const;
  /// Checks the radio button of `mode` and enables the edits that belong to it.
  void showAbnormalMode(statorium::AbnormalMode mode);
  void updateUndoActions();
  /// Enables the commands that act on the sample (insert, delete, save, the transformations)
  /// once a file is loaded.
  void updateSampleCommands();
  /// The analysis shown, as an entry of the report with the describe command that repeats it;
  /// nothing before a file was opened.
  std::optional<statorium::ReportEntry> reportEntry();
  /// A guard that, when it goes out of scope (also by an error), notes a step of the working
  /// sample in m_provenance with `note` if the session committed a change meanwhile.
  [[nodiscard]] std::shared_ptr<void> noteStep(std::function<void()> note);

  /// The width of a column of the sample grid, in pixels.
  static constexpr int kSampleColumnWidth = 45;
  /// The left axis's title on the histogram and the function tab: the histogram's relative class
  /// frequencies, with the density scaled to them, and the probabilities of the functions.
  static constexpr const char* kChartLeftTitles[2] = {"Relative frequency", "F(x)"};

  TPrompter& m_prompter;
  TApplicationWindows& m_windows;

  statorium::TSampleSession m_session;
  statorium::TRecentFiles m_recent;
  statorium::TSampleProvenance m_provenance;  // how the working sample was made, for the report

  // Controls, named as the window's design names them.
  QTabWidget* pages;
  QWidget* tsAnalysis;
  QWidget* TabSheet3;
  QTabWidget* pcDataDisplay;
  QWidget* TabSheet4;
  QWidget* TabSheet1;
  QWidget* TabSheet5;
  QWidget* tsQQPlot;
  TChartView* chSampleChat;
  TChartView* chQQPlot;
  QLabel* Label2;
  QTableWidget* sgQuantityCharacteristics;
  QLabel* DistributionLawParams;
  QLabel* lCriterias1;
  QLabel* lCriterias2;
  QLabel* lSummary;  // the status bar's line: n, minimum, median, maximum of the working sample
  QGroupBox* gbChartControl;
  QCheckBox* cbSetClassCount;
  QLineEdit* classCount;
  QCheckBox* cbFn;
  QGroupBox* GroupBox2;
  QGroupBox* GroupBox1;
  QRadioButton* rbDontDrop;
  QRadioButton* rbGammaDrop;
  QRadioButton* rbIntervalDrop;
  QLineEdit* gamma1;
  QLineEdit* gamma2;
  QLineEdit* LeftValue;
  QLineEdit* RightValue;
  QLabel* lGamma1;
  QLabel* lGamma2;
  QLabel* lLeftValue;
  QLabel* lRightValue;
  QPushButton* btnGetPower;
  QPushButton* btnGetLn;
  QPushButton* btnGetStandart;
  QPushButton* btnGetExp;
  QPushButton* btnGetPositive;
  QPushButton* btnGetFirstValues;
  TRadioGroup* rgLaw;
  QGroupBox* gbGroup;
  QComboBox* cbGroup;
  std::optional<TGroupedFile> m_groups;  // the groups of the file shown, when split
  int m_group = 0;                       // the group shown
  TStringGrid* sgSample;
  TSampleGridModel* m_sampleModel;
  QMenu* PopupMenu1;
  QMenu* popupEditSample;
  QAction* Undo1;
  QAction* Redo1;
  QAction* Showpvalues1;
  QMenu* Recentfiles1;
  bool m_samplePopupAttached = false;
  bool m_handling = false;         // a guarded handler is running
  statorium::TReadAhead* m_early = nullptr;  // while openFiles opens the file it names
  TfrmManual* m_manual = nullptr;  // made when first asked for
};
