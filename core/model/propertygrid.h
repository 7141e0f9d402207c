#pragma once
// The texts of a grid that shows the properties of a statobject side by side.

#include <string>

#include "core/model/statsobject.h"

namespace statorium {

/// The header of property column c (from 0): "  #" followed by c + 1.
std::string propertyHeader(int column);

/// The header of property `column` of `obj` where the selection is made: propertyHeader, then
/// a blank and the property's name when its file names it ("  #2 weight").
std::string propertyHeader(const TStatsObject& obj, int column);

/// The hint of property `column` of `obj`: what its file says it holds (a variable's label),
/// "" when it says nothing.
std::string propertyHint(const TStatsObject& obj, int column);

/// The rows the grid shows: the shortest property's length, or, where properties come from a
/// table with missing cells, the rows of the table (values and missing cells), so that each grid
/// row is a row of the file.
int propertyGridRows(const TStatsObject& obj);

/// The cell of property `column` in grid row `row` (from 0) with 4 decimals: the value of that
/// row, "" for a missing cell and outside the shown rows (propertyGridRows).
std::string propertyCellText(const TStatsObject& obj, int row, int column);

}  // namespace statorium
