#pragma once
// statorium-cli nd: the multi-dimensional analysis of a statobject file; and how the
// multi-dimensional commands print their grids.

#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

#include "cli/cliapp.h"
#include "core/base/linewriter.h"
#include "core/stats/textgrid.h"

namespace statorium::cli {

Command ndCommand();

/// Prints a grid as the batch program writes grids: the title line, then every row with its
/// cells (header row and column included) separated by tabs, then one empty line. Works with any
/// grid that has rowCount(), columnCount() and cell(column, row), also with those whose texts
/// are made cell by cell; cell() is called from several threads at once for long grids.
template <class Grid>
void printGrid(std::ostream& out, const std::string& title, const Grid& grid) {
  out << title << "\n";
  const int columns = grid.columnCount();
  // A cell made from a number (its digits and their text) is about 200 steps; a stored text is
  // only copied.
  const long double stepsPerCell = std::is_same_v<Grid, TextGrid> ? 20 : 200;
  writeTextLines(
      grid.rowCount(), stepsPerCell * columns,
      [&grid, columns](int row, std::string& text) {
        for (int column = 0; column < columns; ++column) {
          if (column > 0) text.push_back('\t');
          text += grid.cell(column, row);
        }
        text.push_back('\n');
      },
      [&out](std::string_view text) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
      });
  out << "\n";
}

}  // namespace statorium::cli
