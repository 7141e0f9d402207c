#pragma once
// Work split between the processor's cores: the one way the core runs anything on more than one
// thread. Every caller splits its work so that each part computes exactly what one pass would at
// those places, and combines the parts in a fixed order, so the results do not depend on the
// number of parts to the last bit.
//
// How much work is worth a part is told in steps: one step is about one arithmetic operation on
// an extended real, or one value or one byte of text read. A job is split only when every part
// gets at least kStepsPerPart steps; below that, starting and waiting for a thread costs more
// than the part saves.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>

#include "core/base/progress.h"

namespace statorium {

/// The places that split their work, each of which can be made to run in one part alone (the
/// table kSiteParallel in parallel.cpp).
enum class ParallelSite : int {
  Sort,               // extendedsort: the sort of a large array
  TableReader,        // datatable: the lines of a text file of numbers
  DelimitedReader,    // datatable: the records of a delimited table (CSV)
  ObjectReader,       // statsobject: the properties of a statobject file
  CentralSums,        // variants: the central sums of a variation series
  WidestText,         // samplegrid: the widest text of a sample's values
  PairRow,            // experiment: a row of the pair comparisons
  FitDistances,       // fitcriteria: the distances of a series to a law
  CrossProducts,      // matrix: the cross products of a statobject's properties
  TriangularFactor,   // leastsquares: the triangular factor of a regression
  FittedValues,       // dependence, leastsquares: a regression's fitted values and residuals
  PropertyMoments,    // objectmeasures: the means and deviations of the properties
  Transform,          // ndanalysis: the transformed data
  TransformedText,    // ndanalysis: the text of the transformed data
  DrawnValues,        // series: the values of a series drawn at random
  SeriesFileAndCheck  // series: a new series written while a copy of it is evaluated
};

/// The number of sites, for tables indexed by ParallelSite.
constexpr int kParallelSites = static_cast<int>(ParallelSite::SeriesFileAndCheck) + 1;

/// A short name of the site, for scripts and reports.
const char* parallelSiteName(ParallelSite site);

/// The steps a part must get for a job to be split (see the top of this file).
constexpr long double kStepsPerPart = 1 << 17;

/// The steps of a block where the parts take blocks from a queue (runBlocks): small enough that
/// a thread the system holds back leaves its share to the others, large enough that taking a
/// block costs nothing beside it.
constexpr long double kStepsPerBlock = 1 << 18;

/// The number of parts for a job of `steps` steps at `site`: the job's steps over kStepsPerPart,
/// at most the cores the process may run on (and at most 4: the work split so is bound by
/// memory), at most `most` (the parts the job can be cut into), at least 1. A site switched off
/// in kSiteParallel gets 1. setPartsForTesting overrides all but `most`.
int partsFor(ParallelSite site, long double steps, int most = 1 << 30);

/// Makes partsFor give min(parts, most) at every site, whatever the work, the cores and the
/// site's switch, so that tests run the split code with a chosen number of parts; 0 goes back to
/// the rule. For tests only: production code never calls it.
void setPartsForTesting(int parts);

/// setPartsForTesting(parts) for its lifetime.
class ScopedPartsForTesting {
 public:
  explicit ScopedPartsForTesting(int parts) { setPartsForTesting(parts); }
  ~ScopedPartsForTesting() { setPartsForTesting(0); }
  ScopedPartsForTesting(const ScopedPartsForTesting&) = delete;
  ScopedPartsForTesting& operator=(const ScopedPartsForTesting&) = delete;
};

/// The bounds of part `part` of `parts` over n items: [begin, end).
inline size_t partBegin(size_t n, int part, int parts) {
  return n / static_cast<size_t>(parts) * static_cast<size_t>(part) +
         std::min(n % static_cast<size_t>(parts), static_cast<size_t>(part));
}

/// What a part is told: which it is, of how many, and whether it should stop.
struct Part {
  int index;                     // 0 runs on the calling thread
  int count;                     // the number of parts
  const std::atomic<bool>& stop;  // set when the work is to end early (see runParts)

  /// Whether this part runs on the calling thread, the only one that may report progress (a
  /// window's progress display belongs to that thread).
  bool reports() const { return index == 0; }
  /// `progress` for the part that reports, an empty Progress for the others.
  Progress progress(const Progress& progress) const { return reports() ? progress : Progress(); }
  /// The bounds of this part's even share of n items: [begin(n), end(n)).
  size_t begin(size_t n) const { return partBegin(n, index, count); }
  size_t end(size_t n) const { return partBegin(n, index + 1, count); }
  bool stopped() const { return stop.load(std::memory_order_relaxed); }
};

/// Runs body for the parts 0..parts-1 at the same time, part 0 on the calling thread and each
/// other part on a thread of its own, and waits for all of them. Each part starts with the
/// floating-point fault flags clear; afterwards the caller has the flags it had before together
/// with those every part raised, as one pass doing all parts would have them, and the faults the
/// parts raised (FE_DIVBYZERO, FE_INVALID, FE_OVERFLOW) are returned. When part 0 fails (a stop
/// asked for by its progress, say), `stop` is set so that the others can end early. After all
/// have ended, the failure of the lowest failed part is rethrown: where parts run in order over
/// an array, that is the failure a single pass would have met first. A thread that cannot be
/// started leaves its part to the calling thread.
int runParts(int parts, const std::function<void(const Part& part)>& body);

/// Runs body(part, first, end) over [0, items) cut into blocks, on `parts` parts as runParts
/// does, each part taking the next block from a queue when it is done with one; part k starts
/// with block k, so the calling thread has work from the start and reports all along. A block
/// holds about kStepsPerBlock steps at `stepsPerItem` steps an item, at least one item and at
/// most half a part's even share of the items. After
/// each of its blocks the calling thread reports the share of the items done by all parts to
/// `progress`. A failure of any part sets `stop`, and no part takes a block after that; the
/// failure of the lowest failed part is rethrown. Returns the faults as runParts does.
int runBlocks(int parts, size_t items, long double stepsPerItem, const Progress& progress,
              const std::function<void(const Part& part, size_t first, size_t end)>& body);

}  // namespace statorium
