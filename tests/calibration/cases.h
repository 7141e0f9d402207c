#pragma once
// The cases of the calibration: every test the program prints a verdict for, run on samples
// drawn under its null hypothesis, and on a few stated alternatives. Shared by the calibration
// program (bench/calibration.cpp) and its small seeded run in the tests, which therefore do not
// depend on the benchmarks.

#include <cstdint>
#include <string>
#include <vector>

namespace statorium::calibration {

struct Options {
  int samples = 2000;                            // samples per case and size
  std::vector<int> sizes{20, 100, 1000, 10000};  // observations per sample (per series, pair)
  uint64_t seed = 20261213;
  std::string only;  // keep the tests whose name holds this text; all when empty
  /// When set, the samples of the cases R has a textbook test for, at sizes up to 100, are
  /// written to this folder for scripts/calibrate-r.R (one file per case and size).
  std::string dumpDir;
};

/// One case at one size: how many of `samples` samples the verdict rejected; `samples` leaves
/// out those the test cannot be applied to (Pearson's criterion with too few classes). `null`
/// tells a sample of the null hypothesis (the rate is the real level) from one of an
/// alternative (the rate is the power).
struct Result {
  std::string test, data;
  bool null = true;
  int size = 0;
  int rejected = 0, samples = 0;
};

/// Runs every case (those that --only keeps) at every size it takes. A case whose samples are
/// all drawn from one seed of its own gives the same counts whatever other cases run.
std::vector<Result> runAll(const Options& options);

/// Wilson's 95% score interval of a binomial proportion k / n.
struct Interval {
  double low = 0, high = 0;
};
Interval wilson(int k, int n);

}  // namespace statorium::calibration
