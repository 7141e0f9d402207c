#pragma once
// Groups within one table: the rows of a table split by the values of a grouping column, each
// group a statobject of the measured properties named after its value, so that the checks get
// exactly what they get from one file per group.

#include <string>
#include <vector>

#include "core/base/progress.h"
#include "core/io/datatable.h"
#include "core/model/statsobject.h"
#include "core/session/composition.h"

namespace statorium {

/// A table read for grouping: every column (those of texts too) and, beside it, the statobject
/// of the columns that hold numbers as every other reading of the file numbers and names them.
struct TGroupTable {
  std::string fileName;
  /// The table with its text cells and value labels kept.
  TDataTable table;
  /// The properties as TStatsObject::readObject gives them (their notes included).
  TStatsObject numeric;
  /// By property of `numeric`: its column in `table`.
  std::vector<int> columnOfProperty;
};

/// Reads `fileName` for grouping: a ".sta" file as its properties, any other table file
/// (isObjectFile) as readTableFile reads it with its text cells kept (ScopedTextCells). Fails
/// with "The file "FILE" is no table: it has no column to group by." for a sample text file, and
/// as the readers do. Reports progress; a stop it asks for throws Cancelled.
TGroupTable readGroupTable(const std::string& fileName, const Progress& progress = {});

/// The names of the table's columns a grouping may take, in file order ("#N", N from 1, for a
/// column the file does not name).
std::vector<std::string> groupColumnNames(const TGroupTable& t);

/// The column (position in t.table.columns) named `column`; digits that name no column count
/// the columns from 1 in file order. Fails with MissingProperty "The file "FILE" has no column
/// "COLUMN" to group by." when there is none.
int groupColumnOf(const TGroupTable& t, const std::string& column);

/// The property of t.numeric that `source` means (propertyOf). Fails with missingProperty as
/// openProperty does.
int measuredPropertyOf(const TGroupTable& t, const PropertySource& source);

/// How the groups are ordered and chosen.
struct TGroupChoice {
  /// Sorted instead of in order of first appearance: groups of numbers by their value first,
  /// then those of texts by their text.
  bool sorted = false;
  /// The groups to take, by name, in this order; every group when empty.
  std::vector<std::string> names;
  /// The fewest groups that may come out (a check compares two at least, a description
  /// takes one).
  size_t atLeast = 2;
};

/// One group: its name and its rows' values of the measured properties.
struct TGroup {
  std::string name;
  /// The measured properties in the order asked for, holding the group's rows that are complete
  /// in them, in file order; named after the group.
  TStatsObject object;
};

/// The groups of a table.
struct TGrouping {
  /// The grouping column's name as messages give it ("#N" for one the file does not name).
  std::string column;
  std::vector<TGroup> groups;
  /// Rows left out because their group or one of their measured values is missing.
  long long rowsLeftOut = 0;
  /// The table's own notes, then the note of the rows left out (incompleteRowsNote).
  ReadNotes notes;
};

/// Splits the rows of t by the values of column `column` (a position in t.table.columns): each
/// distinct value is a group, named by the value's label where the file gives one, else by the
/// text of its cell, or by the number as formatGeneral writes it. Rows whose group or a measured
/// value (properties `measured` of t.numeric) is missing are left out and counted. Fails with
/// "No row of "FILE" has a group in column "C" and its values." when no group remains, with
/// "The column "C" of "FILE" has no group "G"." for a chosen name that is none, with "The group
/// "G" is chosen twice.", with "Only one group of column "C" of "FILE" is chosen: a check
/// compares two at least." and with "The column "C" of "FILE" has only one group ("G"): a check
/// compares two at least." when fewer than choice.atLeast (2) groups come out.
TGrouping splitByGroups(const TGroupTable& t, int column, const std::vector<int>& measured,
                        const TGroupChoice& choice = {});

/// The line that names the groups and their sizes: "Groups: A (n=37), B (n=45)".
std::string groupsLine(const TGrouping& grouping);

/// The names in a comma-separated list ("A,B,C"); blanks around a name are no part of it.
std::vector<std::string> splitNameList(const std::string& list);

}  // namespace statorium
