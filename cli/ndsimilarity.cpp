/*
 * Builds the "nd-similarity" command, whose run gathers statobjects in one of two ways. With --by,
 * one table's rows are split by a column into groups, and each group's object is kept. Without it,
 * each named file is loaded as an object. All the objects go to NSimilarityCheck, and run prints
 * its text lines, an empty line and its normal-law lines. With --p-values, both line lists are
 * first rewritten by withSimilarityPValues. If the check throws, the text lines it filled are
 * printed before the exception goes on.
 */
#include "cli/ndsimilarity.h"

#include <initializer_list>
#include <ostream>

#include "cli/arguments.h"
#include "cli/groups.h"
#include "cli/output.h"
#include "core/numeric/quantiles.h"
#include "core/stats/ndsimilarity.h"
#include "core/stats/pvaluelines.h"

namespace statorium::cli {

namespace {

void run(const std::vector<std::string>& args, std::ostream& out) {
  bool pValues = false;
  // rest is a mutable copy: the group options are taken from it first, and what remains is read as
  // files and the --p-values flag.
  std::vector<std::string> rest = args;
  const GroupOptions groups = takeGroupOptions(rest, true);
  const std::vector<std::string> files = readFilesAndFlags(rest, {{"--p-values", &pValues}});
  std::vector<TStatsObject> objects;
  if (!groups.by.empty()) {
    // With --by, the groups all come from one table, so any other count of files is refused.
    if (files.size() != 1) throw UsageError{"--by takes one FILE"};
    std::vector<PropertySource> measured;
    for (const std::string& p : groups.properties) {
      // Digits are a number from 1 and, as a header may name a column so, a name too.
      const bool digits = p.size() < 10 && p.find_first_not_of("0123456789") == std::string::npos;
      if (digits && std::stoi(p) < 1) throw UsageError{"bad property number '" + p + "'"};
      // A name is passed with the number 1 beside it, so the number argument is never below 1.
      measured.push_back(measuredSource(files[0], digits ? std::stoi(p) : 1, p));
    }
    // Each group's object is moved into objects in the order readGroups returns the groups.
    for (TGroup& g : readGroups(files[0], groups, measured, 2, out).groups)
      objects.push_back(std::move(g.object));
  } else {
    // The check compares objects with one another, so fewer than two files is a usage error.
    if (files.size() < 2) throw UsageError{"at least two files are needed"};
    ReadNotes notes;
    // The notes of all files accumulate in one list and are printed once after every file has
    // loaded. A load that throws ends the run before any note is printed.
    for (const std::string& file : files) objects.push_back(loadNCheckObject(file, {}, &notes));
    printNotes(notes);
  }
  NSimilarityResults results;
  // results lives outside the try, so the lines the check filled before failing can still be
  // printed in the handler.
  try {
    NSimilarityCheck(objects, results);
  } catch (...) {
    printLines(out, results.textResults);  // a failure of the last block comes after these
    throw;
  }
  // The text lines take the covariance and mean p-values, and the normal-law lines take only
  // pNormal.
  if (pValues) {
    results.textResults =
        withSimilarityPValues(results.textResults, {results.pCovariances, results.pMeans});
    results.normalResults = withSimilarityPValues(results.normalResults, {results.pNormal});
  }
  printLines(out, results.textResults);
  out << "\n";
  printLines(out, results.normalResults);
}

}  // namespace

// The command's name, its usage line, its help text and run as its handler.
Command ndSimilarityCommand() {
  return {"nd-similarity",
          "FILE FILE [FILE...] [--p-values] [--header yes|no|auto] | FILE --by COLUMN "
          "[--properties a,b,c] [--groups A,B,...] [...]",
          "The multi-dimensional similarity check of all statobject files (.sta, .csv, and the\n"
          "SPSS, Stata, SAS and spreadsheet files) in order, each with the rows complete in all\n"
          "its properties. A file that cannot be read is an error. Prints the \"Many series check\n"
          "results\" lines, an empty line, the \"Normal law check results\" lines; --p-values\n"
          "adds each verdict's exact p-value after it.\n"
          "With --by, FILE is one table whose column COLUMN (a name, or its number among all the\n"
          "columns) splits its rows into groups, one per distinct value, in the order of first\n"
          "appearance or as --groups chooses them; each group is a statobject of the properties\n"
          "--properties names (names, or numbers from 1; every other property by default), and a\n"
          "line \"Groups: A (n=37), B (n=45)\" names them first. Rows whose group or a value is\n"
          "missing are left out.",
          run};
}

}  // namespace statorium::cli
