#include "cli/experiment.h"

#include <array>
#include <cstdint>
#include <ostream>

#include "cli/arguments.h"
#include "cli/lawoptions.h"
#include "cli/output.h"
#include "core/base/memorylimits.h"
#include "core/numeric/quantiles.h"
#include "core/session/experiment.h"
#include "core/stats/pvaluelines.h"

namespace statorium::cli {

namespace {

void run(const std::vector<std::string>& args, std::ostream& out) {
  ArgumentReader in(args);
  LawOptions options;
  std::optional<long long> size, checks, seed;
  bool pValues = false;
  while (!in.done()) {
    const std::string a = in.next("argument");
    if (options.take(a, in)) continue;
    if (a == "--size")
      size = in.nextInteger("size", 0, 2147483647);
    else if (a == "--checks")
      checks = in.nextInteger("checks", 0, 2147483647);
    else if (a == "--seed")
      seed = in.nextInteger("seed", INT64_MIN, INT64_MAX);
    else if (a == "--p-values")
      pValues = true;
    else
      throw UsageError{"unexpected argument '" + a + "'"};
  }
  if (!options.law) throw UsageError{"missing --law"};
  if (!size) throw UsageError{"missing --size"};
  if (!checks) throw UsageError{"missing --checks"};
  ExperimentPlan plan;
  plan.law = *options.law;
  plan.parameters = options.parameters();
  plan.size = static_cast<int>(*size);
  plan.checks = static_cast<int>(*checks);
  // The series are kept for the pair table; the table itself is printed row by row.
  requireMemory(experimentBytes(plan.size, plan.checks, false));
  TRandomSource random =
      seed ? TRandomSource(static_cast<uint64_t>(*seed)) : TRandomSource::fromClock();
  TExperiment experiment(plan, random);

  // The grid is printed row by row as the window fills it, so the rows of the checks made
  // before an error stay printed.
  out << "Evaluation details\n";
  printRow(out, kExperimentDetailsHeader);
  for (int c = 0; c < experiment.checkCount(); ++c) {
    printRow(out, experiment.runCheck());
    if (!pValues) continue;
    // Under each verdict cell its p-value, in the same column.
    std::array<std::string, 4> p;
    for (size_t k = 0; k < 2; ++k)
      if (experiment.lastPValues()[k]) p[2 * k + 1] = pValueText(*experiment.lastPValues()[k]);
    printRow(out, p);
  }
  out << "\t\t\t\n\n";  // the grid's last, empty row
  std::vector<long double> resultP;
  const std::vector<std::string> results = experiment.results(&resultP);
  printLines(out, pValues ? withPValueLines(results, {resultP.begin(), resultP.end()}) : results);
  out << "\nPair match\n";
  for (int i = 0; i < experiment.checksDone(); ++i) {
    std::vector<std::optional<long double>> p;
    printRow(out, experiment.pairRow(i, nullptr, pValues ? &p : nullptr));
    if (!pValues) continue;
    // Under each verdict cell its p-value, in the same column, as in the grid above.
    std::vector<std::string> texts(p.size());
    for (size_t j = 0; j < p.size(); ++j)
      if (p[j]) texts[j] = pValueText(*p[j]);
    printRow(out, texts);
  }
  out << "\n";
}

}  // namespace

Command experimentCommand() {
  return {"experiment",
          "--law exponential|normal|weibull --size N --checks K [--lambda L] [--sigma S --m M] "
          "[--alpha A --beta B] [--seed S] [--p-values]",
          "The average-parameters experiment: K checks of a series of N values of the law\n"
          "(F(x) = 1 - exp(-x^B / A) for the Weibull law, whose estimate is compared with\n"
          "A^(1/B)). Prints the grid \"Evaluation details\", the average lines, an empty line\n"
          "and the grid \"Pair match\". Parameters not given take the window's start values.",
          run};
}

}  // namespace statorium::cli
