#pragma once
// Opening one table by groups: the questions every window asks for it (the table, its grouping
// column, the measured property) and the reading of the table under a progress display.

#include <QString>
#include <optional>
#include <vector>

#include "core/session/grouping.h"

class QWidget;
class TPrompter;
class TSheetMemory;

/// The title of the questions that open a table by groups.
QString groupQuestionTitle();

/// What the user chose of a table read for grouping.
struct TGroupAnswer {
  /// The grouping column (position in the table's columns).
  int column = -1;
  /// The measured properties (positions in the table's statobject of numbers).
  std::vector<int> measured;
};

/// Reads the table `path` for grouping (statorium::readGroupTable) under a progress display
/// "Reading <file name>...", a workbook of several sheets asking which sheet (remembered in
/// `sheets` when given). Fails as the reading does; a cancel throws statorium::Cancelled.
statorium::TGroupTable readTableForGroups(TPrompter& prompter, QWidget* parent, const QString& path,
                                          TSheetMemory* sheets = nullptr);

/// Asks the grouping column ("Grouping column", a column without numbers chosen at the start
/// when there is one) and then the measured property among the other columns that hold numbers
/// ("Measured property"), or with `severalProperties` the measured properties ("Measured
/// properties", all of them checked at the start). Nothing when a question is cancelled; fails
/// with "The file "FILE" has no property to measure besides its grouping column." when no
/// property remains.
std::optional<TGroupAnswer> askGroupColumns(TPrompter& prompter, QWidget* parent,
                                            const statorium::TGroupTable& table,
                                            bool severalProperties);

/// Of more than two groups, asks which two to compare ("First group", then "Second group" of
/// the others) and keeps those, in that order; two groups stay as they are. False when a
/// question is cancelled.
bool askTwoGroups(TPrompter& prompter, QWidget* parent, statorium::TGrouping& grouping);

/// Asks "Order of the groups": as the rows show them (first appearance, the default) or sorted
/// (numbers by their value, then texts). Nothing is asked of fewer than two groups. Nothing
/// when the user cancels; whether to sort otherwise.
std::optional<bool> askGroupsSorted(TPrompter& prompter, QWidget* parent,
                                    const statorium::TGrouping& grouping);
