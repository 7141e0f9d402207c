// The main window's layout: its pages, controls, menus and chart, and the wiring of the controls
// to their handlers.

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

#include "app/mainwindow.h"
#include "app/samplegridmodel.h"
#include "charts/chartview.h"
#include "charts/statcharts.h"
#include "widgets/copyexport.h"
#include "widgets/naming.h"
#include "widgets/pvaluesetting.h"
#include "widgets/radiogroup.h"
#include "widgets/reportentry.h"
#include "widgets/stringgrid.h"

namespace {

// A named group box whose caption is bold. The font is copied from the box, made bold and set
// back, so only the weight changes; controls placed in the box inherit the bold font unless their
// own font is set.
QGroupBox* boldGroup(const QString& caption, const char* name, QWidget* parent) {
  auto* box = named(new QGroupBox(caption, parent), name);
  QFont f = box->font();
  f.setBold(true);
  box->setFont(f);
  return box;
}

// A named label with bold text, made the same way as boldGroup.
QLabel* boldLabel(const QString& text, const char* name, QWidget* parent) {
  auto* label = named(new QLabel(text, parent), name);
  QFont f = label->font();
  f.setBold(true);
  label->setFont(f);
  return label;
}

}  // namespace

// Builds the window's pages, menus and status bar in an order that matters: both pages come first,
// because the menus attach their commands to the chart and the grids made on them.
void TfrmMain::buildWindow() {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QStringLiteral("Statorium"));
  // Verdana at 8 points for the window; its child widgets inherit this font unless their own is
  // changed.
  setFont(QFont(QStringLiteral("Verdana"), 8));
  // Opens at 850 by 530 pixels and cannot be shrunk below 800 by 510, the size the right column of
  // controls needs.
  resize(850, 530);
  setMinimumSize(800, 510);

  pages = named(new QTabWidget(this), "pages");
  setCentralWidget(pages);
  tsAnalysis = named(new QWidget(pages), "tsAnalysis");
  TabSheet3 = named(new QWidget(pages), "TabSheet3");
  pages->addTab(tsAnalysis, QStringLiteral("Analysis"));
  pages->addTab(TabSheet3, QStringLiteral("Sample"));
  buildAnalysisPage(tsAnalysis);
  buildSamplePage(TabSheet3);
  // Needs chSampleChat, sgSample and sgQuantityCharacteristics, made by the two pages above, since
  // the pop-up menus and the Edit menu are attached to them.
  buildMenus();
  // The status bar sums the working sample up in one line wherever the user is in the window.
  lSummary = named(new QLabel(this), "lSummary");
  // Stretch 1 lets the summary take the bar's spare width.
  statusBar()->addWidget(lSummary, 1);
  // Runs after every control of the right column exists, since it chains them by pointer.
  arrangeTabOrder();
  // Last, so that it acts on the commands the pages and menus just made; before a load it leaves
  // them disabled.
  updateSampleCommands();
}

void TfrmMain::arrangeTabOrder() {
  // The controls of the right column in reading order; each edit follows its radio button.
  QWidget* const chain[] = {cbSetClassCount, classCount, cbFn,           rbDontDrop,
                            rbGammaDrop,     gamma1,     gamma2,         rbIntervalDrop,
                            LeftValue,       RightValue, btnGetPower,    btnGetLn,
                            btnGetStandart,  btnGetExp,  btnGetPositive, btnGetFirstValues};
  // Each setTabOrder(a, b) puts b right after a, so linking neighbours pairwise fixes the whole
  // chain: 16 controls give 15 calls, which is why i starts at 1.
  for (size_t i = 1; i < std::size(chain); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// The bar comes first, since it returns the similarity menu. The pop-up menus follow, because the
// Edit menu reuses Undo1, Redo1 and actions of popupEditSample, which must exist before it looks
// for them.
void TfrmMain::buildMenus() {
  QMenu* similarity = buildMenuBar();
  buildPopupMenus();
  buildEditMenu(similarity);
}

QMenu* TfrmMain::buildMenuBar() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  // Makes a named action in `menu` and routes it through bind, so its handler runs guarded. The
  // action is returned so that the caller can add a shortcut or make it checkable.
  auto addItem = [this](QMenu* menu, const QString& caption, const char* name,
                        void (TfrmMain::*handler)()) {
    QAction* a = named(menu->addAction(caption), name);
    bind(a, handler);
    return a;
  };
  auto addSeparator = [](QMenu* menu, const char* name) { named(menu->addSeparator(), name); };

  // The captions carry their access keys; the usual desktop shortcuts sit beside them.
  QMenu* statobject = named(bar->addMenu(QStringLiteral("&Statobject")), "Statobject1");
  // QKeySequence::Open is the platform's standard Open key.
  addItem(statobject, QStringLiteral("&Open"), "Open1", &TfrmMain::LoadClick)
      ->setShortcut(QKeySequence::Open);
  // The files opened last, each with the property chosen then (updateRecentMenu fills it).
  Recentfiles1 = named(statobject->addMenu(QStringLiteral("&Recent files")), "Recentfiles1");
  addItem(statobject, QStringLiteral("Create &series"), "Createseries1",
          &TfrmMain::Createseries1Click);
  addItem(statobject, QStringLiteral("Co&mpose object"), "Createobject1",
          &TfrmMain::Createobject1Click);
  // Ctrl+Shift+S, the usual key for "Save as".
  addItem(statobject, QStringLiteral("Save &as"), "Save1", &TfrmMain::Save1Click)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  addSeparator(statobject, "N1");
  addItem(statobject, QStringLiteral("T&wo-dimensional analysis"), "wodimensional1",
          &TfrmMain::wodimensional1Click);
  addItem(statobject, QStringLiteral("M&ulti-dimensional analysis"), "Multidimensionalanalysis1",
          &TfrmMain::Multidimensionalanalysis1Click);
  addSeparator(statobject, "N2");
  addItem(statobject, QStringLiteral("S&ettings"), "Settings1", &TfrmMain::Settings1Click);
  // Each verdict's exact p-value on a line after it, in every window; remembered between runs.
  Showpvalues1 = addItem(statobject, QStringLiteral("Show &p-values"), "Showpvalues1",
                         &TfrmMain::Showpvalues1Click);
  Showpvalues1->setCheckable(true);
  // Starts from the remembered setting, so the check matches what the windows show.
  Showpvalues1->setChecked(pValuesShown());
  addSeparator(statobject, "N3");
  // Ctrl+Q closes the window through the same handler as the menu item.
  addItem(statobject, QStringLiteral("&Close"), "close1", &TfrmMain::tbCloseClick)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

  // Kept and returned, since buildEditMenu places "Edit" just before this menu.
  QMenu* similarity = named(bar->addMenu(QStringLiteral("S&imilarity check")), "Similaritycheck1");
  addItem(similarity, QStringLiteral("&Two series (1D)"), "Similarity1",
          &TfrmMain::ToolButton1Click);
  addItem(similarity, QStringLiteral("&Many series (1D)"), "Many1", &TfrmMain::Many1Click);

  QMenu* experiments = named(bar->addMenu(QStringLiteral("&Experiments")), "Experiment1");
  addItem(experiments, QStringLiteral("&Avg. parameter check"), "Avgparameterscheck1",
          &TfrmMain::Avgparameterscheck1Click);

  // The session's output document; Ctrl+R sends the analysis shown to it.
  QMenu* view = named(bar->addMenu(QStringLiteral("&View")), "View1");
  addItem(view, QStringLiteral("&Report"), "Report1", &TfrmMain::Report1Click);
  // The callback is asked at the moment the action is triggered, so the entry sent is the analysis
  // shown then, or nothing before a file was opened.
  view->addAction(addReportAction(this, [this] { return reportEntry(); }));

  // The manual, where a newcomer looks for help; F1 opens it from the whole window.
  QMenu* help = named(bar->addMenu(QStringLiteral("&Help")), "Help1");
  // HelpContents is the platform's standard help key.
  addItem(help, QStringLiteral("Statorium &manual"), "Manual1", &TfrmMain::Manual1Click)
      ->setShortcut(QKeySequence::HelpContents);

  // "About" is a top-level item without a menu of its own, the last of the bar.
  QAction* about = named(bar->addAction(QStringLiteral("&About")), "About1");
  // Wired like the menu items, so "About" runs guarded too.
  bind(about, &TfrmMain::About1Click);
  return similarity;
}

// Builds the chart's pop-up menu and the sample grid's menu. The undo and redo actions are created
// here, and the Edit menu later shares these very objects.
void TfrmMain::buildPopupMenus() {
  PopupMenu1 = named(new QMenu(this), "PopupMenu1");
  bind(named(PopupMenu1->addAction(QStringLiteral("Show &variants table")), "ShowVariantsTable"),
       &TfrmMain::ShowVariantsTableClick);
  bind(named(PopupMenu1->addAction(QStringLiteral("Show &classes table")), "ShowClassesTable"),
       &TfrmMain::ShowClassesTableClick);
  // The chart's own commands follow the two table items in the same menu.
  addChartCommands(chSampleChat, m_prompter, PopupMenu1);
  chSampleChat->setContextMenuPolicy(Qt::CustomContextMenu);
  // The request's point is in the chart's coordinates; mapping it to global ones opens the menu
  // under the cursor.
  connect(chSampleChat, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu1->popup(chSampleChat->mapToGlobal(p)); });

  popupEditSample = named(new QMenu(this), "popupEditSample");
  bind(named(popupEditSample->addAction(QStringLiteral("&Insert value")), "Insertvalue1"),
       &TfrmMain::Insertvalue1Click);
  bind(named(popupEditSample->addAction(QStringLiteral("&Delete value")), "Deletevalue1"),
       &TfrmMain::Deletevalue1Click);
  popupEditSample->addSeparator();
  // Created here, not in Edit, so that both menus can hold the one action.
  Undo1 = named(popupEditSample->addAction(QStringLiteral("&Undo")), "Undo1");
  Undo1->setShortcut(QKeySequence::Undo);
  bind(Undo1, &TfrmMain::UndoClick);
  Redo1 = named(popupEditSample->addAction(QStringLiteral("&Redo")), "Redo1");
  // Ctrl+Shift+Z goes first, so it is the primary key the menus show. The platform's Redo bindings
  // follow, skipping any already in the list. For example, bindings Ctrl+Y and Ctrl+Shift+Z give
  // the list Ctrl+Shift+Z, Ctrl+Y.
  QList<QKeySequence> redoKeys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
  for (const QKeySequence& k : QKeySequence::keyBindings(QKeySequence::Redo))
    if (!redoKeys.contains(k)) redoKeys << k;
  Redo1->setShortcuts(redoKeys);
  bind(Redo1, &TfrmMain::RedoClick);
  // The window holds them too, so that their keys work wherever the focus is in it.
  addActions({Undo1, Redo1});
  // Sets the two actions from the history at once, before any file is loaded.
  updateUndoActions();
  // The grid commands join the sample's menu; buildEditMenu later picks the action named Copy1 out
  // of it.
  addGridCommands(sgSample, m_prompter, popupEditSample);
  // The characteristics grid gets the grid commands without a menu of the window.
  addGridCommands(sgQuantityCharacteristics, m_prompter);
}

// Fills "Edit" with actions that already exist in popupEditSample, so it must run after
// buildPopupMenus.
void TfrmMain::buildEditMenu(QMenu* similarity) {
  QMenuBar* bar = menuBar();
  // "Edit": the sample's commands where a newcomer looks for them, the very actions of the
  // sample's pop-up menu and shortcuts.
  QMenu* edit = named(new QMenu(QStringLiteral("Edi&t"), this), "Edit1");
  // Inserting before the similarity menu puts "Edit" between "Statobject" and "Similarity check".
  bar->insertMenu(similarity->menuAction(), edit);
  // These are the same QAction objects as in the pop-up menu, so enabling or disabling them shows
  // in both menus at once.
  edit->addActions({Undo1, Redo1});
  edit->addSeparator();
  // Copy comes first, then insert and delete. A name not found among the pop-up's actions adds
  // nothing.
  for (QAction* a : popupEditSample->actions())
    if (a->objectName() == QLatin1String("Copy1")) edit->addAction(a);
  // The outer loop over the names fixes the order in Edit, whatever the order in the pop-up.
  for (const char* name : {"Insertvalue1", "Deletevalue1"})
    for (QAction* a : popupEditSample->actions())
      if (a->objectName() == QLatin1String(name)) edit->addAction(a);
  // The pop-up menu is attached to the sample grid by the first successful load.
  sgSample->setContextMenuPolicy(Qt::CustomContextMenu);
  // Before the first load the request is ignored, so a right-click on the grid shows nothing.
  connect(sgSample, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    // The grid is a scroll area, whose request gives the point in its viewport's coordinates, so
    // the viewport maps it to global ones.
    if (m_samplePopupAttached) popupEditSample->popup(sgSample->viewport()->mapToGlobal(p));
  });
}

// Every group box is built before the right column's layout takes them; gbGroup heads the column
// and stays hidden until a file is split.
void TfrmMain::buildAnalysisPage(QWidget* page) {
  buildDataDisplay(page);
  // The column of controls on the right.
  buildChartControl(page);
  buildTransformations(page);
  buildLawChoice(page);
  buildGroupChoice(page);
  auto* right = new QVBoxLayout;
  right->setSpacing(4);
  right->addWidget(gbGroup);
  right->addWidget(gbChartControl);
  right->addWidget(GroupBox2);
  right->addWidget(rgLaw);
  // The stretch keeps the boxes packed at the top when the window is taller than they need.
  right->addStretch(1);
  auto* layout = new QHBoxLayout(page);
  // Stretch 1 gives all spare width to the display tabs.
  layout->addWidget(pcDataDisplay, 1);
  layout->addLayout(right);
}

void TfrmMain::buildDataDisplay(QWidget* page) {
  pcDataDisplay = named(new QTabWidget(page), "pcDataDisplay");
  // The tabs sit below their pages.
  pcDataDisplay->setTabPosition(QTabWidget::South);
  TabSheet4 = named(new QWidget(pcDataDisplay), "TabSheet4");
  TabSheet1 = named(new QWidget(pcDataDisplay), "TabSheet1");
  TabSheet5 = named(new QWidget(pcDataDisplay), "TabSheet5");
  tsQQPlot = named(new QWidget(pcDataDisplay), "tsQQPlot");
  pcDataDisplay->addTab(TabSheet4, QStringLiteral("Frequency histogram"));
  pcDataDisplay->addTab(TabSheet1, QStringLiteral("Empirical and law function"));
  // The Q-Q plot is added third and the characteristics fourth, so their tab indices are 2 and 3;
  // placeChart moves the chart only for indices 0 and 1.
  pcDataDisplay->addTab(tsQQPlot, QStringLiteral("Q-Q plot"));
  pcDataDisplay->addTab(TabSheet5, QStringLiteral("Characteristics"));
  // The layouts are not kept in members; placeChart reaches them later through layout().
  new QVBoxLayout(TabSheet4);
  new QVBoxLayout(TabSheet1);
  for (QWidget* tab : {TabSheet4, TabSheet1}) tab->layout()->setContentsMargins(0, 0, 0, 0);

  // One chart serves the histogram and the function tabs; it moves to the tab shown.
  chSampleChat = named(new TChartView(TabSheet4), "chSampleChat");
  // The shared chart starts on the histogram tab, index 0.
  TabSheet4->layout()->addWidget(chSampleChat);
  // Both need their chart views to exist already.
  buildChart();
  buildQQPage();
  // A change of tab runs guarded, like the menu handlers.
  connect(pcDataDisplay, &QTabWidget::currentChanged, this,
          [this] { guarded([this] { pcDataDisplayChange(); }); });

  auto* characteristics = new QVBoxLayout(TabSheet5);
  Label2 = boldLabel(QStringLiteral("Quantity characteristics"), "Label2", TabSheet5);
  // 7 rows by 4 columns; the row captions start blank (below).
  sgQuantityCharacteristics = named(new QTableWidget(7, 4, TabSheet5), "sgQuantityCharacteristics");
  sgQuantityCharacteristics->setHorizontalHeaderLabels(
      {QStringLiteral("Left edge (0.05)"), QStringLiteral("Value"),
       QStringLiteral("Right edge (0.05)"), QStringLiteral("Quadratic Average of values")});
  // Read-only: the grid only shows results.
  sgQuantityCharacteristics->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgQuantityCharacteristics->verticalHeader()->setDefaultSectionSize(24);
  sgQuantityCharacteristics->verticalHeader()->setMinimumWidth(140);
  // "-" stands as the hint until a cell is selected.
  sgQuantityCharacteristics->setToolTip(QStringLiteral("-"));
  // The captions are written with the values; until then the caption column stays blank.
  for (int r = 0; r < 7; ++r)
    sgQuantityCharacteristics->setVerticalHeaderItem(r, new QTableWidgetItem(QString()));
  // Selecting a cell puts its text into the hint, so a cut text can be read in full.
  connect(sgQuantityCharacteristics, &QTableWidget::currentCellChanged, this,
          [this](int row, int column) {
            // An empty cell has no item; the hint then keeps the last text.
            const QTableWidgetItem* item = sgQuantityCharacteristics->item(row, column);
            if (item) sgQuantityCharacteristics->setToolTip(item->text());
          });
  // Pixel widths, in the order of the header labels above.
  const int widths[] = {105, 75, 105, 160};
  for (int c = 0; c < 4; ++c) sgQuantityCharacteristics->setColumnWidth(c, widths[c]);
  DistributionLawParams = boldLabel(QStringLiteral("Distribution law parameters: "),
                                    "DistributionLawParams", TabSheet5);
  lCriterias1 = boldLabel(QStringLiteral("Criterias: "), "lCriterias1", TabSheet5);
  lCriterias2 = boldLabel(QStringLiteral("Criterias: "), "lCriterias2", TabSheet5);
  for (QLabel* l : {lCriterias1, lCriterias2})
    l->setToolTip(QStringLiteral("Minimizing Type I error probability"));
  for (QLabel* l : {DistributionLawParams, lCriterias1, lCriterias2}) l->setWordWrap(true);
  characteristics->addWidget(Label2);
  // Stretch 1 lets the grid take the tab's spare height; the labels below keep their height.
  characteristics->addWidget(sgQuantityCharacteristics, 1);
  characteristics->addWidget(DistributionLawParams);
  characteristics->addWidget(lCriterias1);
  characteristics->addWidget(lCriterias2);
}

// The class count and the empirical-function mode, inputs of the analysis, boxed at the top of the
// right column.
void TfrmMain::buildChartControl(QWidget* page) {
  gbChartControl = boldGroup(QStringLiteral("Chart control"), "gbChartControl", page);
  cbSetClassCount = plain(
      named(new QCheckBox(QStringLiteral("Set &class count"), gbChartControl), "cbSetClassCount"));
  // Starts as "0" and disabled, with the check box unchecked.
  classCount = plain(named(new QLineEdit(QStringLiteral("0"), gbChartControl), "classCount"));
  classCount->setEnabled(false);
  classCount->setMaximumWidth(60);
  cbFn = plain(named(
      new QCheckBox(QStringLiteral("Empirical &function by classes"), gbChartControl), "cbFn"));
  cbFn->setToolTip(QStringLiteral("Draws empirical function by classified data"));
  auto* chartControl = new QGridLayout(gbChartControl);
  chartControl->setContentsMargins(6, 4, 6, 4);
  chartControl->setVerticalSpacing(2);
  chartControl->addWidget(cbSetClassCount, 0, 0);
  chartControl->addWidget(classCount, 0, 1);
  chartControl->addWidget(cbFn, 1, 0, 1, 2);
  // The check box and the count's edit run the same handler, so a new count applies on Enter or on
  // leaving the edit.
  connect(cbSetClassCount, &QCheckBox::clicked, this,
          [this] { guarded([this] { cbSetClassCountClick(); }); });
  connect(classCount, &QLineEdit::editingFinished, this,
          [this] { guarded([this] { cbSetClassCountClick(); }); });
  // The function-mode check box runs its own handler, guarded.
  connect(cbFn, &QCheckBox::clicked, this, [this] { guarded([this] { onShowFnModeChange(); }); });
}

void TfrmMain::buildTransformations(QWidget* page) {
  GroupBox2 = boldGroup(QStringLiteral("Data transformations"), "GroupBox2", page);
  // The abnormals box is nested inside the transformations box and fills its first row.
  GroupBox1 = boldGroup(QStringLiteral("Abnormals"), "GroupBox1", GroupBox2);
  rbDontDrop = plain(
      named(new QRadioButton(QStringLiteral("Do not drop abnormals."), GroupBox1), "rbDontDrop"));
  rbGammaDrop = plain(
      named(new QRadioButton(QStringLiteral("Drop by probabilities:"), GroupBox1), "rbGammaDrop"));
  rbIntervalDrop = plain(named(new QRadioButton(QStringLiteral("Drop out of interval:"), GroupBox1),
                               "rbIntervalDrop"));
  // "Do not drop" is the mode at start, so its edits are disabled below.
  rbDontDrop->setChecked(true);
  lGamma1 = plain(named(new QLabel(QStringLiteral("Left"), GroupBox1), "lGamma1"));
  gamma1 = plain(named(new QLineEdit(GroupBox1), "gamma1"));
  lGamma2 = plain(named(new QLabel(QStringLiteral("Right"), GroupBox1), "lGamma2"));
  gamma2 = plain(named(new QLineEdit(GroupBox1), "gamma2"));
  lLeftValue = plain(named(new QLabel(QStringLiteral("Left"), GroupBox1), "lLeftValue"));
  LeftValue = plain(named(new QLineEdit(GroupBox1), "LeftValue"));
  lRightValue = plain(named(new QLabel(QStringLiteral("Right"), GroupBox1), "lRightValue"));
  RightValue = plain(named(new QLineEdit(GroupBox1), "RightValue"));
  // Disabled to match rbDontDrop; showAbnormalMode enables the ones of the mode chosen.
  for (QWidget* w : std::initializer_list<QWidget*>{gamma1, gamma2, LeftValue, RightValue, lGamma1,
                                                    lGamma2, lLeftValue, lRightValue})
    w->setEnabled(false);
  for (QLineEdit* e : {gamma1, gamma2, LeftValue, RightValue}) e->setMaximumWidth(50);
  // The column of controls must fit the window's height without squeezing the edits, and
  // leave the characteristics grid its full width: compact margins and spacing.
  auto* abnormals = new QGridLayout(GroupBox1);
  abnormals->setContentsMargins(6, 4, 6, 4);
  abnormals->setVerticalSpacing(2);
  // Only the edit columns 1 and 3 stretch, so the labels in columns 0 and 2 keep their width.
  abnormals->setColumnStretch(1, 1);
  abnormals->setColumnStretch(3, 1);
  // Each radio button spans all four columns, and its pair of edits sits on the row below it.
  abnormals->addWidget(rbDontDrop, 0, 0, 1, 4);
  abnormals->addWidget(rbGammaDrop, 1, 0, 1, 4);
  abnormals->addWidget(lGamma1, 2, 0);
  abnormals->addWidget(gamma1, 2, 1);
  abnormals->addWidget(lGamma2, 2, 2);
  abnormals->addWidget(gamma2, 2, 3);
  abnormals->addWidget(rbIntervalDrop, 3, 0, 1, 4);
  abnormals->addWidget(lLeftValue, 4, 0);
  abnormals->addWidget(LeftValue, 4, 1);
  abnormals->addWidget(lRightValue, 4, 2);
  abnormals->addWidget(RightValue, 4, 3);
  // The interval starts as 0 to 1000.
  LeftValue->setText(QStringLiteral("0"));
  RightValue->setText(QStringLiteral("1000"));
  // Each button passes itself as the sender, from which OnSampleModifiedWithAbnormals tells the
  // mode.
  for (QRadioButton* rb : {rbDontDrop, rbGammaDrop, rbIntervalDrop})
    connect(rb, &QRadioButton::clicked, this,
            [this, rb] { guarded([this, rb] { OnSampleModifiedWithAbnormals(rb); }); });
  // Leaving an edit, or Enter in it, applies its mode again with the new text.
  for (QLineEdit* e : {gamma1, gamma2})
    connect(e, &QLineEdit::editingFinished, this,
            [this] { guarded([this] { OnSampleModifiedWithAbnormals(rbGammaDrop); }); });
  for (QLineEdit* e : {LeftValue, RightValue})
    connect(e, &QLineEdit::editingFinished, this,
            [this] { guarded([this] { OnSampleModifiedWithAbnormals(rbIntervalDrop); }); });
  // The buttons go into GroupBox2 below the abnormals box, so that box must exist first.
  buildTransformButtons();
}

void TfrmMain::buildTransformButtons() {
  // Makes a named push button in GroupBox2 with a hint.
  auto button = [&](const char* name, const QString& caption, const QString& hint) {
    auto* b = plain(named(new QPushButton(caption, GroupBox2), name));
    b->setToolTip(hint);
    return b;
  };
  // Access keys: none of them may repeat a letter of the menu bar (S, I, E, A).
  btnGetPower = button("btnGetPower", QStringLiteral("&Power"),
                       QStringLiteral("Gives values equal to power(x, myu)"));
  btnGetLn =
      button("btnGetLn", QStringLiteral("&Ln"), QStringLiteral("Gives values equal to Ln(x)"));
  btnGetStandart = button("btnGetStandart", QStringLiteral("Stan&dard"),
                          QStringLiteral("Gives standardizated values"));
  btnGetExp =
      button("btnGetExp", QStringLiteral("E&xp"), QStringLiteral("Gives values equal to exp(x)"));
  btnGetPositive = button("btnGetPositive", QStringLiteral("&Move"),
                          QStringLiteral("Moves all values to positive ones"));
  btnGetFirstValues = button("btnGetFirstValues", QStringLiteral("I&nitial"),
                             QStringLiteral("Gives appropriate values"));
  // "Initial" is set apart in bold.
  QFont initialFont = btnGetFirstValues->font();
  initialFont.setBold(true);
  btnGetFirstValues->setFont(initialFont);
  // Blue while it can be clicked; greyed as any button before a file is loaded.
  btnGetFirstValues->setStyleSheet(QStringLiteral("QPushButton:enabled { color: blue; }"));
  // Two columns: the abnormals box spans the first row, and the six buttons take three rows below
  // it.
  auto* transformations = new QGridLayout(GroupBox2);
  transformations->setContentsMargins(6, 4, 6, 6);
  transformations->setVerticalSpacing(4);
  transformations->addWidget(GroupBox1, 0, 0, 1, 2);
  transformations->addWidget(btnGetPower, 1, 0);
  transformations->addWidget(btnGetLn, 1, 1);
  transformations->addWidget(btnGetStandart, 2, 0);
  transformations->addWidget(btnGetExp, 2, 1);
  transformations->addWidget(btnGetPositive, 3, 0);
  transformations->addWidget(btnGetFirstValues, 3, 1);
  // Pairs each button with its handler, so one loop below wires all six.
  const std::pair<QPushButton*, void (TfrmMain::*)()> handlers[] = {
      {btnGetPower, &TfrmMain::btnGetPowerClick},
      {btnGetLn, &TfrmMain::btnGetLnClick},
      {btnGetStandart, &TfrmMain::btnGetStandartClick},
      {btnGetExp, &TfrmMain::btnGetExpClick},
      {btnGetPositive, &TfrmMain::btnGetPositiveClick},
      {btnGetFirstValues, &TfrmMain::btnGetFirstValuesClick}};
  for (const auto& entry : handlers) {
    // The member pointer is copied out, so the lambda captures it by value; the array is local and
    // is gone once this function returns.
    void (TfrmMain::*handler)() = entry.second;
    // A click runs the button's handler guarded.
    connect(entry.first, &QPushButton::clicked, this,
            [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
  }
}

void TfrmMain::buildLawChoice(QWidget* page) {
  rgLaw = named(new TRadioGroup(QStringLiteral("Distribution law"), page), "rgLaw");
  QFont lawFont = rgLaw->font();
  lawFont.setBold(true);
  rgLaw->setFont(lawFont);
  // Five items, indexed 0 to 4 in this order.
  rgLaw->setItems({QStringLiteral("Normal"), QStringLiteral("Exponential"),
                   QStringLiteral("Uniform"), QStringLiteral("Weibull"),
                   QStringLiteral("NOT DEFINED")});
  // Index 4, "NOT DEFINED", is chosen at start.
  rgLaw->setItemIndex(4);
  // A click on any item runs rgLawClick guarded.
  connect(rgLaw, &TRadioGroup::itemClicked, this, [this] { guarded([this] { rgLawClick(); }); });
}

void TfrmMain::buildSamplePage(QWidget* page) {
  sgSample = named(new TStringGrid(page), "sgSample");
  // Both headers are hidden, so the grid shows only the values.
  sgSample->horizontalHeader()->hide();
  sgSample->verticalHeader()->hide();
  // Every column is kSampleColumnWidth (45) pixels wide unless resized.
  sgSample->horizontalHeader()->setDefaultSectionSize(kSampleColumnWidth);
  sgSample->setToolTip(QStringLiteral("-"));
  // The window is the model's parent, so the model lives as long as the window.
  m_sampleModel = new TSampleGridModel(this);
  sgSample->setModel(m_sampleModel);
  // Deleting acts on the cell right-clicked, whatever was selected before.
  sgSample->setRightClickKeepsRange(false);
  // No margins: the grid fills the Sample page.
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(sgSample);
}

// Sets up the chart shared by the histogram and function tabs: its title, axes and six series.
void TfrmMain::buildChart() {
  using statorium::rgb;
  using statorium::TSeriesKind;
  statorium::TChart& chart = chSampleChat->chart();
  chart.setTitle("Frequency histogram");
  chart.setBottomAxisPattern("#,##0.####");
  // The left axis runs from 0 to 1.01, covering relative frequencies and probabilities, which are
  // at most 1.
  chart.setLeftAxisMinMax(0, 1.01);
  // The order matters: a tab shows the series whose index is the tab's.
  chart.addSeries("Series1", TSeriesKind::AreaStairs, rgb(255, 128, 128), true);
  chart.addSeries("Series2", TSeriesKind::Arrow, rgb(0, 128, 0), false);
  chart.addSeries("Series4", TSeriesKind::Line, rgb(255, 128, 64), false);
  chart.addSeries("Series3", TSeriesKind::FastLine, rgb(128, 0, 0), false);
  chart.addSeries("Series5", TSeriesKind::Line, rgb(255, 128, 0), false);
  chart.addSeries("Series6", TSeriesKind::Line, rgb(0, 0, 255), true);
  // The legend's words; the law's curves are named after the law when they are drawn.
  chart.setAxisTitle(statorium::TAxisKind::Bottom, "Value");
  // Starts with the histogram's title, index 0; index 1, "F(x)", belongs to the function tab.
  chart.setAxisTitle(statorium::TAxisKind::Left, kChartLeftTitles[0]);
  chart.seriesByName("Series1")->setLegendName("Histogram");
  chart.seriesByName("Series2")->setLegendName("Empirical function Fn(x)");
  // Both edges of the band share one legend name.
  for (const char* edge : {"Series4", "Series5"})
    chart.seriesByName(edge)->setLegendName("95% confidence band of F(x)");
}

// The Q-Q plot has its own chart view, so it never moves like the shared chart.
void TfrmMain::buildQQPage() {
  auto* layout = new QVBoxLayout(tsQQPlot);
  layout->setContentsMargins(0, 0, 0, 0);
  chQQPlot = named(new TChartView(tsQQPlot), "chQQPlot");
  statorium::buildQQChart(chQQPlot->chart());
  // Without a menu argument, unlike the shared chart's call.
  addChartCommands(chQQPlot, m_prompter);
  layout->addWidget(chQQPlot);
}

// Moves the shared chart into the tab `tab`.
void TfrmMain::placeChart(int tab) {
  // The chart covers the histogram and the function tabs alike.
  QWidget* host = tab == 1 ? TabSheet1 : tab == 0 ? TabSheet4 : nullptr;
  // Returns for tabs 2 and 3, leaving the chart where it is, and when it is already in the host,
  // so nothing is re-added.
  if (!host || chSampleChat->parentWidget() == host) return;
  // Adding it to the host tab's layout moves the chart into that tab.
  host->layout()->addWidget(chSampleChat);
}
