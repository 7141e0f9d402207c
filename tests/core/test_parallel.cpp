// Work split between the cores: every part runs, and failures come back as a single pass over
// the parts in order would meet them.

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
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
  EXPECT_EQ(partCount(10), 1);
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
      runParts(4, [&](int part, const std::atomic<bool>&) {
        ++ran[static_cast<size_t>(part)];
        for (int f : c.failing)
          if (f == part) throw std::runtime_error("part " + std::to_string(part));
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
                        [&](int part, const std::atomic<bool>& stop) {
                          if (part == 0) {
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

}  // namespace
}  // namespace statorium
