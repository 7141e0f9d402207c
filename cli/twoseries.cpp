/*
 * Runs the "two-series" command. It first obtains two series of values, in one of two ways. With
 * --by, one table's column splits its rows into exactly two groups, and each group's values of the
 * chosen property form a series. Without --by, that property is loaded from each of two files.
 * TwoSeriesCheck then fills the U-criterion lines and the F- and t-criterion lines, which are
 * printed with an empty line between them, optionally with p-values. --effects appends effect-size
 * lines. If either computation throws, the lines it had filled are printed before the exception
 * goes on.
 */
#include "cli/twoseries.h"

#include <ostream>

#include "cli/arguments.h"
#include "cli/groups.h"
#include "cli/output.h"
#include "core/numeric/quantiles.h"
#include "core/stats/effectsizes.h"
#include "core/stats/pvaluelines.h"
#include "core/stats/twoseries.h"

namespace statorium::cli {

namespace {

void run(const std::vector<std::string>& args, std::ostream& out) {
  bool dependent = false, pValues = false, effects = false;
  PropertyOption property;
  // A mutable copy: the group options are taken out first, and what remains is read as files,
  // flags and --property.
  std::vector<std::string> rest = args;
  const GroupOptions groups = takeGroupOptions(rest, false);
  const std::vector<std::string> files = readFilesFlagsAndProperty(
      rest, {{"--dependent", &dependent}, {"--p-values", &pValues}, {"--effects", &effects}},
      property);
  TValues first, second;
  if (!groups.by.empty()) {
    if (files.size() != 1) throw UsageError{"--by takes one FILE"};
    // In grouped mode, the measured column has to be named, since the table holds more than the
    // grouping column.
    if (!property.given) throw UsageError{"--by needs --property N|NAME"};
    // --groups is either absent or names exactly two groups.
    if (!groups.groups.empty() && groups.groups.size() != 2)
      throw UsageError{"--groups must name two groups"};
    // Which two of more groups to compare is the user's to say, not the order of the rows'.
    const TGroupTable table = readGroupTable(files[0]);
    // The grouping column is resolved on the table from the --by text, by name or by number.
    const int column = groupColumnOf(table, groups.by);
    const int measured =
        measuredPropertyOf(table, measuredSource(files[0], property.number, property.name));
    TGroupChoice choice;
    // An empty name list leaves the groups in whatever order splitByGroups gives them.
    choice.names = groups.groups;
    const TGrouping grouping = splitByGroups(table, column, {measured}, choice);
    // For example, a column with values A, B and C and no --groups gives three groups. The error
    // then lists "A, B, C" and asks for a choice. The error is raised before the grouping's notes
    // are printed.
    if (grouping.groups.size() != 2) {
      std::string names;
      // The first name is added without a separator, and each later one after ", ".
      for (const TGroup& g : grouping.groups) names += (names.empty() ? "" : ", ") + g.name;
      throw UsageError{"the column \"" + grouping.column + "\" of \"" + files[0] + "\" has " +
                       std::to_string(grouping.groups.size()) + " groups (" + names +
                       "): choose two with --groups A,B"};
    }
    printNotes(grouping.notes);
    out << groupsLine(grouping) << "\n";
    // The first group is the first series and the second group the second, which fixes their order
    // in the check.
    const std::vector<TValues> series = groupSeries(grouping);
    first = series[0];
    second = series[1];
  } else {
    if (files.size() != 2) throw UsageError{"two files are needed"};
    // A file that cannot be read, or holds no number, is an error: the window would leave it
    // out and say that two series are needed, which here would look like a result.
    ReadNotes notes;
    // Both files are read with the same property option into one shared notes list, which is
    // printed once after both have loaded.
    first = loadSeries(files[0], property, notes);
    second = loadSeries(files[1], property, notes);
    printNotes(notes);
  }
  std::vector<std::string> uLines, normalLines;
  // The check fills p so that addTwoSeriesPValues can attach the values to the lines afterwards.
  TwoSeriesPValues p;
  try {
    TwoSeriesCheck(first, second, dependent, uLines, normalLines, &p);
  } catch (...) {
    // Only the U-criterion lines are printed here; any normal-law lines filled before the failure
    // are not.
    printLines(out, uLines);  // what the window shows before the error box
    throw;
  }
  if (pValues) addTwoSeriesPValues(uLines, normalLines, p);
  printLines(out, uLines);
  out << "\n";
  printLines(out, normalLines);
  // Without --effects, the run ends after the normal-law lines, with no trailing empty line.
  if (!effects) return;
  out << "\n";
  std::vector<std::string> effectLines;
  try {
    // The effect sizes use the same two series and the same dependent flag as the check.
    twoSeriesEffectLines(first, second, dependent, effectLines);
  } catch (...) {
    printLines(out, effectLines);  // the sizes computed before the failure
    throw;
  }
  printLines(out, effectLines);
}

}  // namespace

Command twoSeriesCommand() {
  return {"two-series",
          "FIRST SECOND [--dependent] [--property N|NAME] [--effects] [--p-values] "
          "[--header yes|no|auto] | FILE --by COLUMN --property N|NAME [--groups A,B] [...]",
          "The two-series similarity check with FIRST and SECOND in that order (property N of\n"
          "each, or the property named NAME; default the first): the U-criterion lines, an empty\n"
          "line, the F- and t-criterion lines (paired series with --dependent).\n"
          "--p-values prints each verdict's exact p-value after it. --effects adds an empty line\n"
          "and the difference of means, Hedges' g and the ratio of variances with their 95 %\n"
          "intervals.\n"
          "With --by, FILE is one table whose column COLUMN (a name, or its number among all the\n"
          "columns) splits its rows into groups, one per distinct value; the two groups, in the\n"
          "order of first appearance or as --groups names them, are the series, after a line\n"
          "\"Groups: A (n=37), B (n=45)\". Rows whose group or value is missing are left out.",
          run};
}

}  // namespace statorium::cli
