#include "tests/calibration/coverage.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <string_view>

#include "core/base/errors.h"
#include "core/base/numtext.h"
#include "core/model/variants.h"
#include "core/session/sampleanalysis.h"
#include "core/stats/twodanalysis.h"

namespace statorium::calibration {

namespace {

using Engine = std::mt19937_64;

// The characteristics of normal samples of mean 10 and deviation 2: skewness and kurtosis 0,
// variation 0.2. The absolute digression is the mean absolute deviation in deviations,
// sqrt(2 / pi) for the normal law, times the method's sqrt(2 / 3.1415926). The antikurtosis,
// 1 / sqrt(|kurtosis|), is infinite for the normal law and has no row.
struct TrueCharacteristic {
  const char* name;
  int row;
  long double value;
};
const TrueCharacteristic kCharacteristics[] = {
    {"Average", 0, 10},
    {"Standard Deviation", 1, 2},
    {"Skewness", 2, 0},
    {"Coefficient of variation", 3, 0.2L},
    {"Kurtosis", 4, 0},
    {"Absolute digression", 6, std::sqrt(2 / 3.1415926L) * std::sqrt(2 / 3.14159265358979323846L)},
};

// The two-dimensional report's intervals "NAME=V in [L;H]" for pairs with means 10 and 5,
// deviations 2 and 1 and correlation 0.8: the regression y = a + b x has b = 0.8 / 2 and
// a = 5 - 10 b.
const std::map<std::string, long double, std::less<>> kTwoD = {
    {"E{x}", 10}, {"S{x}", 2}, {"E{y}", 5}, {"S{y}", 1}, {"R", 0.8L}, {"a", 1}, {"b", 0.4L}};

bool covers(std::string_view line, long double truth, std::string& name) {
  const size_t eq = line.find('='), in = line.find(" in ["), semi = line.find(';');
  if (eq == std::string_view::npos || in == std::string_view::npos ||
      semi == std::string_view::npos || !line.ends_with("]"))
    return false;
  name = std::string(line.substr(0, eq));
  const long double low = std::stold(std::string(line.substr(in + 5, semi - in - 5)));
  const long double high = std::stold(std::string(line.substr(semi + 1)));
  return low <= truth && truth <= high;
}

}  // namespace

std::vector<Coverage> measureCoverage(int samples, const std::vector<int>& sizes, uint64_t seed) {
  std::vector<Coverage> out;
  // The report's numbers are read back as a user reads them, with a point.
  const DecimalSeparatorScope point('.');
  for (const int n : sizes) {
    Engine e(seed + static_cast<uint64_t>(n));
    std::normal_distribution<double> z;
    std::map<std::string, Coverage> rows;
    const auto count = [&](const std::string& name, bool covered) {
      Coverage& c = rows[name];
      c.interval = name;
      c.size = n;
      ++c.samples;
      c.covered += covered ? 1 : 0;
    };
    for (int s = 0; s < samples; ++s) {
      std::vector<long double> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) {
        const double a = z(e), b = z(e);
        x[static_cast<size_t>(i)] = 10 + 2 * a;
        y[static_cast<size_t>(i)] = 5 + (0.8 * a + 0.6 * b);
      }
      std::vector<long double> sorted = x;
      std::sort(sorted.begin(), sorted.end());
      TVariants v;
      v.setVariants(TValues(std::move(sorted)));
      for (const TrueCharacteristic& t : kCharacteristics) {
        const Characteristic c = characteristic(v, t.row);
        count(std::string("Main window: ") + t.name, c.left <= t.value && t.value <= c.right);
      }
      T2DAnalysis a;
      TwoDimensionalAnalysis(TValues(x), TValues(y), false, a);
      for (const std::string& line : a.lines) {
        std::string name;
        const size_t eq = line.find('=');
        if (eq == std::string::npos || line.find(" in [") == std::string::npos) continue;
        const auto truth = kTwoD.find(std::string_view(line).substr(0, eq));
        if (truth == kTwoD.end()) continue;
        count("Two-dimensional: " + truth->first, covers(line, truth->second, name));
      }
    }
    for (auto& [name, c] : rows) out.push_back(c);
  }
  return out;
}

}  // namespace statorium::calibration
