/*
 * Keeps two six-column lists, each backed by its own model: candidate files under "Properties
 * list" and chosen rows under "Object". Load reads a file through openValues (via
 * openValuesSilently, which turns a statorium::Error into a note), builds a row with propertyRow
 * and appends it to the candidates. "Add to object" copies a whole candidate row, hidden path
 * included, into the chosen list. "Ready" reads each chosen path again, composes the object into
 * statobj, and ShowModal hands that object to the caller. Every button and menu handler runs
 * through guarded, and both models keep one empty last row that appendRow writes into.
 */
#include "dialogs/statobjcreation.h"

#include <QAction>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <algorithm>

#include "core/base/errors.h"
#include "core/session/composition.h"
#include "core/session/recentfiles.h"
#include "core/session/sampleopening.h"
#include "dialogs/selectdialog.h"
#include "dialogs/seriescreation.h"
#include "widgets/copyexport.h"
#include "widgets/filedrop.h"
#include "widgets/guard.h"
#include "widgets/naming.h"
#include "widgets/prompter.h"
#include "widgets/readnotes.h"
#include "widgets/sharedwindows.h"
#include "widgets/sheetquestion.h"
#include "widgets/stringgrid.h"

namespace {

// Both lists: the hidden full path, then the four numbers and the file name.
const int kColumns = 6;

// A list always ends in one empty row, where the next property row is written; the rows
// before it are the property rows.
void clearRows(QStandardItemModel* model) {
  // Dropping to zero rows first discards every cell; setting one row then gives the single empty
  // row the list needs. With setRowCount(1) alone, a filled first row would keep its cells.
  model->setRowCount(0);
  model->setRowCount(1);
}

// Example: a model of three rows holds two property rows; a cleared list, with its one empty row,
// gives 0.
int propertyRowCount(const QStandardItemModel* model) {
  return model->rowCount() - 1;
}

void appendRow(QStandardItemModel* model, const QStringList& cells) {
  // Writes into the empty last row, then adds one row so an empty row follows again. Example: with
  // 3 rows, last is 2, the cells go into row 2 and the count becomes 4. cells.value(c) gives an
  // empty string past the end of `cells`, so a short list leaves its last cells blank.
  const int last = model->rowCount() - 1;
  for (int c = 0; c < kColumns; ++c) model->setItem(last, c, new QStandardItem(cells.value(c)));
  model->setRowCount(last + 2);
}

QStringList rowCells(const QStandardItemModel* model, int row) {
  QStringList cells;
  // All six columns are read, the hidden path among them, so a copied row still names its file.
  for (int c = 0; c < kColumns; ++c) cells << model->index(row, c).data().toString();
  return cells;
}

// The numbers' columns at their start widths, wider where a header or a cell would otherwise
// be cut off (values of ten digits and more). The lists are short: every row is measured.
void fitColumns(TStringGrid* grid) {
  const int margin = 12;  // the cell's padding and grid line on either side
  const QFontMetrics cells = grid->fontMetrics();
  const QFontMetrics header = grid->horizontalHeader()->fontMetrics();
  // Only columns 1 to 4, the numbers; column 0 is hidden and column 5 stretches as the last
  // section.
  for (int c = 1; c <= 4; ++c) {
    // Column 1 starts at 45 and the others at 64, each widened to its header text plus the margin,
    // then to its widest cell plus the margin.
    int width = std::max(
        c == 1 ? 45 : 64,
        header.horizontalAdvance(grid->model()->headerData(c, Qt::Horizontal).toString()) + margin);
    for (int r = 0; r < grid->model()->rowCount(); ++r)
      width = std::max(width, cells.horizontalAdvance(grid->cellText(r, c)) + margin);
    grid->setColumnWidth(c, width);
  }
}

// The top row of the grid's selection, -1 without one.
int selectedRow(const TStringGrid* grid) {
  // The indexes cover every cell of the selected rows; the loop keeps the smallest row, and an
  // empty selection leaves -1.
  const QModelIndexList selected = grid->selectionModel()->selectedIndexes();
  int top = -1;
  for (const QModelIndex& i : selected)
    if (top < 0 || i.row() < top) top = i.row();
  return top;
}

}  // namespace

TfrmCreateStatObj::TfrmCreateStatObj(TPrompter& prompter, TSharedWindows& windows, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      m_prompter(prompter),
      m_windows(windows) {
  setObjectName(QStringLiteral("frmCreateStatObj"));
  setWindowTitle(QStringLiteral("Statobject creation..."));
  setFont(QFont(QStringLiteral("Verdana"), 8));
  setSizeGripEnabled(true);

  QFont bold = font();
  bold.setBold(true);

  // "Properties list": the candidates.
  GroupBox2 = named(new QGroupBox(QStringLiteral("Properties list"), this), "GroupBox2");
  GroupBox2->setFont(bold);
  StaticText3 = plain(
      named(new QLabel(QStringLiteral("Press button below to extend properites list."), GroupBox2),
            "StaticText3"));
  btChoose = plain(named(new QPushButton(QStringLiteral("C&hoose"), GroupBox2), "btChoose"));
  Button1 = plain(named(new QPushButton(QStringLiteral("Create &series"), GroupBox2), "Button1"));
  propsMenu = named(new QMenu(this), "propsMenu");
  Addtoobject = named(propsMenu->addAction(QStringLiteral("&Add to object")), "Addtoobject");
  named(propsMenu->addSeparator(), "N1");
  Clearall1 = named(propsMenu->addAction(QStringLiteral("C&lear all")), "Clearall1");
  // The dialog is the model's parent, so the model lives as long as the window.
  m_props = new QStandardItemModel(this);
  props = plain(makeGrid("props", m_props, propsMenu, GroupBox2));

  auto* chooseButtons = new QHBoxLayout;
  chooseButtons->addWidget(btChoose);
  chooseButtons->addWidget(Button1);
  chooseButtons->addStretch(1);
  auto* left = new QVBoxLayout(GroupBox2);
  left->addWidget(StaticText3);
  left->addLayout(chooseButtons);
  left->addWidget(props, 1);

  // "Object": the name and the chosen properties.
  GroupBox1 = named(new QGroupBox(QStringLiteral("Object"), this), "GroupBox1");
  GroupBox1->setFont(bold);
  StaticText1 = plain(named(new QLabel(QStringLiteral("&Name"), GroupBox1), "StaticText1"));
  objname = plain(named(new QLineEdit(QStringLiteral("Statobject1"), GroupBox1), "objname"));
  StaticText1->setBuddy(objname);
  StaticText2 =
      plain(named(new QLabel(QStringLiteral("Chosen properties:"), GroupBox1), "StaticText2"));
  btSave = plain(named(new QPushButton(QStringLiteral("&Ready"), GroupBox1), "btSave"));
  selPropsMenu = named(new QMenu(this), "selPropsMenu");
  RemoveFromObject =
      named(selPropsMenu->addAction(QStringLiteral("&Remove from object")), "RemoveFromObject");
  named(selPropsMenu->addSeparator(), "N2");
  Clearall2 = named(selPropsMenu->addAction(QStringLiteral("C&lear all")), "Clearall2");
  m_selprops = new QStandardItemModel(this);
  selprops = plain(makeGrid("selprops", m_selprops, selPropsMenu, GroupBox1));
  fitColumns(props);  // in the grids' own plain font
  fitColumns(selprops);

  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(StaticText1);
  nameRow->addWidget(objname, 1);
  auto* readyRow = new QHBoxLayout;
  readyRow->addWidget(StaticText2);
  readyRow->addStretch(1);
  readyRow->addWidget(btSave);
  auto* right = new QVBoxLayout(GroupBox1);
  right->addLayout(nameRow);
  right->addLayout(readyRow);
  right->addWidget(selprops, 1);

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(GroupBox2, 1);
  layout->addWidget(GroupBox1, 1);

  // Each handler goes through guarded, so all of them run under runGuarded with the prompter and
  // this window.
  connect(btChoose, &QPushButton::clicked, this, [this] { guarded([this] { btChooseClick(); }); });
  connect(Button1, &QPushButton::clicked, this, [this] { guarded([this] { Button1Click(); }); });
  connect(btSave, &QPushButton::clicked, this, [this] { guarded([this] { btSaveClick(); }); });
  connect(Addtoobject, &QAction::triggered, this,
          [this] { guarded([this] { AddtoobjectClick(); }); });
  connect(Clearall1, &QAction::triggered, this, [this] { guarded([this] { Clearall1Click(); }); });
  connect(RemoveFromObject, &QAction::triggered, this,
          [this] { guarded([this] { RemoveFromObjectClick(); }); });
  connect(Clearall2, &QAction::triggered, this, [this] { guarded([this] { Clearall2Click(); }); });
  addGridCommands(props, m_prompter, propsMenu);
  addGridCommands(selprops, m_prompter, selPropsMenu);
  // Files dropped on the window become candidates, as if chosen with "Choose".
  acceptFileDrops(this, m_prompter, [this](const QStringList& files) {
    // Each file is loaded on its own, so every file gets its own progress display and its own read
    // notes.
    for (const QString& f : files) Load(f);
  });

  resize(773, 439);
}

TStringGrid* TfrmCreateStatObj::makeGrid(const char* name, QStandardItemModel* model, QMenu* menu,
                                         QWidget* parent) {
  auto* grid = named(new TStringGrid(parent), name);
  // The column count must be set before the header labels and before clearRows, which fills the
  // empty row across all six columns.
  model->setColumnCount(kColumns);
  // The column counts the distinct values (the values 1, 1, 2, 5 give 3), not the values: its
  // header says so.
  model->setHorizontalHeaderLabels({QString(), QStringLiteral("Distinct"), QStringLiteral("Min"),
                                    QStringLiteral("Avg"), QStringLiteral("Max"),
                                    QStringLiteral("File name")});
  model->setHeaderData(1, Qt::Horizontal, QStringLiteral("The number of distinct values"),
                       Qt::ToolTipRole);
  clearRows(model);
  grid->setModel(model);
  grid->setColumnHidden(0, true);  // the full path, shown in the hint
  grid->verticalHeader()->hide();
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The hint is set by selpropsClick instead, on a click or a change of the current row.
  grid->setHintFollowsSelection(false);
  QHeaderView* header = grid->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Interactive);
  header->setHighlightSections(false);
  header->setStretchLastSection(true);
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid, &QWidget::customContextMenuRequested, this,
          [grid, menu](const QPoint& p) { menu->popup(grid->viewport()->mapToGlobal(p)); });
  connect(grid, &QAbstractItemView::clicked, this, [this, grid] { selpropsClick(grid); });
  // Following the current row as well as clicks keeps the hint right when the keyboard moves the
  // selection.
  connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this, grid] { selpropsClick(grid); });
  return grid;
}

void TfrmCreateStatObj::guarded(const std::function<void()>& handler) {
  runGuarded(m_prompter, this, handler);
}

std::unique_ptr<statorium::TStatsObject> TfrmCreateStatObj::ShowModal() {
  // Clears any object left from an earlier showing, so a showing that is cancelled or ends with
  // nothing chosen returns none.
  statobj.reset();
  if (m_prompter.execDialog(this) != QDialog::Accepted) return nullptr;
  // Moving hands ownership to the caller and leaves statobj empty.
  return std::move(statobj);
}

statorium::TValues TfrmCreateStatObj::openValues(const QString& fileName, TfrmSelect& select,
                                                 const statorium::Progress& progress,
                                                 TShareProgress* display,
                                                 statorium::ReadNotes* notes,
                                                 const statorium::TOpenChoice* remembered,
                                                 statorium::TOpenChoice* chosen,
                                                 statorium::TReadAhead* early) {
  const std::string file = fileName.toStdString();
  // Called only when a statobject has to be asked which property to take. The selection reports
  // its choice through the pointer `first`; when the user toggles the names row, the object is
  // read again with that layout. The chosen property is then found again by address, and 0 (the
  // first) is taken when no property matches.
  const statorium::PropertyChooser ask = [&](statorium::TStatsObject& obj) {
    if (display) display->close();  // the question is not part of the work in progress
    const statorium::TValues* first = &obj.Prop(0);
    select.ShowModal(obj, &first, nullptr, [&](bool namesRow) {
      obj = statorium::readObjectAgain(file, obj.layout, namesRow);
    });
    for (int i = 0; i < obj.propCount(); ++i)
      if (&obj.Prop(i) == first) return i;
    return 0;
  };
  // The sources are tried in order: a remembered choice, then a reading that `early` already holds
  // for this file, then a fresh reading. An empty result from take falls through to the fresh
  // reading.
  if (remembered) return statorium::reopenValues(file, *remembered, ask, progress, notes, chosen);
  if (early) {
    if (auto values = early->take(file, ask, progress, notes, chosen)) return std::move(*values);
  }
  return statorium::openValues(file, ask, progress, notes, chosen);
}

namespace {

// The composition reads its files as the sample opening does, but a file that cannot be read
// counts as one without values: it is skipped, and `notes` says which and why. A cancel is no
// failure of the file: it ends the whole action.
statorium::TValues openValuesSilently(const QString& fileName, TfrmSelect& select,
                                      const statorium::Progress& progress, TShareProgress& display,
                                      statorium::ReadNotes& notes, bool withReadingNotes) {
  // The reading's notes are gathered apart, so the composition can drop them and keep only the
  // notes about skipped files.
  statorium::ReadNotes reading;
  try {
    statorium::TValues values =
        TfrmCreateStatObj::openValues(fileName, select, progress, &display, &reading);
    if (withReadingNotes) notes.insert(notes.end(), reading.begin(), reading.end());
    return values;
  } catch (const statorium::Error& e) {
    // Only statorium::Error becomes a note; the file then counts as empty values.
    notes.push_back("Skipped \"" + fileName.toStdString() + "\": " + e.what());
    return {};
  }
}

}  // namespace

void TfrmCreateStatObj::Load(const QString& fileName) {
  statorium::ReadNotes notes;
  statorium::TValues values;
  {
    // The scope ends the progress display and the sheet chooser before the notes are shown, so the
    // messages never appear under a running display.
    TShareProgress display(m_prompter, this, readingText(fileName));
    const statorium::ScopedSheetChooser sheets(sheetQuestion(m_prompter, this, &display));
    values = openValuesSilently(fileName, *m_windows.frmSelect, display.progress(), display, notes,
                                true);
  }
  showReadNotes(m_prompter, this, notes);
  const auto row = statorium::propertyRow(fileName.toStdString(), values);
  // When propertyRow gives no row, as for the empty values of a skipped file, the list is left
  // unchanged.
  if (!row) return;
  appendRow(m_props, {QString::fromStdString(row->path), QString::fromStdString(row->count),
                      QString::fromStdString(row->min), QString::fromStdString(row->avg),
                      QString::fromStdString(row->max), QString::fromStdString(row->fileName)});
  fitColumns(props);
}

void TfrmCreateStatObj::btChooseClick() {
  TFileDialogOptions o;
  o.title = QStringLiteral("Open");
  o.filter = dataFileFilter();
  o.defaultSuffix = QStringLiteral("txt");
  const QStringList files = m_prompter.getOpenFileNames(this, o);
  for (const QString& f : files) Load(f);
}

void TfrmCreateStatObj::Button1Click() {
  // The series window is shared through m_windows. Only an accepted showing loads anything, and an
  // empty name, before any series was created, loads nothing.
  if (m_prompter.execDialog(m_windows.frmSeriesCreation) != QDialog::Accepted) return;
  const QString fileName = m_windows.frmSeriesCreation->fileName();
  if (!fileName.isEmpty()) Load(fileName);
}

void TfrmCreateStatObj::AddtoobjectClick() {
  const int i = selectedRow(props);
  if (i < 0 || i >= propertyRowCount(m_props)) return;  // no row, or the empty last row
  appendRow(m_selprops, rowCells(m_props, i));
  fitColumns(selprops);
}

void TfrmCreateStatObj::RemoveFromObjectClick() {
  const int i = selectedRow(selprops);
  // The empty last row is never removed, so the list keeps its one empty row.
  if (i < 0 || i >= propertyRowCount(m_selprops)) return;
  m_selprops->removeRow(i);
  fitColumns(selprops);
}

void TfrmCreateStatObj::Clearall1Click() {
  clearRows(m_props);
  fitColumns(props);
}

void TfrmCreateStatObj::Clearall2Click() {
  clearRows(m_selprops);
  fitColumns(selprops);
}

void TfrmCreateStatObj::selpropsClick(TStringGrid* grid) {
  const int row = grid->currentIndex().row();
  // Column 0 is hidden, so this hint is the only place the full path shows.
  grid->setToolTip(QStringLiteral("File name: ") + grid->cellText(row, 0));
}

void TfrmCreateStatObj::btSaveClick() {
  // With no chosen rows nothing is composed, but the window still closes with OK; statobj stays
  // empty and ShowModal returns none.
  const int rows = propertyRowCount(m_selprops);
  if (rows > 0) {
    std::vector<statorium::PropertySource> sources;
    // Only the path column is passed on; the numbers shown in the list are not reused.
    for (int r = 0; r < rows; ++r) sources.push_back({selprops->cellText(r, 0).toStdString()});
    // Every file is read again, each as its share of the display; a cancel leaves the window
    // open with nothing composed.
    TShareProgress display(m_prompter, this, QStringLiteral("Composing the statobject..."));
    const statorium::ScopedSheetChooser sheets(sheetQuestion(m_prompter, this, &display));
    statorium::ReadNotes notes;
    int done = 0;
    auto composed = std::make_unique<statorium::TStatsObject>(statorium::composeObject(
        objname->text().toStdString(), sources, [&](const statorium::PropertySource& s) {
          // Each file gets an equal slice of the display, taken from the current value of `done`.
          // Example: with rows = 4, the call made when done is 2 reports from 0.5 to 0.75.
          const statorium::Progress part =
              statorium::progressPart(display.progress(), static_cast<double>(done) / rows,
                                      static_cast<double>(done + 1) / rows);
          ++done;
          return openValuesSilently(QString::fromStdString(s.fileName), *m_windows.frmSelect, part,
                                    display, notes, false);
        }));
    // The display is closed before the notes are shown, as in Load.
    display.close();
    showReadNotes(m_prompter, this, notes);
    statobj = std::move(composed);
    // Files that have since become empty or unreadable leave nothing to hand over.
    if (statobj->propCount() == 0) statobj.reset();
  }
  // Both paths close the window with OK; the result carries no sign of whether anything was
  // composed, only statobj does.
  accept();
}
