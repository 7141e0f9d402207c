#pragma once
// Which row of a table names its columns: the one decision every table reader (delimited text,
// workbooks, OpenDocument spreadsheets) takes from the first rows of its file, so that a table
// reads the same whichever program wrote it.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace statorium {

/// How the first row of a delimited or spreadsheet table is read: judged from the rows (Auto),
/// as the names of the columns, or as values.
enum class HeaderChoice { Auto, Names, Values };

/// The choice the readings on this thread follow: the one the innermost ScopedHeaderChoice
/// installed, Auto without any.
HeaderChoice headerChoice();

/// While it lives, the tables read on this thread take their first row as `choice` says (the
/// batch program's --header, the selection dialog's check box); the choice installed before is
/// restored afterwards. Per thread, so that a reading elsewhere keeps its own.
class ScopedHeaderChoice {
 public:
  explicit ScopedHeaderChoice(HeaderChoice choice);
  ~ScopedHeaderChoice();
  ScopedHeaderChoice(const ScopedHeaderChoice&) = delete;
  ScopedHeaderChoice& operator=(const ScopedHeaderChoice&) = delete;

 private:
  HeaderChoice m_previous;
};

/// One filled cell of a row at the head of a table.
struct THeadCell {
  enum class Kind : unsigned char {
    Number,  // a value
    Text,    // a name, or a text where a value would be
    Mark     // a mark of a missing value: "NA", "-", "?" and their kin
  };
  size_t column = 0;
  Kind kind = Kind::Text;
  long double number = 0;  // the value of a Number
  std::string text;        // the cell as the file writes it (a Number's shortest form in a sheet)
};

/// One row at the head of a table with something in it: its filled cells in ascending columns.
struct THeadRow {
  /// The row's number as the file counts its rows (lines of a text, rows of a sheet), from 1.
  long long fileRow = 0;
  std::vector<THeadCell> cells;
};

/// At most this many rows with something in them are looked at before the reading of a table
/// decides which one names its columns; the rows are held until then.
inline constexpr size_t kHeadRows = 100;

/// What the head of a table holds.
struct THeadReading {
  /// The row (an index into the rows judged) whose cells name the columns; the rows before it are
  /// left out. Nothing when every row is data.
  std::optional<size_t> namesRow;
  /// What the user must be told: how the first row was read when that was not certain, and the
  /// rows left out above the names.
  std::vector<std::string> notes;
};

/// Decides which of `rows`, the first rows of table `fileName` with something in them (at most
/// kHeadRows, fewer only when the table has no more), names the columns:
/// - Values: none; every row is data.
/// - Auto: the rows at the top that hold text and no number are names or titles; the one of
///   them with the most texts (the last of equals) names the columns, those above it are titles
///   left out with a note, those below it are data. A row of numbers that all look like years
///   (whole numbers from 1000 to 2999, no two the same; two of them, or one beside a text), with
///   some column under them holding numbers that are no years and none holding only years, names
///   the columns too (the first row of `region,2019,2020`), with a note, since it could be data.
///   A first row of text and whole numbers that is read as values gets a note when something
///   hints that it names the columns (a text above a column of numbers, a whole number above a
///   column of fractions).
/// - Names: as Auto, but a first row of numbers that do not look like names still names the
///   columns, and no note says how it was read (the user said so).
THeadReading readTableHead(const std::vector<THeadRow>& rows, HeaderChoice choice,
                           const std::string& fileName);

/// The names of the columns that `row` gives: each cell's text at its column, "" between them.
std::vector<std::string> headNames(const THeadRow& row);

}  // namespace statorium
