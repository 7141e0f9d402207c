#include "widgets/functiongridmodel.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

void TFunctionGridModel::setGrid(int columns, int rows, int fixedColumns, int fixedRows,
                                 CellText text, CellText hint) {
  beginResetModel();
  m_columns = columns;
  m_rows = rows;
  m_fixedColumns = fixedColumns;
  m_fixedRows = fixedRows;
  m_text = std::move(text);
  m_hint = std::move(hint);
  endResetModel();
}

void TFunctionGridModel::clear() {
  setGrid(0, 0, 0, 0, nullptr);
}

int TFunctionGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_rows;
}

int TFunctionGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_columns;
}

QVariant TFunctionGridModel::data(const QModelIndex& index, int role) const {
  // The view asks while it paints, where an exception would leave the paint half done and end
  // in the toolkit's own code: a cell that cannot be made stays blank.
  try {
    return cellData(index, role);
  } catch (...) {
    return {};
  }
}

QVariant TFunctionGridModel::cellData(const QModelIndex& index, int role) const {
  if (!index.isValid() || !m_text) return {};
  const bool fixed = index.row() < m_fixedRows || index.column() < m_fixedColumns;
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdString(m_text(index.column(), index.row()));
    case Qt::ToolTipRole: {
      // No hint of its own: the grid's hint shows instead.
      const std::string hint = m_hint ? m_hint(index.column(), index.row()) : std::string();
      return hint.empty() ? QVariant() : QVariant(QString::fromStdString(hint));
    }
    case Qt::BackgroundRole:
      if (fixed) return QApplication::palette().brush(QPalette::Button);
      return {};
    case Qt::TextAlignmentRole:
      return fixed ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
      return {};
  }
}
