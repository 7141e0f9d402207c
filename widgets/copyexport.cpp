/*
 * Turns a grid's or memo's contents into text and a chart into a picture, for the clipboard and
 * for files. gridTable and memoLines read what the widget shows: the selection for copying, and
 * everything for exporting. The table export library formats that text, as Text for the clipboard
 * and by file extension for a saved file. The add*Commands functions wire Ctrl+C through a key
 * filter and add menu items. Those items call the copy and export functions, with each export run
 * inside runGuarded. The prompter is captured by reference there, so it must outlive the widgets
 * it was given for.
 */
#include "widgets/copyexport.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QTextEdit>
#include <algorithm>
#include <functional>

#include "charts/chartview.h"
#include "core/base/errors.h"
#include "widgets/guard.h"
#include "widgets/prompter.h"

namespace {

// Ctrl+C on a grid or memo copies through `copy`: a memo's own Copy would copy nothing without
// a selection, and a grid's own Copy only the current cell.
class TCopyKeyFilter : public QObject {
 public:
  // The filter receives the copy action at construction. Its parent is the watched widget, so the
  // filter is deleted together with that widget.
  TCopyKeyFilter(QObject* parent, std::function<void()> copy)
      : QObject(parent), m_copy(std::move(copy)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool override = event->type() == QEvent::ShortcutOverride;
    if ((override || event->type() == QEvent::KeyPress) &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
      // Claiming the key in the override keeps any window shortcut from taking it.
      event->accept();
      // The override event only claims the key; copying happens on the KeyPress that follows, so
      // one press copies once.
      if (!override) m_copy();
      // Returning true also keeps the widget's own Copy handling from running.
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> m_copy;
};

std::string cellText(const QAbstractItemModel* model, int row, int column) {
  // The display role is read, so cells are copied as the model presents them.
  return model->data(model->index(row, column)).toString().toStdString();
}

std::string headerText(const QAbstractItemModel* model, int section, Qt::Orientation o) {
  return model->headerData(section, o).toString().toStdString();
}

QString windowCaption(const QWidget* w) {
  return w->window()->windowTitle();
}

QString askExportFile(TPrompter& prompter, QWidget* parent, const QString& name) {
  TFileDialogOptions o;
  o.title = QStringLiteral("Export");
  o.filter = QStringLiteral("Text file (*.txt);;CSV file (*.csv);;HTML file (*.html)");
  o.defaultSuffix = QStringLiteral("txt");
  o.fileName = name;
  return prompter.getSaveFileName(parent, o);
}

void putOnClipboard(std::string text) {
  // A single cell pasted into an edit must not bring a line break along.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

// "800x600" (also with "X", "*" or blanks): at least 1 and at most 10000 pixels each way.
bool parsePictureSize(const QString& text, int& width, int& height) {
  // For example, " 1024 x 768 " gives 1024 and 768. "20000x5" matches the pattern, which allows up
  // to five digits per side, but fails the 10000 bound. "0x600" fails the lower bound.
  static const QRegularExpression re(
      QStringLiteral("^\\s*(\\d{1,5})\\s*[xX*\u00d7]\\s*(\\d{1,5})\\s*$"));
  const QRegularExpressionMatch m = re.match(text);
  if (!m.hasMatch()) return false;
  width = m.captured(1).toInt();
  height = m.captured(2).toInt();
  return width >= 1 && height >= 1 && width <= 10000 && height <= 10000;
}

// A shortcut shown in a pop-up menu only; the widget handles the key itself.
QAction* menuItem(QMenu* menu, const QString& caption, const char* name,
                  QKeySequence::StandardKey key) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(QString::fromLatin1(name));
  if (key != QKeySequence::UnknownKey) {
    a->setShortcut(key);
    // A widget-only context on an action owned by the menu keeps the key from firing while the
    // menu is closed, so the key reaches the widget and its copy filter.
    a->setShortcutContext(Qt::WidgetShortcut);
  }
  return a;
}

QMenu* ownMenu(QAbstractScrollArea* area) {
  auto* menu = new QMenu(area);
  // With CustomContextMenu, the area emits customContextMenuRequested instead of showing its
  // built-in menu. The menu is parented to the area, so it is deleted with it.
  area->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(area, &QWidget::customContextMenuRequested, menu, [area, menu](const QPoint& p) {
    // For a scroll area the requested point is in viewport coordinates, so it is mapped from the
    // viewport rather than from the area.
    menu->popup(area->viewport()->mapToGlobal(p));
  });
  return menu;
}

}  // namespace

statorium::TableSource gridTable(const QTableView* view, bool everything) {
  statorium::TableSource table;
  const QAbstractItemModel* model = view->model();
  // Without a model, the default-constructed table is returned.
  if (!model) return table;
  std::vector<int> rows, columns;
  for (int r = 0; r < model->rowCount(); ++r)
    if (!view->isRowHidden(r)) rows.push_back(r);
  for (int c = 0; c < model->columnCount(); ++c)
    if (!view->isColumnHidden(c)) columns.push_back(c);

  const QItemSelection selection =
      view->selectionModel() ? view->selectionModel()->selection() : QItemSelection();
  if (!everything && !selection.isEmpty()) {
    // Starting top and left past the end and bottom and right at -1 lets the first range set all
    // four bounds.
    int top = model->rowCount(), bottom = -1, left = model->columnCount(), right = -1;
    for (const QItemSelectionRange& range : selection) {
      top = std::min(top, range.top());
      bottom = std::max(bottom, range.bottom());
      left = std::min(left, range.left());
      right = std::max(right, range.right());
    }
    // For example, ranges over rows 2–3 in column 1 and row 5 in column 4 give bounds of rows 2–5
    // and columns 1–4. The visible rows and columns inside those bounds are kept, and a cell such
    // as row 4, column 2 comes out empty because it is not itself selected.
    std::erase_if(rows, [&](int r) { return r < top || r > bottom; });
    std::erase_if(columns, [&](int c) { return c < left || c > right; });
    table.rows = static_cast<int>(rows.size());
    table.columns = static_cast<int>(columns.size());
    // The lambda copies the selection and the index vectors, so it stays usable after this
    // function returns; the model pointer must stay valid for as long as cells are read.
    table.cell = [model, selection, rows, columns](int r, int c) {
      const QModelIndex index = model->index(rows[r], columns[c]);
      return selection.contains(index) ? cellText(model, index.row(), index.column())
                                       : std::string();
    };
    return table;
  }

  // Headers count when not hidden, also while the grid's page is not shown.
  const bool rowCaptions = !view->verticalHeader()->isHidden();
  // When row captions are shown they become column 0 of the table, and every model column moves
  // one place to the right.
  const int offset = rowCaptions ? 1 : 0;
  if (!view->horizontalHeader()->isHidden()) {
    // This empty entry heads the captions column, so the header row lines up with the cells.
    if (rowCaptions) table.header.emplace_back();
    for (int c : columns) table.header.push_back(headerText(model, c, Qt::Horizontal));
  }
  table.rows = static_cast<int>(rows.size());
  table.columns = static_cast<int>(columns.size()) + offset;
  // For example, with captions and visible columns {0, 2, 3} the table has four columns: cell(r,
  // 0) is the vertical header of rows[r], and cell(r, 2) reads model column 2.
  table.cell = [model, rows, columns, offset](int r, int c) {
    if (c < offset) return headerText(model, rows[r], Qt::Vertical);
    return cellText(model, rows[r], columns[c - offset]);
  };
  return table;
}

std::vector<std::string> memoLines(const QWidget* memo, bool everything) {
  QString all, selected;
  if (const auto* p = qobject_cast<const QPlainTextEdit*>(memo)) {
    all = p->toPlainText();
    selected = p->textCursor().selectedText();
  } else if (const auto* t = qobject_cast<const QTextEdit*>(memo)) {
    all = t->toPlainText();
    selected = t->textCursor().selectedText();
  }
  // A selection ends its paragraphs with the Unicode paragraph separator.
  selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  // A widget that is neither editor type leaves both strings empty, which gives an empty result.
  const QString& text = everything || selected.isEmpty() ? all : selected;
  std::vector<std::string> lines;
  // Empty text gives no lines rather than one empty line. Otherwise "a\nb\n" splits into "a", "b"
  // and a final empty line.
  if (text.isEmpty()) return lines;
  for (const QString& line : text.split(QLatin1Char('\n'))) lines.push_back(line.toStdString());
  return lines;
}

void copyGrid(const QTableView* view) {
  // Passing false makes gridTable use the selection when there is one, and the whole grid with its
  // headers when there is none. The text is formatted as Text, with no title.
  putOnClipboard(statorium::formatTable(gridTable(view, false), statorium::ExportFormat::Text, {}));
}

void copyMemo(const QWidget* memo) {
  putOnClipboard(
      statorium::formatReport(memoLines(memo, false), statorium::ExportFormat::Text, {}));
}

void exportGrid(TPrompter& prompter, const QTableView* view) {
  // The file dialog is parented to the view; the const_cast exists only to satisfy that parameter.
  const QString file =
      askExportFile(prompter, const_cast<QTableView*>(view), QStringLiteral("Table"));
  // An empty name means the prompter was cancelled, and nothing is written.
  if (file.isEmpty()) return;
  const std::string name = file.toStdString();
  // The format follows the chosen file's extension, and the window title becomes the title. A
  // failed write is not caught here; the menu items run this inside runGuarded.
  statorium::writeTextFile(
      name, statorium::formatTable(gridTable(view, true), statorium::exportFormatOf(name),
                                   windowCaption(view).toStdString()));
}

void exportMemo(TPrompter& prompter, const QWidget* memo) {
  const QString file =
      askExportFile(prompter, const_cast<QWidget*>(memo), QStringLiteral("Report"));
  if (file.isEmpty()) return;
  const std::string name = file.toStdString();
  statorium::writeTextFile(
      name, statorium::formatReport(memoLines(memo, true), statorium::exportFormatOf(name),
                                    windowCaption(memo).toStdString()));
}

void exportChart(TPrompter& prompter, TChartView* chart) {
  TFileDialogOptions o;
  o.title = QStringLiteral("Export");
  o.filter = QStringLiteral("PNG image (*.png);;PDF document (*.pdf)");
  o.defaultSuffix = QStringLiteral("png");
  o.fileName = QStringLiteral("Chart");
  const QString file = prompter.getSaveFileName(chart, o);
  if (file.isEmpty()) return;
  // "800x600" is offered as the starting answer. A cancelled query returns without writing
  // anything.
  QString size = QStringLiteral("800x600");
  if (!prompter.inputQuery(chart, QStringLiteral("Export"),
                           QStringLiteral("Picture size in pixels (width x height)"), size))
    return;
  int width = 0, height = 0;
  if (!parsePictureSize(size, width, height)) {
    prompter.showMessage(chart, QStringLiteral("Wrong picture size!"));
    return;
  }
  // A failed save becomes an exception, which the menu item's runGuarded call receives.
  if (!chart->savePicture(file, width, height))
    throw statorium::cannotCreateFile(file.toStdString(), "The picture could not be written.");
}

void addGridCommands(QTableView* view, TPrompter& prompter, QMenu* menu) {
  // The filter is parented to the view, and Ctrl+C reaches copyGrid through it rather than through
  // the menu action.
  view->installEventFilter(new TCopyKeyFilter(view, [view] { copyGrid(view); }));
  // A menu supplied by the caller gets a separator before the two items; without one, a pop-up
  // menu of the view's own is built.
  if (menu)
    menu->addSeparator();
  else
    menu = ownMenu(view);
  QObject::connect(menuItem(menu, QStringLiteral("&Copy"), "Copy1", QKeySequence::Copy),
                   &QAction::triggered, view, [view] { copyGrid(view); });
  QObject::connect(
      menuItem(menu, QStringLiteral("E&xport..."), "Export1", QKeySequence::UnknownKey),
      &QAction::triggered, view, [view, &prompter] {
        // Export runs inside runGuarded with the view's window as parent, so a thrown error is
        // handled there instead of escaping the triggered slot.
        runGuarded(prompter, view->window(), [&] { exportGrid(prompter, view); });
      });
}

void addMemoCommands(QWidget* memo, TPrompter& prompter) {
  memo->installEventFilter(new TCopyKeyFilter(memo, [memo] { copyMemo(memo); }));
  // The keyboard can select in a read-only memo too, for Ctrl+C.
  if (auto* p = qobject_cast<QPlainTextEdit*>(memo))
    p->setTextInteractionFlags(p->textInteractionFlags() | Qt::TextSelectableByKeyboard);
  else if (auto* t = qobject_cast<QTextEdit*>(memo))
    t->setTextInteractionFlags(t->textInteractionFlags() | Qt::TextSelectableByKeyboard);
  auto* area = qobject_cast<QAbstractScrollArea*>(memo);
  // A memo that is not a scroll area gets only Ctrl+C and keyboard selection, and no pop-up menu.
  if (!area) return;
  QMenu* menu = ownMenu(area);
  QObject::connect(menuItem(menu, QStringLiteral("&Copy"), "Copy1", QKeySequence::Copy),
                   &QAction::triggered, memo, [memo] { copyMemo(memo); });
  // QPlainTextEdit and QTextEdit both have a selectAll slot, so it is invoked by name without
  // knowing which kind the memo is.
  QObject::connect(
      menuItem(menu, QStringLiteral("Select &all"), "SelectAll1", QKeySequence::SelectAll),
      &QAction::triggered, memo, [memo] { QMetaObject::invokeMethod(memo, "selectAll"); });
  menu->addSeparator();
  QObject::connect(
      menuItem(menu, QStringLiteral("E&xport..."), "Export1", QKeySequence::UnknownKey),
      &QAction::triggered, memo, [memo, &prompter] {
        runGuarded(prompter, memo->window(), [&] { exportMemo(prompter, memo); });
      });
}

void addChartCommands(TChartView* chart, TPrompter& prompter, QMenu* menu) {
  if (menu) {
    menu->addSeparator();
  } else {
    menu = new QMenu(chart);
    chart->setContextMenuPolicy(Qt::CustomContextMenu);
    // The chart's point is mapped from the chart itself.
    QObject::connect(chart, &QWidget::customContextMenuRequested, menu,
                     [chart, menu](const QPoint& p) { menu->popup(chart->mapToGlobal(p)); });
  }
  // The picture as the chart shows it, for pasting into a document or an image editor.
  const auto copy = [chart] { QGuiApplication::clipboard()->setImage(chart->picture()); };
  // The key filter and the menu item share the same lambda, so both put the chart's picture on the
  // clipboard as an image.
  chart->installEventFilter(new TCopyKeyFilter(chart, copy));
  QObject::connect(menuItem(menu, QStringLiteral("Co&py"), "CopyChart1", QKeySequence::Copy),
                   &QAction::triggered, chart, copy);
  QObject::connect(
      menuItem(menu, QStringLiteral("E&xport..."), "Export1", QKeySequence::UnknownKey),
      &QAction::triggered, chart, [chart, &prompter] {
        runGuarded(prompter, chart->window(), [&] { exportChart(prompter, chart); });
      });
}
