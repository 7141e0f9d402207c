/*
 * Registers the "many-series" command, which compares several series for similarity. run first
 * removes the grouping options, then reads the files, the two flags and the property. With --by,
 * it needs one file and an explicit property, and each group becomes a series. Without --by, it
 * needs at least two files, each loaded as one series. ManySeriesCheck returns three blocks of
 * lines: Bartlett's, the analysis of variance and the H-criterion. They are printed in that order,
 * separated by empty lines. --p-values extends the verdicts first, and --effects adds the
 * effect-size lines computed from the same series.
 */
#include "cli/manyseries.h"

#include <ostream>

#include "cli/arguments.h"
#include "cli/groups.h"
#include "cli/output.h"
#include "core/numeric/quantiles.h"
#include "core/session/checkseries.h"
#include "core/stats/effectsizes.h"
#include "core/stats/manyseries.h"
#include "core/stats/pvaluelines.h"

namespace statorium::cli {

namespace {

void run(const std::vector<std::string>& args, std::ostream& out) {
  std::vector<TValues> series;
  bool pValues = false, effects = false;
  PropertyOption property;
  std::vector<std::string> rest = args;
  // Grouping options are taken out first, so readFilesFlagsAndProperty sees only the remaining
  // arguments. "--properties" is not accepted here and stays among them.
  const GroupOptions groups = takeGroupOptions(rest, false);
  const std::vector<std::string> files = readFilesFlagsAndProperty(
      rest, {{"--p-values", &pValues}, {"--effects", &effects}}, property);
  if (!groups.by.empty()) {
    if (files.size() != 1) throw UsageError{"--by takes one FILE"};
    // The property must be named because the grouping column may itself be the first column.
    if (!property.given) throw UsageError{"--by needs --property N|NAME"};
    // At least two groups are required, matching the two-file minimum of the file form.
    series = groupSeries(readGroups(
        files[0], groups, {measuredSource(files[0], property.number, property.name)}, 2, out));
  } else {
    if (files.size() < 2) throw UsageError{"at least two files are needed"};
    // As in the window, a file that cannot be read ends the run before any line.
    ReadNotes notes;
    // Notes from every file collect in one list and are printed once, after all files have loaded.
    for (const std::string& file : files) series.push_back(loadSeries(file, property, notes));
    printNotes(notes);
  }
  ManySeriesLines lines = ManySeriesCheck(series);
  // The p-value form replaces the lines, so every block printed below carries the p-values.
  if (pValues) lines = withManySeriesPValues(std::move(lines));
  printLines(out, lines.bartlett);
  out << "\n";
  printLines(out, lines.variance);
  out << "\n";
  printLines(out, lines.rank);
  if (!effects) return;
  out << "\n";
  // The effect sizes use the same series as the check, whether they came from groups or from
  // files.
  printLines(out, manySeriesEffectLines(series));
}

}  // namespace

Command manySeriesCommand() {
  return {"many-series",
          "FILE FILE [FILE...] [--property N|NAME] [--effects] [--p-values] "
          "[--header yes|no|auto] | FILE --by COLUMN --property N|NAME [--groups A,B,...] [...]",
          "The many-series similarity check of all files in order (property N of each, or the\n"
          "property named NAME; default the first): Bartlett's criterion lines, an empty line,\n"
          "the analysis of variance lines, an empty line, the H-criterion lines.\n"
          "--p-values prints each verdict's exact p-value after it. --effects adds an empty line,\n"
          "Eta^2 and Omega^2.\n"
          "With --by, FILE is one table whose column COLUMN (a name, or its number among all the\n"
          "columns) splits its rows into groups, one per distinct value, in the order of first\n"
          "appearance or as --groups chooses them; each group is a series, and a line\n"
          "\"Groups: A (n=37), B (n=45)\" names them first. Rows whose group or value is missing\n"
          "are left out.",
          run};
}

}  // namespace statorium::cli
