// The calibration of every verdict the program prints: each test is run on many samples drawn
// under its null hypothesis, and the share it rejects at the nominal level 0.05 is printed with
// its 95% binomial interval; then the power against a few stated alternatives. Run by
// scripts/calibrate, not by the tests (tests/core/test_calibration.cpp runs a small seeded
// version of the same cases).
//
//   statorium_calibration [--samples K] [--sizes 20,100,1000,10000] [--seed S] [--only TEXT]
//                         [--dump DIR] [--coverage]
//
// --coverage prints instead the coverage of every printed 95% interval
// (tests/calibration/coverage.h), at 20, 100 and 1000 values unless --sizes says otherwise.
// Prints one Markdown table row per case and size; --only keeps the tests whose name holds
// TEXT; --dump writes the samples of the cases R has a textbook test for (sizes up to 100) to
// DIR for scripts/calibrate-r.R.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/calibration/cases.h"
#include "tests/calibration/coverage.h"

// The coverage table of the printed intervals (--coverage) instead of the levels.
int printCoverage(const statorium::calibration::Options& o, bool sizesGiven) {
  const std::vector<int> sizes = sizesGiven ? o.sizes : std::vector<int>{20, 100, 1000};
  std::printf("| Interval | n | Covered | Rate | 95%% interval |\n");
  std::printf("|---|---:|---:|---:|---|\n");
  for (const statorium::calibration::Coverage& c :
       statorium::calibration::measureCoverage(o.samples, sizes, o.seed)) {
    const statorium::calibration::Interval w =
        statorium::calibration::wilson(c.covered, c.samples);
    std::printf("| %s | %d | %d / %d | %.1f %% | %.1f - %.1f %% |\n", c.interval.c_str(), c.size,
                c.covered, c.samples, 100.0 * c.covered / c.samples, 100 * w.low, 100 * w.high);
  }
  return 0;
}

int main(int argc, char** argv) {
  statorium::calibration::Options o;
  bool coverage = false, sizesGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--coverage") {
      coverage = true;
    } else if (a == "--samples" && hasValue) {
      o.samples = std::atoi(argv[++i]);
    } else if (a == "--seed" && hasValue) {
      o.seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (a == "--only" && hasValue) {
      o.only = argv[++i];
    } else if (a == "--dump" && hasValue) {
      o.dumpDir = argv[++i];
    } else if (a == "--sizes" && hasValue) {
      sizesGiven = true;
      o.sizes.clear();
      std::string list = argv[++i];
      size_t start = 0;
      while (start <= list.size()) {
        const size_t comma = list.find(',', start);
        const std::string item =
            list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!item.empty()) o.sizes.push_back(std::atoi(item.c_str()));
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    } else {
      std::fprintf(stderr,
                   "usage: %s [--samples K] [--sizes N,N,...] [--seed S] [--only TEXT] "
                   "[--coverage]\n",
                   argv[0]);
      return 2;
    }
  }
  if (o.samples < 1 || o.sizes.empty()) return 2;
  if (coverage) return printCoverage(o, sizesGiven);
  std::printf("| Test | Data | n | Rejected | Rate | 95%% interval |\n");
  std::printf("|---|---|---:|---:|---:|---|\n");
  for (const statorium::calibration::Result& r : statorium::calibration::runAll(o)) {
    if (r.samples == 0) {  // the test applied to none of the samples
      std::printf("| %s | %s | %d | 0 / 0 | - | - |\n", r.test.c_str(), r.data.c_str(), r.size);
      continue;
    }
    const statorium::calibration::Interval w =
        statorium::calibration::wilson(r.rejected, r.samples);
    std::printf("| %s | %s | %d | %d / %d | %.1f %% | %.1f - %.1f %% |\n", r.test.c_str(),
                r.data.c_str(), r.size, r.rejected, r.samples, 100.0 * r.rejected / r.samples,
                100 * w.low, 100 * w.high);
    std::fflush(stdout);
  }
  return 0;
}
