/*
 * Registers the "dependence" command. It reads the complete rows of a statobject file and prints
 * the reading's notes. It then prints two grids from PartialAndMultipleCorrelations: the sample
 * partial correlations first, then the sample correlations.
 */
#include "cli/dependence.h"
#include "cli/output.h"

#include "cli/nd.h"  // printGrid
#include "core/model/statsobject.h"
#include "core/stats/dependence.h"

namespace statorium::cli {

namespace {

void run(const std::vector<std::string>& args, std::ostream& out) {
  if (args.empty()) throw UsageError{"missing FILE"};
  // A lone "-" is taken as the file name; only a longer argument that starts with '-' is rejected
  // as an option.
  if (args[0].size() > 1 && args[0][0] == '-') throw UsageError{"unknown option '" + args[0] + "'"};
  if (args.size() > 1) throw UsageError{"unexpected argument '" + args[1] + "'"};
  TStatsObject obj;
  ReadNotes notes;
  readObjectOfCompleteRows(obj, args[0], {}, &notes);
  // The notes go out before any grid, so a warning about the reading precedes the results it
  // affects.
  printNotes(notes);
  const PropertyDependence d = PartialAndMultipleCorrelations(obj);
  // The titles without the window's instructions for the mouse.
  printGrid(out, "Sample partial correlations", d.gPR);
  printGrid(out, "Sample correlations", d.gMR);
}

}  // namespace

Command dependenceCommand() {
  return {"dependence", "FILE [--header yes|no|auto]",
          "\"Evaluate\" of the property dependence page for the statobject FILE. Prints the grids\n"
          "\"Sample partial correlations\" and \"Sample correlations\".",
          run};
}

}  // namespace statorium::cli
