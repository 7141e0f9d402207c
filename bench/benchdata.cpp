#include "bench/benchdata.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

namespace statorium::bench {
namespace {

// The shortest text of x to 15 significant digits, as printf's "%.15g" gives it; `out` holds at
// least 32 characters. Returns the end of the text.
char* text15(char* out, double x) {
  return std::to_chars(out, out + 32, x, std::chars_format::general, 15).ptr;
}

// x rounded to 15 significant digits: the double that its text of 15 digits reads back as.
double round15(double x) {
  char text[32];
  char* end = text15(text, x);
  double y = 0;
  std::from_chars(text, end, y);
  return y;
}

// n normal values rounded to 15 significant digits, all distinct. Among 10^7 draws near 100,
// which keep 12 or 13 decimals, a pair can round to the same value (about every second sample);
// the later of equal values is drawn again until none is left, found by sorting a copy.
std::vector<double> distinctValues15(int64_t n, uint64_t seed, double mean, double sd) {
  std::mt19937_64 gen(seed);
  std::normal_distribution<double> d(mean, sd);
  auto draw = [&] { return round15(d(gen)); };
  std::vector<double> v(static_cast<size_t>(n));
  for (double& x : v) x = draw();
  for (;;) {
    std::vector<double> sorted(v);
    std::sort(sorted.begin(), sorted.end());
    std::vector<double> repeated;  // sorted, each repeated value once
    for (size_t i = 1; i < sorted.size(); ++i) {
      if (sorted[i] == sorted[i - 1] && (repeated.empty() || repeated.back() != sorted[i])) {
        repeated.push_back(sorted[i]);
      }
    }
    if (repeated.empty()) return v;
    std::vector<bool> kept(repeated.size());
    for (double& x : v) {
      const auto at = std::lower_bound(repeated.begin(), repeated.end(), x);
      if (at == repeated.end() || *at != x) continue;
      const size_t k = static_cast<size_t>(at - repeated.begin());
      if (kept[k]) {
        x = draw();
      } else {
        kept[k] = true;
      }
    }
  }
}

// Writes `values` one a line in their text of 15 significant digits, LF-ended.
void writeText15(const std::string& path, const std::vector<double>& values) {
  std::ofstream out(path, std::ios::binary);
  std::string block;
  block.reserve(1 << 16);
  for (double x : values) {
    char text[32];
    char* end = text15(text, x);
    *end++ = '\n';
    block.append(text, end);
    if (block.size() > (1 << 16) - 64) {
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
      block.clear();
    }
  }
  out.write(block.data(), static_cast<std::streamsize>(block.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace

TValues normalValues(int64_t n, uint64_t seed, double mean, double sd) {
  std::mt19937_64 gen(seed);
  std::normal_distribution<double> d(mean, sd);
  std::vector<long double> v(static_cast<size_t>(n));
  for (long double& x : v) x = d(gen);
  return TValues(std::move(v));
}

TStatsObject factorObject(int properties, int observations, uint64_t seed) {
  constexpr int kFactors = 4;
  std::mt19937_64 gen(seed);
  std::normal_distribution<double> d(0.0, 1.0);
  std::vector<double> loading(static_cast<size_t>(properties) * kFactors);
  for (double& w : loading) w = d(gen);
  std::vector<std::vector<long double>> columns(properties, std::vector<long double>(observations));
  for (int l = 0; l < observations; ++l) {
    double f[kFactors];
    for (double& x : f) x = d(gen);
    for (int p = 0; p < properties; ++p) {
      double v = 10.0 * p + d(gen);
      for (int k = 0; k < kFactors; ++k) v += loading[p * kFactors + k] * f[k];
      columns[p][l] = v;
    }
  }
  TStatsObject obj;
  obj.name = "bench";
  for (auto& c : columns) obj.addValues(TValues(std::move(c)));
  return obj;
}

TempFile::TempFile(const std::string& tag, const std::string& extension)
    : m_path((std::filesystem::temp_directory_path() /
              ("statorium-bench-" + std::to_string(getpid()) + "-" + tag + extension))
                 .string()) {}

TempFile::~TempFile() {
  std::error_code ignored;
  std::filesystem::remove(m_path, ignored);
}

const std::string& sampleFile(int64_t n, SampleData data) {
  static std::map<std::pair<int64_t, SampleData>, std::unique_ptr<TempFile>> files;
  std::unique_ptr<TempFile>& file = files[{n, data}];
  if (!file) {
    if (data == SampleData::Generated) {
      file = std::make_unique<TempFile>("sample-" + std::to_string(n), ".txt");
      normalValues(n, 42).SaveToFile(file->path());
    } else {
      file = std::make_unique<TempFile>("realistic-" + std::to_string(n), ".txt");
      writeText15(file->path(), distinctValues15(n, 43, 100.0, 15.0));
    }
  }
  return file->path();
}

void setSize(benchmark::State& state, int64_t n) {
  state.SetComplexityN(n);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
}

// Timed by the wall clock: the processor time of the calling thread would hide the work of the
// other threads of the parallel parts.
void valueDecades(benchmark::internal::Benchmark* b) {
  b->ArgName("values")->RangeMultiplier(10)->Range(1000, 10000000);
  b->Unit(benchmark::kMillisecond)->UseRealTime()->Complexity();
}

void pairDecades(benchmark::internal::Benchmark* b) {
  b->ArgName("pairs")->RangeMultiplier(10)->Range(1000, 1000000);
  b->Unit(benchmark::kMillisecond)->UseRealTime()->Complexity();
}

}  // namespace statorium::bench
