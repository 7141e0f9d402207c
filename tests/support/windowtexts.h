#pragma once
// What a window shows, searched for a not-a-number or an infinity: the texts of its labels,
// edits, memos, grids (cells and captions) and caption, and the coordinates, axis ranges and
// tick labels of its charts (drawn first, as the next paint would draw them).

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTableView>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "charts/chartview.h"
#include "tests/support/hostilefiles.h"

namespace statorium::test {

/// Gives `look` the texts a grid shows: its column captions, and the row captions and cells of
/// its rows (of a large grid the first 300 and the last 50, which hold every kind of cell it
/// shows), at most 200 columns.
template <class Look>
void forEachGridText(const QAbstractItemView* view, Look look) {
  const QAbstractItemModel* model = view->model();
  if (!model) return;
  const int rows = model->rowCount(), columns = std::min(model->columnCount(), 200);
  for (int c = 0; c < columns; ++c) look(model->headerData(c, Qt::Horizontal).toString());
  for (int r = 0; r < rows; r = r == 300 && rows > 350 ? rows - 50 : r + 1) {
    look(model->headerData(r, Qt::Vertical).toString());
    for (int c = 0; c < columns; ++c) look(model->index(r, c).data().toString());
  }
}

/// Where `window` (with the windows inside it) shows a not-a-number or an infinity: one entry
/// per place, naming the widget and the text. Large grids are searched in their first and last
/// rows, which hold every kind of cell they show.
inline QStringList nonFiniteShown(const QWidget* window) {
  QStringList found;
  const auto look = [&](const QObject* where, const QString& text) {
    if (showsNonFinite(text.toStdString())) found << where->objectName() + ": " + text.left(200);
  };
  look(window, window->windowTitle());
  for (const QWidget* w : window->findChildren<QWidget*>()) {
    if (auto* l = qobject_cast<const QLabel*>(w)) look(l, l->text());
    if (auto* e = qobject_cast<const QLineEdit*>(w)) look(e, e->text());
    if (auto* m = qobject_cast<const QPlainTextEdit*>(w)) look(m, m->toPlainText());
    if (auto* m = qobject_cast<const QTextEdit*>(w)) look(m, m->toPlainText());
    if (auto* v = qobject_cast<const QAbstractItemView*>(w))
      forEachGridText(v, [&](const QString& text) { look(v, text); });
    if (auto* chart = qobject_cast<TChartView*>(const_cast<QWidget*>(w))) {
      const TChart& model = chart->chart();
      for (int s = 0; s < model.seriesCount(); ++s) {
        const TChartSeries& series = model.series(s);
        bool finite = true;
        for (const TChartPoint& p : series.points())
          finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
        for (const TChartArrow& a : series.arrows())
          finite = finite && std::isfinite(a.x0) && std::isfinite(a.y0) && std::isfinite(a.x1) &&
                   std::isfinite(a.y1);
        if (!finite) found << chart->objectName() + ": " + QString::fromStdString(series.name());
      }
      for (const std::string& line : model.titleLines()) look(chart, QString::fromStdString(line));
      // The axes as the next paint shows them: their ranges and tick labels.
      chart->refresh();
      for (const QCPAxis* axis : {chart->xAxis, chart->yAxis}) {
        if (!std::isfinite(axis->range().lower) || !std::isfinite(axis->range().upper))
          found << chart->objectName() + ": axis range";
        for (const QString& label : axis->tickVectorLabels()) look(chart, label);
      }
    }
  }
  return found;
}

/// The text a person reads in cell (row, column) of `view`, as the view paints it: the whole
/// text when it fits the column, otherwise what the view's elide mode leaves of it (ending in
/// "\u2026" at the cut), or, with no elide mode, the characters before the cell's edge.
inline QString paintedCellText(const QTableView* view, int row, int column) {
  const QString text = view->model()->index(row, column).data().toString();
  // The item views keep this margin between a cell's text and each of its edges, and the grid
  // line takes a pixel of the column.
  const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
  const int room = view->columnWidth(column) - (view->showGrid() ? 1 : 0) - 2 * margin;
  const QFontMetrics metrics = view->fontMetrics();
  if (metrics.horizontalAdvance(text) <= room) return text;
  if (view->textElideMode() != Qt::ElideNone)
    return metrics.elidedText(text, view->textElideMode(), room);
  QString shown;
  for (const QChar ch : text) {
    if (metrics.horizontalAdvance(shown + ch) > room) break;
    shown += ch;
  }
  return shown;
}

/// The cells of `view` (at most its first `rows` rows) that a person does not read whole:
/// "row,column: text -> painted" each.
inline QStringList cellsNotShownWhole(const QTableView* view, int rows = 300) {
  QStringList cut;
  const int shownRows = std::min(view->model()->rowCount(), rows);
  for (int r = 0; r < shownRows; ++r)
    for (int c = 0; c < view->model()->columnCount(); ++c) {
      if (view->isColumnHidden(c)) continue;
      const QString text = view->model()->index(r, c).data().toString();
      const QString painted = paintedCellText(view, r, c);
      if (painted != text)
        cut << QStringLiteral("%1,%2: %3 -> %4").arg(r).arg(c).arg(text, painted);
    }
  return cut;
}

}  // namespace statorium::test
