#include "widgets/stringgrid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>
#include <algorithm>

TStringGrid::TStringGrid(QWidget* parent) : QTableView(parent) {
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(true);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(20);
  setWordWrap(false);
  // A number cut at the cell's edge would read as another, smaller number: a text that does not
  // fit ends in "..." instead.
  setTextElideMode(Qt::ElideRight);
  horizontalHeader()->setTextElideMode(Qt::ElideRight);
}

int TStringGrid::widthForText(const QString& text) const {
  // The item views keep this margin between a cell's text and each of its edges.
  const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
  return fontMetrics().horizontalAdvance(text) + 2 * margin + 2;  // the grid line and a spare
}

void TStringGrid::widenColumnsFor(int firstRow, int lastRow) {
  if (!model()) return;
  const int rows = model()->rowCount();
  firstRow = std::max(firstRow, 0);
  lastRow = std::min(lastRow, rows - 1);
  const QFontMetrics header = horizontalHeader()->fontMetrics();
  const int headerMargin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
  for (int c = 0; c < model()->columnCount(); ++c) {
    int width = columnWidth(c);
    if (!horizontalHeader()->isHidden()) {
      const QString caption = model()->headerData(c, Qt::Horizontal).toString();
      width = std::max(width, header.horizontalAdvance(caption) + 2 * headerMargin + 2);
    }
    for (int r = firstRow; r <= lastRow; ++r) width = std::max(width, widthForText(cellText(r, c)));
    if (width != columnWidth(c)) setColumnWidth(c, width);
  }
}

QString TStringGrid::cellText(int row, int column) const {
  if (!model()) return {};
  const QModelIndex i = model()->index(row, column);
  return i.isValid() ? model()->data(i).toString() : QString();
}

void TStringGrid::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    // The pop-up menu acts on the cell under the pointer, so select it first.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) {
      long long selected = 0;
      for (const QItemSelectionRange& r : selectionModel()->selection())
        selected += static_cast<long long>(r.width()) * r.height();
      const bool inRange =
          m_rightClickKeepsRange && selected > 1 && selectionModel()->isSelected(index);
      if (!inRange) setCurrentIndex(index);
      emit rightClicked(index);
    }
    event->accept();
    return;
  }
  QTableView::mousePressEvent(event);
}

void TStringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (m_hintFollowsSelection && current.isValid()) setToolTip(model()->data(current).toString());
}
