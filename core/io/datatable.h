#pragma once
// The readers of the text formats: each gives the same table of named columns with missing
// cells, from which a sample, a statobject, a checked series and the batch program take their
// values.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/progress.h"

namespace statorium {

/// What readings noticed that the user must be told, one sentence each naming the file.
using ReadNotes = std::vector<std::string>;

/// One column of a table read from a file.
struct TDataColumn {
  /// The column's name from the file's header; "" when the file names none.
  std::string name;
  /// What the file says the column holds (a variable's label); "" when it says nothing.
  std::string label;
  /// The numbers of the column in file order; missing cells are left out, never filled in.
  std::vector<long double> values;
  /// The rows (from 0) whose cell is missing (empty, "NA", text, or beyond a short line),
  /// ascending.
  std::vector<int32_t> missingRows;
  /// The cells that hold text (a subset of missingRows), by row ascending: kept only while a
  /// ScopedTextCells lives on the reading thread, as a grouping column needs them; empty
  /// otherwise, since a large table of names would cost memory for nothing.
  std::vector<std::pair<int32_t, std::string>> texts;
  /// The names a statistics package's file gives the column's values (SPSS and Stata value
  /// labels), by value; empty when it gives none.
  std::vector<std::pair<long double, std::string>> valueLabels;
};

/// While it lives, the table readers on this thread keep the texts of the cells that hold text
/// (TDataColumn::texts) and the columns that hold no number (text variables of a statistics
/// package's file too), which otherwise are left out with a note. The one before is restored.
class ScopedTextCells {
 public:
  ScopedTextCells();
  ~ScopedTextCells();
  ScopedTextCells(const ScopedTextCells&) = delete;
  ScopedTextCells& operator=(const ScopedTextCells&) = delete;

 private:
  bool m_previous;
};

/// Whether the readings on this thread keep text cells (a ScopedTextCells lives).
bool keepingTextCells();

/// How the rows of a table were taken from its file: read again with the same sheet and another
/// choice for its first row, it gives the other reading.
struct TTableLayout {
  /// Whether a row of the file was read as the names of the columns; nothing for a file whose
  /// format names its columns itself (a statistics package's) or has no table at all.
  std::optional<bool> namesRow;
  /// The sheet of a workbook that was read (from 0); nothing for any other file.
  std::optional<size_t> sheet;
};

/// A table read from a file: every column spans the same rows (values plus missing cells).
struct TDataTable {
  std::vector<TDataColumn> columns;
  /// The number of data rows (the header and the rows above it are none).
  long long rows = 0;
  /// What the reading noticed that the user must be told, one sentence each naming the file.
  ReadNotes notes;
  TTableLayout layout;
  /// The names of the named columns left out for holding text and no number (names, codes),
  /// in file order: the columns a table may be grouped by besides its properties.
  std::vector<std::string> textColumns;
};

/// The columns of a table assembled as its rows arrive, shared by the readers of every format:
/// a column that starts late misses the rows before it, a cell without a number is missing, and
/// finish() leaves out the columns that hold no number.
class TTableAssembly {
 public:
  /// The names of the columns from a header, in order.
  void setNames(std::vector<std::string> names) { m_names = std::move(names); }
  /// Starts the next row, giving it at least `width` columns; returns its index. The caller
  /// bounds the row count (rowCount) before.
  int32_t startRow(size_t width);
  size_t columnCount() const { return m_columns.size(); }
  long long rowCount() const { return m_rows; }
  /// Cell (`row`, `column`) of the row just started: a number, or missing (`holdsText` when
  /// the cell is no empty one).
  void addNumber(size_t column, int32_t row, long double value);
  void addMissing(size_t column, int32_t row, bool holdsText);
  /// A missing cell that holds `text`, kept when keepingTextCells().
  void addText(size_t column, int32_t row, std::string_view text);
  /// The number of values column `column` holds so far, and value `index` of it (a reader that
  /// decides a cell's reading late sets it there).
  size_t valueCount(size_t column) const { return m_columns[column].values.size(); }
  long double& valueAt(size_t column, size_t index) { return m_columns[column].values[index]; }
  /// Makes room in column `column` for `count` values in all, so that a column whose size is
  /// foreseen is not copied again and again as it grows.
  void reserveValues(size_t column, size_t count);
  /// Turns values of column `column` into missing cells: `cells` holds the index of each value
  /// and its row, both ascending.
  void dropValues(size_t column, const std::vector<std::pair<size_t, int32_t>>& cells);
  /// The name the header gives column `column`; "" when it gives none.
  std::string nameOf(size_t column) const {
    return column < m_names.size() ? m_names[column] : std::string();
  }
  /// The table. A column without any number is left out with the note "Column <label> ("name")
  /// of "FILE" holds no numbers and was left out.", `columnLabel(j)` naming column j ("3",
  /// "C"), silently when it is unnamed and holds no text at all; while text cells are kept, a
  /// column of texts, or a named one, stays. Fails with "The file "FILE"
  /// holds no numbers." when no column remains.
  TDataTable finish(const std::string& fileName, std::string (*columnLabel)(size_t));

  /// An empty assembly for the rows that follow this one's, as wide as this one and keeping text
  /// cells as the calling thread does: it may be filled on another thread, then appended.
  TTableAssembly following() const;
  /// Appends the rows of `next` (made by following() and filled since) after this one's, each
  /// cell where adding its row here would have put it, and empties `next` column by column.
  void append(TTableAssembly&& next);

 private:
  bool keepTexts() const;
  /// Gives the assembly at least `width` columns, a new one missing every row so far.
  void widen(size_t width);

  int m_keepTexts = -1;  // 1 or 0 for an assembly filled on another thread; -1: as this thread
  std::vector<std::string> m_names;
  std::vector<TDataColumn> m_columns;
  std::vector<bool> m_filled;  // some cell of the column holds text
  long long m_rows = 0;
};

/// The sentence that tells how many missing values of a file were left out.
std::string missingValuesNote(const std::string& fileName, long long count);
/// The sentence that tells how many rows of a file were left out for a missing value.
std::string incompleteRowsNote(const std::string& fileName, long long count);

/// Reads a delimited text table (CSV and its kin). The separator is the one the file itself
/// shows (detectTableFormat over its first records; only a truly ambiguous file follows the
/// decimal separator in use for texts; a file named ".tsv" or ".tab" that holds a tab is
/// tab-separated). Records, not lines, are the unit: a quoted field may hold line breaks. Which
/// record names the columns, and which title records above it are left out, readTableHead
/// decides from the first records as headerChoice() says. A blank record, or one of empty
/// fields only, is no observation. Each cell is read as the number it shows (readCellNumber,
/// digit groupings included); a cell such as "12,400" takes the decimal sign of its column's
/// other cells, else that of the file's numeric columns, and where neither decides (or the
/// column writes decimals both ways) such cells are missing with a note naming the column, the
/// count and both readings. A cell that is empty or not a number is missing; a record longer
/// than the others adds columns, missing in the rows before. A column without any number is left
/// out with a note (silently when it is unnamed and every cell is empty, as after a trailing
/// separator). Fails with the reading errors of forEachLine; with "The file "FILE" holds no
/// numbers." (followed by the notes on undecided cells, if any) when no column remains; with
/// "The file "FILE" has too many columns: more than 100000." at the first record (the header
/// too) of more than kMaxTableColumns fields; with "A quote opened in line N of "FILE" is never
/// closed." and "... is not closed within B bytes." (B = kMaxLineBytes). Reports progress as
/// forEachLine does.
TDataTable readDelimitedFile(const std::string& fileName, const Progress& progress = {});

/// Reads a sample text file: the first token of every line that is not blank, as one column.
/// The decimal sign is the first one a number shows (a point whatever the locale, or a comma
/// as in "170,7"). A first line whose token is no number is a header naming the column. A later
/// token that is no number, or out of range, ends the reading with a note naming the file, the
/// line and the number of values read; the values before it stay. Fails as forEachLine does, and
/// with "The file "FILE" holds no numbers." when no value is read.
TDataTable readSampleTextFile(const std::string& fileName, const Progress& progress = {});

}  // namespace statorium
