// Work on a thread of its own, waited for later, and the reading of the command line's file
// that the desktop program starts before its windows.

#include <gtest/gtest.h>

#include <atomic>
#include <cfenv>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/base/background.h"
#include "core/base/errors.h"
#include "core/base/fpfault.h"
#include "core/session/readahead.h"
#include "core/session/sampleopening.h"
#include "tests/core/errortext.h"
#include "tests/core/stafiles.h"
#include "tests/support/tempdir.h"

namespace statorium {
namespace {

using test::errorText;
using test::TempDir;
using Values = std::vector<long double>;

// Work that reports its share until it is released or stopped: it cannot end before the waiting
// thread has reported once, whatever the threads' timing.
struct ReportingWork {
  std::atomic<bool> released{false};
  std::atomic<bool> stopped{false};
  void run(const Progress& progress, double share) {
    try {
      while (!released.load()) {
        reportProgress(progress, share);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    } catch (const Cancelled&) {
      stopped = true;
      throw;
    }
  }
};

TEST(BackgroundWork, WaitReportsTheWorksShareUntilItEnds) {
  ReportingWork held;
  TBackgroundWork work([&](const Progress& p) { held.run(p, 0.25); });
  ASSERT_TRUE(work.started());
  std::vector<double> seen;
  work.wait([&](double share) {
    seen.push_back(share);
    held.released = true;
    return true;
  });
  ASSERT_FALSE(seen.empty());
  for (double share : seen) EXPECT_TRUE(share == 0 || share == 0.25) << share;
  EXPECT_FALSE(held.stopped);
  EXPECT_FALSE(work.started());
  work.wait();  // nothing left to wait for
}

TEST(BackgroundWork, StopAskedWhileWaitingStopsTheWork) {
  ReportingWork endless;
  TBackgroundWork work([&](const Progress& p) { endless.run(p, 0.5); });
  EXPECT_THROW(work.wait([](double) { return false; }), Cancelled);
  EXPECT_TRUE(endless.stopped);  // the work had ended when the stop came back
  EXPECT_FALSE(work.started());
}

TEST(BackgroundWork, FailureAndFaultsReachTheWaitingThread) {
  TBackgroundWork failing([](const Progress&) { throw Error("The work failed."); });
  EXPECT_EQ(errorText([&] { failing.wait(); }), "The work failed.");

  // The work's thread starts with clear flags, whatever the starting thread had raised; what the
  // work raised is raised where it is waited for.
  clearFpFaults();
  volatile long double zero = 0;
  volatile long double raisedHere = 1 / zero;
  (void)raisedHere;
  std::atomic<int> flagsAtStart{-1};
  TBackgroundWork dividing([&](const Progress&) {
    flagsAtStart = std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
    volatile long double big = 1e4000L;
    volatile long double r = big * big;
    (void)r;
  });
  clearFpFaults();
  dividing.wait();
  EXPECT_EQ(flagsAtStart, 0);
  EXPECT_EQ(errorText([] { checkFpFaults(); }), test::kOverflow);
}

TEST(BackgroundWork, EndingWithoutWaitingStopsTheWork) {
  ReportingWork endless;
  { TBackgroundWork work([&](const Progress& p) { endless.run(p, 0); }); }
  EXPECT_TRUE(endless.stopped);
}

class ReadAhead : public ::testing::Test {
 protected:
  TempDir dir;
};

// Each file taken from the reading is what the opening would read itself: the values, the notes
// and the choice; sorted when asked for.
TEST_F(ReadAhead, TakesWhatTheOpeningReads) {
  const std::string files[] = {
      dir.write("s.txt", "3\n1\nx\n2\n"),
      dir.write("one.csv", "height\n7\n\n8\n6\n"),
      test::writeStaFile(dir, "one.sta", {{5, 4, 9}}),
      dir.write("three.csv", "a,b,c\n1,2,3\n4,,6\n0,8,1\n"),
  };
  for (const std::string& file : files) {
    for (bool sorted : {false, true}) {
      SCOPED_TRACE(file + (sorted ? " sorted" : ""));
      int askedOpening = 0, askedEarly = 0;
      ReadNotes notes, earlyNotes;
      TOpenChoice chosen, earlyChosen;
      TValues opened = openValues(
          file,
          [&](TStatsObject&) {
            ++askedOpening;
            return 1;
          },
          {}, &notes, &chosen);
      TReadAhead early(file, sorted);
      const std::optional<TValues> taken = early.take(
          file,
          [&](TStatsObject&) {
            ++askedEarly;
            return 1;
          },
          {}, &earlyNotes, &earlyChosen);
      ASSERT_TRUE(taken);
      if (sorted && askedOpening == 0) opened.QuickSort();
      EXPECT_EQ(taken->data(), opened.data());
      EXPECT_EQ(earlyNotes, notes);
      EXPECT_EQ(earlyChosen, chosen);
      EXPECT_EQ(askedEarly, askedOpening);
      EXPECT_FALSE(early.take(file, {}));  // taken once
    }
  }
}

TEST_F(ReadAhead, NothingToTakeOfAnotherFileOrAFileLeftToItsOpening) {
  const std::string file = dir.write("s.txt", "3\n1\n");
  TReadAhead early(file);
  EXPECT_FALSE(early.take(dir.file("other.txt"), {}));
  ASSERT_TRUE(early.take(file, {}));  // still there for its own name

  EXPECT_FALSE(TReadAhead().take("", {}));
  EXPECT_FALSE(TReadAhead("").take("", {}));
  // A workbook may ask which sheet to read, a package's file goes to its own reader: both are
  // opened by the window itself.
  for (const char* name : {"book.xlsx", "book.ods", "old.xls", "data.sav", "data.dta"}) {
    EXPECT_FALSE(readsAhead(name)) << name;
    EXPECT_FALSE(TReadAhead(dir.write(name, "1\n")).take(dir.file(name), {})) << name;
  }
  for (const char* name : {"s.txt", "s.sta", "s.csv", "s.tsv", "NORM1"})
    EXPECT_TRUE(readsAhead(name)) << name;
}

TEST_F(ReadAhead, FailureIsTheOpeningsOwn) {
  const std::string gone = dir.file("gone.txt");
  const std::string empty = dir.write("empty.txt", "\n");
  for (const std::string& file : {gone, empty}) {
    TReadAhead early(file);
    EXPECT_EQ(errorText([&] { early.take(file, {}); }), errorText([&] { openValues(file, {}); }));
    EXPECT_FALSE(early.take(file, {}));
  }
}

}  // namespace
}  // namespace statorium
