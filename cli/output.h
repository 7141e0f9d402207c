#pragma once
// Printing the windows' texts: memo lines and grids as the batch program writes them.

#include <ostream>
#include <string>
#include <vector>

#include "core/io/datatable.h"

namespace statorium::cli {

/// Sets where printNotes writes: the batch program's standard error.
void setNoteStream(std::ostream* err);
/// Prints what the readings noticed (values left out, a reading stopped early), one note a line.
void printNotes(const ReadNotes& notes);

/// Prints each line followed by a line break.
void printLines(std::ostream& out, const std::vector<std::string>& lines);

/// Prints one grid row: the cells separated by one tab, then a line break.
template <class Row>
void printRow(std::ostream& out, const Row& cells) {
  bool first = true;
  for (const auto& cell : cells) {
    if (!first) out << "\t";
    out << cell;
    first = false;
  }
  out << "\n";
}

}  // namespace statorium::cli
