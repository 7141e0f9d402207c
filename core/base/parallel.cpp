#include "core/base/parallel.h"

#include <sched.h>

#include <cfenv>
#include <cmath>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

#include "core/base/fpfault.h"

namespace statorium {

namespace {

// Whether each site splits its work: a site whose split was measured to gain too little on the
// machines the program runs on is switched off here, and runs in one part.
constexpr bool kSiteParallel[kParallelSites] = {
    true,  // Sort
    true,  // TableReader
    // DelimitedReader: on two cores 0 to 14 % of the command, nothing where it starts to split,
    // and a loss while the other core is busy (docs/performance.md).
    false,
    true,  // ObjectReader
    true,  // CentralSums
    true,  // WidestText
    true,  // PairRow
    true,  // FitDistances
    true,  // CrossProducts
    true,  // TriangularFactor
    true,  // FittedValues
    true,  // PropertyMoments
    true,  // Transform
    true,  // TransformedText
    true,  // DrawnValues
    true,  // SeriesFileAndCheck
};

constexpr const char* kSiteNames[kParallelSites] = {
    "sort",           "table-reader",      "delimited-reader", "object-reader",
    "central-sums",   "widest-text",       "pair-row",         "fit-distances",
    "cross-products", "triangular-factor", "fitted-values",    "property-moments",
    "transform",      "transformed-text",  "drawn-values",     "series-file-and-check",
};

constexpr int kFaults = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;

std::atomic<int> forcedParts{0};

// The cores this process may run on: a process pinned to some (taskset, a container's cpuset)
// gains nothing from more parts than it has cores, and loses the cost of starting them.
unsigned usableCores() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    const int count = CPU_COUNT(&allowed);
    if (count > 0) return static_cast<unsigned>(count);
  }
  return std::thread::hardware_concurrency();
}

}  // namespace

const char* parallelSiteName(ParallelSite site) {
  return kSiteNames[static_cast<int>(site)];
}

int partsFor(ParallelSite site, long double steps, int most) {
  most = std::max(most, 1);
  const int forced = forcedParts.load(std::memory_order_relaxed);
  if (forced > 0) return std::min(forced, most);
  if (!kSiteParallel[static_cast<int>(site)]) return 1;
  static const unsigned usable = usableCores();
  const unsigned cores = std::min(usable, 4u);
  if (cores <= 1 || !(steps >= 2 * kStepsPerPart)) return 1;
  const long double worth = std::floor(steps / kStepsPerPart);
  return static_cast<int>(std::min<long double>({worth, static_cast<long double>(cores),
                                                 static_cast<long double>(most)}));
}

void setPartsForTesting(int parts) {
  forcedParts.store(std::max(parts, 0), std::memory_order_relaxed);
}

int runParts(int parts, const std::function<void(const Part& part)>& body) {
  parts = std::max(parts, 1);
  // The caller's own flags are put back afterwards, with the faults of every part added.
  std::fexcept_t saved;
  std::fegetexceptflag(&saved, FE_ALL_EXCEPT);
  std::atomic<bool> stop{false};
  std::vector<std::exception_ptr> failures(static_cast<size_t>(parts));
  std::vector<int> faults(static_cast<size_t>(parts), 0);
  auto runPart = [&](int index) {
    clearFpFaults();
    try {
      body(Part{index, parts, stop});
    } catch (...) {
      failures[static_cast<size_t>(index)] = std::current_exception();
      if (index == 0) stop = true;
    }
    faults[static_cast<size_t>(index)] = std::fetestexcept(kFaults);
  };
  std::vector<std::thread> threads;
  std::vector<int> leftOver;
  for (int index = 1; index < parts; ++index) {
    try {
      threads.emplace_back(runPart, index);
    } catch (const std::system_error&) {
      leftOver.push_back(index);
    }
  }
  runPart(0);
  for (int index : leftOver) runPart(index);
  for (std::thread& t : threads) t.join();
  int all = 0;
  for (int f : faults) all |= f;
  std::fesetexceptflag(&saved, FE_ALL_EXCEPT);
  if (all != 0) std::feraiseexcept(all);
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
  return all;
}

int runBlocks(int parts, size_t items, long double stepsPerItem, const Progress& progress,
              const std::function<void(const Part& part, size_t first, size_t end)>& body) {
  parts = std::max(parts, 1);
  // Blocks of about kStepsPerBlock steps, and at least two a part, so that a part held back
  // leaves work to the others.
  const long double perBlock = std::floor(kStepsPerBlock / std::max(stepsPerItem, 1.0L));
  const size_t twice = 2 * static_cast<size_t>(parts);
  const size_t share = (items + twice - 1) / twice;
  const size_t length =
      std::max<size_t>(perBlock >= static_cast<long double>(share) ? share
                                                                    : static_cast<size_t>(perBlock),
                       1);
  const size_t blocks = (items + length - 1) / length;
  parts =
      static_cast<int>(std::min<size_t>(static_cast<size_t>(parts), std::max<size_t>(blocks, 1)));
  std::atomic<size_t> next{static_cast<size_t>(parts)};
  std::atomic<size_t> done{0};
  std::atomic<bool> failed{false};
  return runParts(parts, [&](const Part& part) {
    ProgressCounter counter(part.progress(progress), static_cast<long long>(items),
                            std::max<long long>(static_cast<long long>(items / 200), 1));
    try {
      for (size_t b = static_cast<size_t>(part.index);
           b < blocks && !part.stopped() && !failed.load(std::memory_order_relaxed);
           b = next++) {
        const size_t first = b * length, end = std::min(items, first + length);
        body(part, first, end);
        const size_t all = done.fetch_add(end - first, std::memory_order_relaxed) + end - first;
        if (part.reports()) counter.at(static_cast<long long>(all));
      }
    } catch (...) {
      failed = true;
      throw;
    }
  });
}

}  // namespace statorium
