/*
 * Holds a pointer to the caller's sample and a layout computed from its count and the grid's
 * widths. Row and column counts come from the layout, and each cell's text is computed only when
 * asked for. A null sample gives the layout for zero values and blank cells.
 */
#include "app/samplegridmodel.h"

void TSampleGridModel::showSample(const statorium::TValues* sample, int gridWidth,
                                  int columnWidth) {
  // The reset makes attached views drop their cached row and column counts.
  beginResetModel();
  m_sample = sample;
  m_layout =
      statorium::SampleGridLayout::forWidth(sample ? sample->count() : 0, gridWidth, columnWidth);
  endResetModel();
}

int TSampleGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_layout.rows;
}

int TSampleGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_layout.columns;
}

QVariant TSampleGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !m_sample || role != Qt::DisplayRole) return {};
  // Asked while the grid paints, where no exception may pass: a cell that fails stays blank.
  try {
    return QString::fromStdString(
        statorium::sampleCellText(*m_sample, m_layout, index.row(), index.column()));
  } catch (...) {
    return {};
  }
}
