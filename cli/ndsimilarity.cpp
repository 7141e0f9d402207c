#include "cli/ndsimilarity.h"

#include <initializer_list>
#include <ostream>

#include "cli/arguments.h"
#include "cli/output.h"
#include "core/ndsimilarity.h"
#include "core/quantiles.h"

namespace statorium::cli {

namespace {

// The lines of a block with the p-value after each verdict (the line before an empty one, or
// the last), when asked for and when the block is a check's (not the "You need ..." line).
std::vector<std::string> withPValues(std::vector<std::string> lines,
                                     std::initializer_list<long double> pValues, bool wanted) {
  if (!wanted || lines.size() < 4) return lines;
  std::vector<std::string> out;
  auto p = pValues.begin();
  for (size_t i = 0; i < lines.size(); ++i) {
    out.push_back(lines[i]);
    const bool verdict = lines[i].rfind("Accepted", 0) == 0 || lines[i].rfind("Rejected", 0) == 0;
    if (verdict && p != pValues.end()) out.push_back(pValueText(*p++));
  }
  return out;
}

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
  printLines(out,
             withPValues(results.textResults, {results.pCovariances, results.pMeans}, pValues));
  out << "\n";
  printLines(out, withPValues(results.normalResults, {results.pNormal}, pValues));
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
