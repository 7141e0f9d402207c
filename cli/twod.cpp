/*
 * Runs the "twod" command. parse collects the options, and run reads the statobject and checks
 * that it has two properties and that both chosen numbers exist. It then keeps only the rows
 * complete in that pair, requires each property to vary, and passes them to
 * TwoDimensionalAnalysis, with X first and Y second. The report lines are printed, with p-values
 * when asked for. If the analysis throws, the lines it had produced are printed before the
 * exception goes on.
 */
#include "cli/twod.h"

#include <optional>
#include <ostream>

#include "cli/arguments.h"
#include "cli/output.h"
#include "core/base/errors.h"
#include "core/model/statsobject.h"
#include "core/numeric/quantiles.h"
#include "core/stats/objectmeasures.h"
#include "core/stats/pvaluelines.h"
#include "core/stats/twodanalysis.h"

namespace statorium::cli {

namespace {

// The parsed command line. x and y default to the first two properties.
struct TwoDOptions {
  std::string file;
  int x = 1, y = 2;  // property numbers from 1
  bool independent = false;
  bool pValues = false;
};

TwoDOptions parse(const std::vector<std::string>& args) {
  TwoDOptions o;
  // The lambda returns true for each option it consumes. Returning false leaves the word to
  // readFileAndOptions.
  o.file = readFileAndOptions(args, [&o](const std::string& a, ArgumentReader& in) {
    if (a == "--x") {
      o.x = static_cast<int>(in.nextInteger("property number", 1, 1 << 30));
    } else if (a == "--y") {
      o.y = static_cast<int>(in.nextInteger("property number", 1, 1 << 30));
    } else if (a == "--independent") {
      o.independent = true;
    } else if (a == "--p-values") {
      o.pValues = true;
    } else {
      return false;
    }
    return true;
  });
  // A property paired with itself would be "analysed" into verdicts that mean nothing.
  if (o.x == o.y) throw UsageError{"--x and --y name the same property " + std::to_string(o.x)};
  return o;
}

void run(const std::vector<std::string>& args, std::ostream& out) {
  const TwoDOptions o = parse(args);
  TStatsObject obj;
  obj.readObject(o.file);
  printNotes(obj.notes);
  // The window ignores such a statobject silently; here nothing printed would look like success.
  if (obj.propCount() < 2)
    throw Error("The statobject has fewer than two properties: no two-dimensional analysis.");
  // Both numbers are checked against the count. For example, --y 5 on three properties gives "has
  // no property 5".
  for (int p : {o.x, o.y})
    if (p > obj.propCount()) throw missingProperty(o.file, std::to_string(p));
  long long dropped = 0;
  // The numbers become indices from 0, and dropped counts the rows lacking either value.
  const TStatsObject pair = obj.completeRows({o.x - 1, o.y - 1}, &dropped);
  // A note is printed only when some row was dropped.
  if (dropped > 0) printNotes({incompleteRowsNote(o.file, dropped)});
  // A property without spread is named, as the window names it.
  requireVaryingProperty(pair.Prop(0), o.x - 1);
  // Each property of the pair is checked with its index in the file.
  requireVaryingProperty(pair.Prop(1), o.y - 1);
  T2DAnalysis result;
  try {
    TwoDimensionalAnalysis(pair.Prop(0), pair.Prop(1), o.independent, result);
  } catch (...) {
    for (const std::string& line : result.lines) out << line << "\n";  // shown behind the error
    throw;
  }
  // withTwoDPValues takes the report lines and result.p; without --p-values, the lines are printed
  // unchanged.
  for (const std::string& line : o.pValues ? withTwoDPValues(result.lines, result.p) : result.lines)
    out << line << "\n";
}

}  // namespace

Command twoDCommand() {
  return {"twod", "FILE [--x I] [--y J] [--independent] [--p-values] [--header yes|no|auto]",
          "The two-dimensional analysis of properties I (default 1, the X variable) and J\n"
          "(default 2, the Y variable), two different ones, of the statobject FILE, with\n"
          "\"Independent properties\" checked when --independent is given. Prints the report;\n"
          "--p-values adds each verdict's exact p-value after it.",
          run};
}

}  // namespace statorium::cli
