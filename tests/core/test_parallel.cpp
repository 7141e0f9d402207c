// Work split between the cores: every part runs, and failures come back as a single pass over
// the parts in order would meet them.

#include <gtest/gtest.h>

#include <atomic>
#include <cfenv>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/base/parallel.h"

namespace statorium {
namespace {

TEST(Parallel, PartBoundsCoverTheItemsOnce) {
  for (size_t n : {0, 1, 7, 1000003})
    for (int parts : {1, 2, 3, 4}) {
      EXPECT_EQ(partBegin(n, 0, parts), 0u);
      EXPECT_EQ(partBegin(n, parts, parts), n);
      for (int p = 0; p < parts; ++p) {
        const size_t size = partBegin(n, p + 1, parts) - partBegin(n, p, parts);
        EXPECT_LE(size, n / parts + 1) << n << " " << parts << " " << p;
      }
    }
  EXPECT_EQ(partsFor(ParallelSite::Sort, 10), 1);
}

TEST(Parallel, TheLowestFailedPartsFailureComesBack) {
  struct Case {
    std::vector<int> failing;  // the parts that throw
    std::string expected;      // the message rethrown, "" for none
  };
  const Case cases[] = {{{}, ""}, {{3}, "part 3"}, {{1, 2}, "part 1"}, {{0, 2}, "part 0"}};
  for (const Case& c : cases) {
    std::vector<std::atomic<int>> ran(4);
    std::string caught;
    try {
      runParts(4, [&](const Part& part) {
        ++ran[static_cast<size_t>(part.index)];
        for (int f : c.failing)
          if (f == part.index) throw std::runtime_error("part " + std::to_string(part.index));
      });
    } catch (const std::runtime_error& e) {
      caught = e.what();
    }
    EXPECT_EQ(caught, c.expected);
    for (const std::atomic<int>& r : ran) EXPECT_EQ(r.load(), 1);  // every part ran once
  }
}

TEST(Parallel, AFailureOfTheFirstPartAsksTheOthersToStop) {
  std::atomic<bool> othersSawStop{true};
  std::atomic<bool> firstDone{false};
  EXPECT_THROW(runParts(2,
                        [&](const Part& part) {
                          const std::atomic<bool>& stop = part.stop;
                          if (part.index == 0) {
                            firstDone = true;
                            throw std::runtime_error("stop");
                          }
                          // Waits for the first part's failure, as a long part would notice it.
                          while (!firstDone) {
                          }
                          while (!stop) {
                          }
                          othersSawStop = othersSawStop && stop;
                        }),
               std::runtime_error);
  EXPECT_TRUE(othersSawStop);
}

TEST(Parallel, TheFaultsOfEveryPartReachTheCaller) {
  struct Case {
    int parts;
    int faulting;  // the part that divides by zero, -1 for none
  };
  const Case cases[] = {{1, -1}, {1, 0}, {2, 1}, {3, 2}, {4, 0}, {8, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.parts) + " parts, part " + std::to_string(c.faulting));
    std::feclearexcept(FE_ALL_EXCEPT);
    // A fault the caller had before stays raised.
    std::feraiseexcept(FE_INVALID);
    const int faults = runParts(c.parts, [&](const Part& part) {
      // Each part starts clear, whatever the caller had.
      EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO), 0);
      volatile long double zero = 0;
      if (part.index == c.faulting) {
        volatile long double q = 1 / zero;
        static_cast<void>(q);
      }
    });
    const bool fault = c.faulting >= 0;
    EXPECT_EQ((faults & FE_DIVBYZERO) != 0, fault);
    EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO) != 0, fault);
    EXPECT_NE(std::fetestexcept(FE_INVALID), 0);
  }
  std::feclearexcept(FE_ALL_EXCEPT);
}

TEST(Parallel, BlocksCoverTheItemsOnceAndOnlyTheCallingThreadReports) {
  const std::thread::id caller = std::this_thread::get_id();
  for (size_t items : {0, 1, 7, 100003})
    for (int parts : {1, 2, 3, 8})
      for (long double stepsPerItem : {1.0L, 1e9L}) {
        SCOPED_TRACE(std::to_string(items) + " items, " + std::to_string(parts) + " parts");
        std::vector<std::atomic<int>> taken(items);
        std::atomic<bool> reportedElsewhere{false};
        double last = 0;
        const Progress progress = [&](double done) {
          if (std::this_thread::get_id() != caller) reportedElsewhere = true;
          last = done;
          return true;
        };
        runBlocks(parts, items, stepsPerItem, progress,
                  [&](const Part&, size_t first, size_t end) {
                    for (size_t i = first; i < end; ++i) ++taken[i];
                  });
        for (size_t i = 0; i < items; ++i) ASSERT_EQ(taken[i].load(), 1) << i;
        EXPECT_FALSE(reportedElsewhere);
        EXPECT_LE(last, 1.0);
      }
}

TEST(Parallel, TheKnobForTestsSetsThePartsUpToWhatTheJobAllows) {
  // Too little work for a second part, or a job that cannot be cut.
  EXPECT_EQ(partsFor(ParallelSite::CrossProducts, kStepsPerPart), 1);
  EXPECT_EQ(partsFor(ParallelSite::CrossProducts, 1e12L, 1), 1);
  {
    ScopedPartsForTesting forced(3);
    EXPECT_EQ(partsFor(ParallelSite::CrossProducts, 0), 3);
    EXPECT_EQ(partsFor(ParallelSite::CrossProducts, 1e12L, 2), 2);
  }
  EXPECT_EQ(partsFor(ParallelSite::CrossProducts, 0), 1);
}

}  // namespace
}  // namespace statorium
