#include "cli/twoseries.h"

#include <ostream>

#include "cli/arguments.h"
#include "cli/output.h"
#include "core/effectsizes.h"
#include "core/pvaluelines.h"
#include "core/quantiles.h"
#include "core/twoseries.h"

namespace statorium::cli {

namespace {

void run(const std::vector<std::string>& args, std::ostream& out) {
  bool dependent = false, pValues = false, effects = false;
  PropertyOption property;
  const std::vector<std::string> files = readFilesFlagsAndProperty(
      args, {{"--dependent", &dependent}, {"--p-values", &pValues}, {"--effects", &effects}},
      property);
  if (files.size() != 2) throw UsageError{"two files are needed"};
  // A file that cannot be read, or holds no number, is an error: the window would leave it out
  // and say that two series are needed, which here would look like a result.
  ReadNotes notes;
  const TValues first = loadSeries(files[0], property, notes);
  const TValues second = loadSeries(files[1], property, notes);
  printNotes(notes);
  std::vector<std::string> uLines, normalLines;
  TwoSeriesPValues p;
  try {
    TwoSeriesCheck(first, second, dependent, uLines, normalLines, &p);
  } catch (...) {
    printLines(out, uLines);  // what the window shows before the error box
    throw;
  }
  if (pValues) addTwoSeriesPValues(uLines, normalLines, p);
  printLines(out, uLines);
  out << "\n";
  printLines(out, normalLines);
  if (!effects) return;
  out << "\n";
  std::vector<std::string> effectLines;
  try {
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
          "[--header yes|no|auto]",
          "The two-series similarity check with FIRST and SECOND in that order (property N of\n"
          "each, or the property named NAME; default the first): the U-criterion lines, an empty\n"
          "line, the F- and t-criterion lines (paired series with --dependent).\n"
          "--p-values prints each verdict's exact p-value after it. --effects adds an empty line\n"
          "and the difference of means, Hedges' g and the ratio of variances with their 95 %\n"
          "intervals.",
          run};
}

}  // namespace statorium::cli
