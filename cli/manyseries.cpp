#include "cli/manyseries.h"

#include <ostream>

#include "cli/arguments.h"
#include "cli/output.h"
#include "core/checkseries.h"
#include "core/effectsizes.h"
#include "core/manyseries.h"
#include "core/pvaluelines.h"
#include "core/quantiles.h"

namespace statorium::cli {

namespace {

void run(const std::vector<std::string>& args, std::ostream& out) {
  std::vector<TValues> series;
  bool pValues = false, effects = false;
  PropertyOption property;
  const std::vector<std::string> files = readFilesFlagsAndProperty(
      args, {{"--p-values", &pValues}, {"--effects", &effects}}, property);
  if (files.size() < 2) throw UsageError{"at least two files are needed"};
  // As in the window, a file that cannot be read ends the run before any line.
  ReadNotes notes;
  for (const std::string& file : files) series.push_back(loadSeries(file, property, notes));
  printNotes(notes);
  ManySeriesLines lines = ManySeriesCheck(series);
  if (pValues) lines = withManySeriesPValues(std::move(lines));
  printLines(out, lines.bartlett);
  out << "\n";
  printLines(out, lines.variance);
  out << "\n";
  printLines(out, lines.rank);
  if (!effects) return;
  out << "\n";
  printLines(out, manySeriesEffectLines(series));
}

}  // namespace

Command manySeriesCommand() {
  return {"many-series",
          "FILE FILE [FILE...] [--property N|NAME] [--effects] [--p-values] "
          "[--header yes|no|auto]",
          "The many-series similarity check of all files in order (property N of each, or the\n"
          "property named NAME; default the first): Bartlett's criterion lines, an empty line,\n"
          "the analysis of variance lines, an empty line, the H-criterion lines.\n"
          "--p-values prints each verdict's exact p-value after it. --effects adds an empty line,\n"
          "Eta^2 and Omega^2.",
          run};
}

}  // namespace statorium::cli
