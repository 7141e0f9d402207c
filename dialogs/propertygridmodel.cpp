#include "dialogs/propertygridmodel.h"

#include "core/model/propertygrid.h"

void TPropertyGridModel::setObject(const statorium::TStatsObject* obj) {
  beginResetModel();
  m_obj = obj;
  m_rows = obj ? statorium::propertyGridRows(*obj) : 0;
  endResetModel();
}

int TPropertyGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_rows;
}

int TPropertyGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || !m_obj ? 0 : m_obj->propCount();
}

QVariant TPropertyGridModel::data(const QModelIndex& index, int role) const {
  if (!m_obj || !index.isValid() || role != Qt::DisplayRole) return {};
  // Asked while the grid paints, where no exception may pass: a cell that fails stays blank.
  try {
    return QString::fromStdString(statorium::propertyCellText(*m_obj, index.row(), index.column()));
  } catch (...) {
    return {};
  }
}

QVariant TPropertyGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role == Qt::ToolTipRole && orientation == Qt::Horizontal && m_obj && section >= 0 &&
      section < m_obj->propCount()) {
    const std::string hint = statorium::propertyHint(*m_obj, section);
    return hint.empty() ? QVariant() : QVariant(QString::fromStdString(hint));
  }
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal)
    return QString::fromStdString(m_obj ? statorium::propertyHeader(*m_obj, section)
                                        : statorium::propertyHeader(section));
  return section + 1;
}
