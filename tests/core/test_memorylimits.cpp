// What a run needs, weighed before it starts: the estimates, the refusal against the available
// memory (set through the test seam, and read from the system and the address-space limit), and
// the failures to obtain memory that no handler may turn into a verdict.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/base/errors.h"
#include "core/base/memorylimits.h"
#include "tests/support/hostilefiles.h"

namespace statorium {
namespace {

// Sets the available memory for one test and goes back to the system's figure after it.
class AvailableMemoryScope {
 public:
  explicit AvailableMemoryScope(long double bytes) { setAvailableMemoryForTesting(bytes); }
  ~AvailableMemoryScope() { setAvailableMemoryForTesting(std::nullopt); }
};

constexpr long double kGB = 1024.0L * 1024 * 1024;

TEST(MemoryEstimates, GrowWithWhatIsKept) {
  const struct {
    const char* name;
    long double bytes;
    long double atLeast, atMost;
  } cases[] = {
      // A million Weibull values checked a thousand times keep 16 GB of series.
      {"experiment 1e6 x 1000", experimentBytes(1000000, 1000, false), 16e9L, 16.2e9L},
      // The window's defaults: well under a megabyte.
      {"experiment 100 x 25, table kept", experimentBytes(100, 25, true), 40000, 1e6L},
      // A window keeps the pair table whole: a hundred thousand checks of one value want
      // 10^10 cells; printed row by row they want next to nothing.
      {"pair table kept", experimentBytes(1, 100000, true), 1e12L, 1e13L},
      {"pair table printed", experimentBytes(1, 100000, false), 1e6L, 1e8L},
      {"experiment of nothing", experimentBytes(0, 0, true), 0, 0},
      {"series of 2^31 - 1", seriesCreationBytes(2147483647), 100e9L, 200e9L},
      {"series of 100", seriesCreationBytes(100), 1600, 1e5L},
      {"series of 0", seriesCreationBytes(0), 0, 0},
      {"series of -5", seriesCreationBytes(-5), 0, 0},
      {"the most classes", classesBytes(kMaxClassCount), 200e3L, 10e6L},
      {"no class", classesBytes(0), 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_GE(c.bytes, c.atLeast) << c.name;
    EXPECT_LE(c.bytes, c.atMost) << c.name;
  }
}

TEST(MemoryRequirement, RefusesWhatExceedsTheAvailableMemory) {
  const struct {
    long double needed, available;
    bool refused;
  } cases[] = {
      {experimentBytes(1000000, 1000, false), 8 * kGB, true},
      // 16 GB of 17 GB free: the system would end the run, or another program, on the way.
      {experimentBytes(1000000, 1000, false), 17 * kGB, true},
      {experimentBytes(1000000, 1000, false), 32 * kGB, false},
      {experimentBytes(100, 25, true), 100e6L, false},
      {750, 1000, false},  // within the share a run may take
      {850, 1000, true},   // beyond it, though it would fit
      {0, 0, false},
  };
  for (const auto& c : cases) {
    AvailableMemoryScope scope(c.available);
    bool refused = false;
    try {
      requireMemory(c.needed);
    } catch (const NotEnoughMemory&) {
      refused = true;
    }
    EXPECT_EQ(refused, c.refused) << c.needed << " of " << c.available;
  }
}

TEST(MemoryRequirement, TheRefusalIsAFailedAllocationWithTheMemoryMessage) {
  AvailableMemoryScope scope(1);
  try {
    requireMemory(2);
    FAIL() << "not refused";
  } catch (const std::bad_alloc& e) {
    EXPECT_STREQ(e.what(), "There is not enough memory for this run: try a smaller input or size.");
  }
  EXPECT_EQ(notEnoughMemoryText("generate run"),
            "There is not enough memory for this generate run: try a smaller input or size.");
}

TEST(AvailableMemory, ReadsTheSystemWithoutTheSeam) {
  setAvailableMemoryForTesting(std::nullopt);
  std::ifstream meminfo("/proc/meminfo");
  if (!meminfo) GTEST_SKIP() << "no /proc/meminfo";
  const std::optional<long double> bytes = availableMemory();
  ASSERT_TRUE(bytes.has_value());
  EXPECT_GT(*bytes, 0);
  {
    AvailableMemoryScope scope(12345);
    EXPECT_EQ(availableMemory(), 12345);
  }
  EXPECT_EQ(availableMemory().has_value(), true);
  EXPECT_NE(*availableMemory(), 12345);
}

// Under an address-space limit (ulimit -v) what is left beside the program's present size
// counts, however much the machine has free. Set in a child, which ends with the verdict.
TEST(AvailableMemory, TheAddressSpaceLimitLowersIt) {
  // The sanitizers' runtime maps memory of its own behind the program's back.
  if (test::underSanitizer()) GTEST_SKIP() << "an address-space limit under the sanitizers";
  setAvailableMemoryForTesting(std::nullopt);
  std::ifstream statm("/proc/self/statm");
  long long pages = 0;
  if (!(statm >> pages)) GTEST_SKIP() << "no /proc/self/statm";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    constexpr long double kRoom = 64.0L * 1024 * 1024;
    std::ifstream now("/proc/self/statm");
    long long size = 0;
    now >> size;
    const long double present = static_cast<long double>(size) * sysconf(_SC_PAGESIZE);
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = static_cast<rlim_t>(present + kRoom);
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
    const std::optional<long double> bytes = availableMemory();
    // What the reading itself maps may take a little of the room.
    _exit(bytes && *bytes <= kRoom && *bytes > kRoom / 2 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "the limit cannot be set here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Which failures pass a handler that turns the others into a verdict.
TEST(OutOfMemory, OnlyMemoryFailuresAreRethrown) {
  const struct {
    const char* name;
    std::function<void()> fail;
    bool rethrown;
  } cases[] = {
      {"bad_alloc", [] { throw std::bad_alloc(); }, true},
      {"refused run", [] { throw NotEnoughMemory(); }, true},
      {"container too large", [] { throw std::length_error("vector"); }, true},
      {"core error", [] { throw Error("Class count error"); }, false},
      {"floating-point fault", [] { throw FloatError(FloatError::Kind::Invalid); }, false},
      {"domain error", [] { throw std::domain_error("boost"); }, false},
  };
  for (const auto& c : cases) {
    bool rethrown = false;
    try {
      try {
        c.fail();
      } catch (const std::exception&) {
        rethrowIfOutOfMemory();
      }
    } catch (...) {
      rethrown = true;
    }
    EXPECT_EQ(rethrown, c.rethrown) << c.name;
  }
}

}  // namespace
}  // namespace statorium
