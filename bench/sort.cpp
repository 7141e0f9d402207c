// Sorting a sample: the bit-pattern sort the program uses against the comparison sorts it could
// use instead (std::sort, Boost's pdqsort, and Boost's block_indirect_sort on every core), on
// values of 15 significant digits all distinct and on values with many ties (one decimal).
// Timed by the wall clock, since the bit-pattern sort and block_indirect_sort use the second
// core; run under `taskset -c 0` for the one-core figures.

#include <boost/sort/sort.hpp>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "bench/benchdata.h"
#include "core/numeric/extendedsort.h"

namespace statorium::bench {
namespace {

enum class Ties { None, Many };
enum class Sorter { BitPattern, StdSort, Pdqsort, BlockIndirect };

const auto kBefore = [](long double a, long double b) { return a < b; };

std::vector<long double> unsortedValues(int64_t n, Ties ties) {
  std::mt19937_64 rng(static_cast<uint64_t>(n) * 31 + static_cast<uint64_t>(ties));
  std::normal_distribution<double> normal(1000.0, 100.0);
  std::vector<long double> values(static_cast<size_t>(n));
  for (long double& v : values) {
    const long double x = normal(rng);
    // 15 significant digits as a file holds them, or one decimal where many values repeat.
    v = ties == Ties::None ? std::round(x * 1e11L) / 1e11L : std::round(x * 10) / 10;
  }
  return values;
}

void SortValues(benchmark::State& state, Sorter sorter, Ties ties) {
  const int64_t n = state.range(0);
  const std::vector<long double> unsorted = unsortedValues(n, ties);
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::vector<long double> values;
  for (auto _ : state) {
    state.PauseTiming();
    values = unsorted;
    state.ResumeTiming();
    switch (sorter) {
      case Sorter::BitPattern:
        sortExtended(values);
        break;
      case Sorter::StdSort:
        std::sort(values.begin(), values.end(), kBefore);
        break;
      case Sorter::Pdqsort:
        boost::sort::pdqsort(values.begin(), values.end(), kBefore);
        break;
      case Sorter::BlockIndirect:
        boost::sort::block_indirect_sort(values.begin(), values.end(), kBefore, threads);
        break;
    }
    benchmark::DoNotOptimize(values.data());
  }
  setSize(state, n);
}

void sortSizes(benchmark::internal::Benchmark* b) {
  b->ArgName("values")->RangeMultiplier(10)->Range(100000, 10000000);
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK_CAPTURE(SortValues, bitpattern_distinct, Sorter::BitPattern, Ties::None)->Apply(sortSizes);
BENCHMARK_CAPTURE(SortValues, stdsort_distinct, Sorter::StdSort, Ties::None)->Apply(sortSizes);
BENCHMARK_CAPTURE(SortValues, pdqsort_distinct, Sorter::Pdqsort, Ties::None)->Apply(sortSizes);
BENCHMARK_CAPTURE(SortValues, blockindirect_distinct, Sorter::BlockIndirect, Ties::None)
    ->Apply(sortSizes);
BENCHMARK_CAPTURE(SortValues, bitpattern_ties, Sorter::BitPattern, Ties::Many)->Apply(sortSizes);
BENCHMARK_CAPTURE(SortValues, stdsort_ties, Sorter::StdSort, Ties::Many)->Apply(sortSizes);
BENCHMARK_CAPTURE(SortValues, pdqsort_ties, Sorter::Pdqsort, Ties::Many)->Apply(sortSizes);
BENCHMARK_CAPTURE(SortValues, blockindirect_ties, Sorter::BlockIndirect, Ties::Many)
    ->Apply(sortSizes);

}  // namespace
}  // namespace statorium::bench
