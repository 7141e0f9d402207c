/*
 * Runs the "regression" command. It reads FILE and a property number K counted from 1, with
 * --p-values allowed anywhere among them. It then loads the statobject with only its complete rows
 * and prints the regression of property K on the other properties: two grids, then the result
 * lines.
 */
#include "cli/regression.h"

#include "cli/arguments.h"
#include "cli/nd.h"  // printGrid
#include "cli/output.h"
#include "core/base/errors.h"
#include "core/model/statsobject.h"
#include "core/numeric/quantiles.h"
#include "core/stats/dependence.h"
#include "core/stats/pvaluelines.h"

namespace statorium::cli {

namespace {

void run(const std::vector<std::string>& args, std::ostream& out) {
  ArgumentReader in(args);
  std::string file;
  long long k = 0;
  int positional = 0;
  bool pValues = false;
  while (!in.done()) {
    const std::string& a = in.peek();
    // --p-values is handled before the positional count, so it may come before, between or after
    // FILE and K.
    if (a == "--p-values") {
      in.next("--p-values");
      pValues = true;
      continue;
    }
    // Any other word that starts with a dash is refused, while a lone "-" is taken as a positional
    // argument.
    if (a.size() > 1 && a[0] == '-') throw UsageError{"unknown option '" + a + "'"};
    if (positional == 0) {
      file = in.next("FILE");
    } else if (positional == 1) {
      // K is limited to 1..2^30, so the narrowing to int below cannot overflow.
      k = in.nextInteger("property number", 1, 1 << 30);
    } else {
      throw UsageError{"unexpected argument '" + a + "'"};
    }
    ++positional;
  }
  if (positional == 0) throw UsageError{"missing FILE"};
  if (positional == 1) throw UsageError{"missing K"};
  TStatsObject obj;
  ReadNotes notes;
  readObjectOfCompleteRows(obj, file, {}, &notes);
  printNotes(notes);
  // The upper bound can only be checked once the file is read. For example, K = 5 on an object
  // with 4 properties gives "has no property 5".
  if (k > obj.propCount()) throw missingProperty(file, std::to_string(k));
  // As if the cell of property K in "Sample correlations" were clicked.
  const int property = static_cast<int>(k - 1);
  const TRegression r =
      RegressionOnOtherProperties(obj, property, multipleCorrelationText(obj, property));
  printGrid(out, kRegressionParametersTitle, r.gA);
  printGrid(out, RegressionIntervals::kTitle, r.g2);
  // Without --p-values, the result lines are printed as the regression made them.
  printLines(out, pValues ? withRegressionPValue(r.textResults, r.pModel) : r.textResults);
}

}  // namespace

Command regressionCommand() {
  return {"regression", "FILE K [--p-values] [--header yes|no|auto]",
          "The regression window for property K of the statobject FILE, as if its cell in\n"
          "\"Sample correlations\" were clicked: the grids \"Regression parameters\" and\n"
          "\"Intervals\", then the \"Results\" lines. A correlation that is not important ends\n"
          "the run with the window's message. --p-values prints the model check's exact p-value\n"
          "after its verdict.",
          run};
}

}  // namespace statorium::cli
