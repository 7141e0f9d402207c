#include "cli/twod.h"

#include <optional>
#include <ostream>

#include "cli/arguments.h"
#include "cli/output.h"
#include "core/errors.h"
#include "core/objectmeasures.h"
#include "core/quantiles.h"
#include "core/statsobject.h"
#include "core/twodanalysis.h"

namespace statorium::cli {

namespace {

struct TwoDOptions {
  std::string file;
  int x = 1, y = 2;  // property numbers from 1
  bool independent = false;
  bool pValues = false;
};

TwoDOptions parse(const std::vector<std::string>& args) {
  TwoDOptions o;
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

// The p-value that belongs after a report line, when the line is a verdict the run reached;
// `parabolic` tells the parabolic model's block from the linear one's.
std::optional<long double> pValueAfter(const std::string& line, const TwoDPValues& p,
                                       bool parabolic) {
  const auto starts = [&line](const char* begin) { return line.rfind(begin, 0) == 0; };
  if (starts("R<>0 (") || starts("R=0 (")) return p.R;
  if (starts("Ro<>0 (") || starts("Ro=0 (")) return p.Ro;
  if (line == "It is normal law." || line == "It is not normal law.") return p.normal;
  if (line == "Facts are similar." || line == "Facts are not similar.") return p.similar;
  if (line == "Facts are independent." || line == "There is linear regressive dependence." ||
      line == "There is linear functional dependence.")
    return p.dependence;
  if (line == "a=0" || line == "a<>0") return p.a;
  if (line == "b=0" || line == "b<>0") return p.b;
  if (line == "Model is good." || line == "Model is not good.")
    return parabolic ? p.parabolicModel : p.linearModel;
  return std::nullopt;
}

void run(const std::vector<std::string>& args, std::ostream& out) {
  const TwoDOptions o = parse(args);
  TStatsObject obj;
  obj.readObject(o.file);
  printNotes(obj.notes);
  // The window ignores such a statobject silently; here nothing printed would look like success.
  if (obj.propCount() < 2)
    throw Error("The statobject has fewer than two properties: no two-dimensional analysis.");
  for (int p : {o.x, o.y})
    if (p > obj.propCount()) throw missingProperty(o.file, std::to_string(p));
  long long dropped = 0;
  const TStatsObject pair = obj.completeRows({o.x - 1, o.y - 1}, &dropped);
  if (dropped > 0) printNotes({incompleteRowsNote(o.file, dropped)});
  // A property without spread is named, as the window names it.
  requireVaryingProperty(pair.Prop(0), o.x - 1);
  requireVaryingProperty(pair.Prop(1), o.y - 1);
  T2DAnalysis result;
  try {
    TwoDimensionalAnalysis(pair.Prop(0), pair.Prop(1), o.independent, result);
  } catch (...) {
    for (const std::string& line : result.lines) out << line << "\n";  // shown behind the error
    throw;
  }
  bool parabolic = false;
  for (const std::string& line : result.lines) {
    out << line << "\n";
    parabolic = parabolic || line == "PARABOLIC MODEL:";
    if (!o.pValues) continue;
    if (const std::optional<long double> p = pValueAfter(line, result.p, parabolic))
      out << pValueText(*p) << "\n";
  }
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
