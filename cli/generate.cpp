/*
 * Registers the "generate" command, which draws a series from a chosen law, saves it to a file and
 * prints its evaluation lines. run reads the arguments in order: LawOptions takes the law and its
 * parameters, and the rest are handled here. --law, --size and --out are required. The memory
 * check comes before any value is drawn. With a seed, the random source is seeded from it, so the
 * same seed gives the same series. Without one, the source is seeded from the clock.
 * saveAndEvaluateSeries writes the values and returns the lines, plus one optional p-value per
 * line that --p-values appends.
 */
#include "cli/generate.h"

#include <cstdint>
#include <ostream>

#include "cli/arguments.h"
#include "cli/lawoptions.h"
#include "cli/output.h"
#include "core/base/memorylimits.h"
#include "core/numeric/quantiles.h"
#include "core/session/series.h"
#include "core/stats/pvaluelines.h"

namespace statorium::cli {

namespace {

void run(const std::vector<std::string>& args, std::ostream& out) {
  ArgumentReader in(args);
  LawOptions options;
  std::optional<long long> size, seed;
  std::string outPath;
  bool pValues = false;
  while (!in.done()) {
    const std::string a = in.next("argument");
    // Law options are offered to LawOptions first, so an option it takes never reaches the
    // unexpected-argument branch below.
    if (options.take(a, in)) continue;
    if (a == "--size") {
      // The upper bound is INT_MAX, so the later cast to int cannot overflow.
      size = in.nextInteger("size", 0, 2147483647);
    } else if (a == "--out") {
      outPath = in.next("output path");
    } else if (a == "--seed") {
      // Any 64-bit value is accepted. A negative seed becomes a large unsigned seed through the
      // conversion to uint64_t.
      seed = in.nextInteger("seed", INT64_MIN, INT64_MAX);
    } else if (a == "--p-values") {
      pValues = true;
    } else {
      throw UsageError{"unexpected argument '" + a + "'"};
    }
  }
  if (!options.law) throw UsageError{"missing --law"};
  if (!size) throw UsageError{"missing --size"};
  if (outPath.empty()) throw UsageError{"missing --out"};
  // The law was checked to be present just above.
  const std::optional<SeriesLaw> law = options.law;
  const SeriesParameters p = options.parameters();
  requireMemory(seriesCreationBytes(*size));
  TRandomSource random =
      seed ? TRandomSource(static_cast<uint64_t>(*seed)) : TRandomSource::fromClock();
  TValues values = generateSeries(*law, p, static_cast<int>(*size), random);
  // Filled by saveAndEvaluateSeries and used only when --p-values is given.
  std::vector<std::optional<long double>> checks;
  const std::vector<std::string> lines =
      saveAndEvaluateSeries(*law, p, values, outPath, &checks);
  printLines(out, pValues ? withPValueLines(lines, checks) : lines);
}

}  // namespace

Command generateCommand() {
  return {"generate",
          "--law exponential|normal|weibull --size N [--lambda L] [--sigma S --m M] "
          "[--alpha A --beta B] --out PATH [--seed S] [--p-values]",
          "Series creation: generates N values of the law (F(x) = 1 - exp(-x^B / A) for the\n"
          "Weibull law), writes them to PATH as a sample text file and prints the evaluation\n"
          "lines. Parameters not given take the window's start values; the same seed gives the\n"
          "same series.",
          run};
}

}  // namespace statorium::cli
