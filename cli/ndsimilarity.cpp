#include "cli/ndsimilarity.h"

#include <initializer_list>
#include <ostream>

#include "cli/arguments.h"
#include "cli/output.h"
#include "core/ndsimilarity.h"
#include "core/pvaluelines.h"
#include "core/quantiles.h"

namespace statorium::cli {

namespace {

void run(const std::vector<std::string>& args, std::ostream& out) {
  bool pValues = false;
  const std::vector<std::string> files = readFilesAndFlags(args, {{"--p-values", &pValues}});
  if (files.size() < 2) throw UsageError{"at least two files are needed"};
  std::vector<TStatsObject> objects;
  ReadNotes notes;
  for (const std::string& file : files) objects.push_back(loadNCheckObject(file, {}, &notes));
  printNotes(notes);
  NSimilarityResults results;
  try {
    NSimilarityCheck(objects, results);
  } catch (...) {
    printLines(out, results.textResults);  // a failure of the last block comes after these
    throw;
  }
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

Command ndSimilarityCommand() {
  return {"nd-similarity", "FILE FILE [FILE...] [--p-values] [--header yes|no|auto]",
          "The multi-dimensional similarity check of all statobject files (.sta, .csv, and the\n"
          "SPSS, Stata, SAS and spreadsheet files) in order, each with the rows complete in all\n"
          "its properties. A file that cannot be read is an error. Prints the \"Many series check\n"
          "results\" lines, an empty line, the \"Normal law check results\" lines; --p-values\n"
          "adds each verdict's exact p-value after it.",
          run};
}

}  // namespace statorium::cli
