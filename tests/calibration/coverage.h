#pragma once
// The coverage of the 95% intervals the program prints: the share of samples whose printed
// interval holds the true value, for the main window's characteristics (normal samples) and the
// two-dimensional report's means, deviations, correlation and regression coefficients (normal
// pairs). Shared by the calibration program and its seeded run in the tests.

#include <cstdint>
#include <string>
#include <vector>

namespace statorium::calibration {

/// One printed interval at one size: how many of `samples` intervals held the true value.
/// `samples` leaves out the samples where the interval was not printed (the regression's
/// coefficients follow only a verdict of dependence).
struct Coverage {
  std::string interval;
  int size = 0;
  int covered = 0, samples = 0;
};

/// The intervals' coverage at each of `sizes`, `samples` samples each, drawn from `seed`.
std::vector<Coverage> measureCoverage(int samples, const std::vector<int>& sizes, uint64_t seed);

}  // namespace statorium::calibration
