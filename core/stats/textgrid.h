#pragma once
// A grid of texts as a window shows it: what the multi-dimensional analyses hand to their windows
// and to the batch program.

#include <string>
#include <vector>

namespace statorium {

/// A grid as the window shows it. Cells are addressed (column, row) from 0, the fixed header row
/// and column (when the grid has them) being row 0 and column 0; an empty cell is "".
struct TextGrid {
  TextGrid() = default;
  /// A grid of empty cells.
  TextGrid(std::string title, int columns, int rows, int fixedColumns, int fixedRows);

  /// The caption shown above the grid.
  std::string title;
  int fixedColumns = 0;
  int fixedRows = 0;
  /// cells[row][column].
  std::vector<std::vector<std::string>> cells;

  int rowCount() const { return static_cast<int>(cells.size()); }
  int columnCount() const { return cells.empty() ? 0 : static_cast<int>(cells.front().size()); }
  /// The text of a cell; "List index out of bounds" outside the grid.
  const std::string& cell(int column, int row) const;
  std::string& cell(int column, int row);
};

}  // namespace statorium
