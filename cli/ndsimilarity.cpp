#include "cli/ndsimilarity.h"

#include <ostream>

#include "cli/output.h"
#include "core/ndsimilarity.h"

namespace statorium::cli {

namespace {

void run(const std::vector<std::string>& args, std::ostream& out) {
  for (const std::string& a : args)
    if (a.size() > 1 && a[0] == '-') throw UsageError{"unknown option '" + a + "'"};
  if (args.size() < 2) throw UsageError{"at least two files are needed"};
  std::vector<TStatsObject> objects;
  ReadNotes notes;
  for (const std::string& file : args) objects.push_back(loadNCheckObject(file, {}, &notes));
  printNotes(notes);
  NSimilarityResults results;
  try {
    NSimilarityCheck(objects, results);
  } catch (...) {
    printLines(out, results.textResults);  // a failure of the last block comes after these
    throw;
  }
  printLines(out, results.textResults);
  out << "\n";
  printLines(out, results.normalResults);
}

}  // namespace

Command ndSimilarityCommand() {
  return {"nd-similarity", "FILE FILE [FILE...]",
          "The multi-dimensional similarity check of all statobject files (.sta, .csv) in order,\n"
          "each with the rows complete in all its properties. A file that cannot be read is an\n"
          "error. Prints the \"Many series check results\" lines, an empty line, the \"Normal law\n"
          "check results\" lines.",
          run};
}

}  // namespace statorium::cli
