/*
 * Holds a rows-by-columns table of strings. Both cell overloads check the row and then the column,
 * throw listIndexError for the first index out of range, and read cells[row][column] although
 * their arguments come column first.
 */
#include "core/stats/textgrid.h"

#include <utility>

#include "core/base/errors.h"

namespace statorium {

TextGrid::TextGrid(std::string title, int columns, int rows, int fixedColumns, int fixedRows)
    : title(std::move(title)),
      fixedColumns(fixedColumns),
      fixedRows(fixedRows),
      cells(static_cast<size_t>(rows), std::vector<std::string>(static_cast<size_t>(columns))) {}

const std::string& TextGrid::cell(int column, int row) const {
  // When both indices are out of range, the row is the one reported.
  if (row < 0 || row >= rowCount()) throw listIndexError(row);
  if (column < 0 || column >= columnCount()) throw listIndexError(column);
  return cells[row][column];
}

std::string& TextGrid::cell(int column, int row) {
  if (row < 0 || row >= rowCount()) throw listIndexError(row);
  if (column < 0 || column >= columnCount()) throw listIndexError(column);
  return cells[row][column];
}

}  // namespace statorium
