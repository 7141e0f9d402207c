// TValues: accessors, elementary statistics, trimming and sorting.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "core/base/numtext.h"
#include "core/base/parallel.h"
#include "core/model/values.h"
#include "core/numeric/extendedsort.h"
#include "tests/core/errortext.h"
#include "tests/support/near.h"

namespace statorium {
namespace {

using test::errorText;

TEST(ValuesAccess, IndexOutsideTheListNamesTheIndex) {
  TValues v({1, 2, 3});
  EXPECT_EQ(errorText([&] { v.getAt(3); }), "List index out of bounds (3)");
  EXPECT_EQ(errorText([&] { v.getAt(-1); }), "List index out of bounds (-1)");
  EXPECT_EQ(errorText([&] { v.setAt(7, 0); }), "List index out of bounds (7)");
  EXPECT_EQ(errorText([&] { v.Delete(3); }), "List index out of bounds (3)");
  v.setAt(2, 9);
  EXPECT_EQ(v.getAt(2), 9);
  v.Delete(0);
  EXPECT_EQ(v.data(), (std::vector<long double>{2, 9}));
}

TEST(ValuesAccess, ExtremesOfAnEmptySampleFailForIndexZero) {
  TValues v;
  EXPECT_EQ(errorText([&] { v.Max(); }), "List index out of bounds (0)");
  EXPECT_EQ(errorText([&] { v.Min(); }), "List index out of bounds (0)");
  v.Add(-4);
  v.Add(7.5);
  v.Add(-4.25);
  EXPECT_EQ(v.Max(), 7.5);
  EXPECT_EQ(v.Min(), -4.25);
}

TEST(ValuesAccess, CloneIsIndependent) {
  TValues original({1, 2});
  TValues copy = original.Clone();
  copy.setAt(0, 100);
  copy.Add(3);
  EXPECT_EQ(original.data(), (std::vector<long double>{1, 2}));
  EXPECT_EQ(copy.data(), (std::vector<long double>{100, 2, 3}));
}

// Copies share one array until one of them changes; every change leaves the other copies as
// they were, and a change that keeps every value keeps the array shared.
TEST(ValuesAccess, CopiesShareTheArrayUntilOneChanges) {
  const std::vector<long double> start{3, 1, 2, 5};
  struct Case {
    const char* name;
    std::function<void(TValues&)> change;
    std::vector<long double> after;
    bool stillShared;
  };
  const Case cases[] = {
      {"setAt", [](TValues& v) { v.setAt(1, 9); }, {3, 9, 2, 5}, false},
      {"Add", [](TValues& v) { v.Add(7); }, {3, 1, 2, 5, 7}, false},
      {"Insert", [](TValues& v) { v.Insert(0, 4); }, {4, 3, 1, 2, 5}, false},
      {"Delete", [](TValues& v) { v.Delete(3); }, {3, 1, 2}, false},
      {"Clear", [](TValues& v) { v.Clear(); }, {}, false},
      {"MakeStandard", [](TValues& v) { v.MakeStandard(); }, {}, false},
      {"drop, some out", [](TValues& v) { v.dropAbnormalsOutOfInterval(2, 4); }, {3, 2}, false},
      {"drop, none out", [](TValues& v) { v.dropAbnormalsOutOfInterval(0, 9); }, start, true},
      {"sort", [](TValues& v) { v.QuickSort(); }, {1, 2, 3, 5}, false},
      {"edit", [](TValues& v) { v.edit()[0] = -1; }, {-1, 1, 2, 5}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TValues original(start);
    TValues copy = original.Clone();
    TValues assigned;
    assigned = original;
    EXPECT_TRUE(copy.sharesArrayWith(original));
    EXPECT_TRUE(assigned.sharesArrayWith(original));
    c.change(copy);
    EXPECT_EQ(original.data(), start);
    EXPECT_EQ(assigned.data(), start);
    if (!c.after.empty() || c.stillShared) {
      EXPECT_EQ(copy.data(), c.after);
    }
    EXPECT_EQ(copy.sharesArrayWith(original), c.stillShared);
  }
  // A sorted sample is left as it is by a sort, so its copies go on sharing it.
  const TValues sorted({1, 2, 3});
  TValues copy = sorted;
  copy.QuickSort();
  EXPECT_TRUE(copy.sharesArrayWith(sorted));
}

TEST(ValuesStatistics, MeanAndDeviationOfOneToFour) {
  // Sum of squared deviations from 2.5 is 5, so s = sqrt(5/3) = 1.2910.
  const TValues v({1, 2, 3, 4});
  const long double s = std::sqrt(5.0L / 3);
  long double d = -1;
  EXPECT_EQ(v.Average(&d), 2.5L);
  EXPECT_NEAR_REL(d, s / 2, 1e-18L);
  EXPECT_NEAR_ABS(d, 0.6455, 5e-5);
  EXPECT_NEAR_REL(v.AverageQuadratic(&d), s, 1e-18L);
  EXPECT_NEAR_REL(d, s / std::sqrt(8.0L), 1e-18L);
  EXPECT_NEAR_ABS(d, 0.4564, 5e-5);
  EXPECT_EQ(v.Average(), 2.5L);  // no out-parameter: only the value
}

TEST(ValuesStatistics, DegenerateSamplesFailAsInvalidOperations) {
  const TValues empty;
  const TValues one({3});
  EXPECT_EQ(errorText([&] { empty.Average(); }), test::kInvalidOp);
  EXPECT_EQ(errorText([&] { empty.AverageQuadratic(); }), test::kInvalidOp);
  EXPECT_EQ(errorText([&] { one.AverageQuadratic(); }), test::kInvalidOp);
  // The standard error of the mean needs s, which one value does not have.
  long double d;
  EXPECT_EQ(errorText([&] { one.Average(&d); }), test::kInvalidOp);
  EXPECT_EQ(one.Average(), 3);
}

TEST(ValuesStatistics, HugeValuesOverflowInsteadOfGivingInfinity) {
  // 1e4000 is an ordinary extended real, but its square is not.
  long double big = 0;
  ASSERT_TRUE(parsePointNumber("1e4000", big));
  const TValues v({big, -big, 3});
  EXPECT_EQ(v.Average(), 1);  // the sum itself stays in range
  EXPECT_EQ(errorText([&] { v.AverageQuadratic(); }), test::kOverflow);
  long double d;
  EXPECT_EQ(errorText([&] { v.Average(&d); }), test::kOverflow);

  const long double most = std::numeric_limits<long double>::max();
  EXPECT_EQ(errorText([&] { TValues({most, most}).Average(); }), test::kOverflow);
}

TEST(ValuesStatistics, AFaultLeftOverFromEarlierCodeDoesNotFailAValidStatistic) {
  volatile long double zero = 0;
  volatile long double stale = 1 / zero;  // raises the division flag and leaves it set
  static_cast<void>(stale);
  EXPECT_EQ(TValues({1, 3}).Average(), 2);
  // And a fault that did fail is not reported again by the next operation.
  EXPECT_EQ(errorText([] { TValues().Average(); }), test::kInvalidOp);
  EXPECT_EQ(errorText([] { TValues({2, 4}).AverageQuadratic(); }), "<no error>");
}

TEST(ValuesStatistics, MakeStandardCentresAndScales) {
  TValues v({1, 2, 3});
  v.MakeStandard();
  EXPECT_EQ(v.data(), (std::vector<long double>{-1, 0, 1}));

  // 2,4,4,4,5,5,7,9: mean 5, squared deviations sum to 32.
  TValues w({2, 4, 4, 4, 5, 5, 7, 9});
  w.MakeStandard();
  const long double s = std::sqrt(32.0L / 7);
  const long double expected[] = {-3 / s, -1 / s, -1 / s, -1 / s, 0, 0, 2 / s, 4 / s};
  for (int i = 0; i < w.count(); ++i) EXPECT_NEAR_REL(w.getAt(i), expected[i], 1e-18L);
  EXPECT_NEAR_REL(w.Average(), 0, 1e-18L);
  EXPECT_NEAR_REL(w.AverageQuadratic(), 1, 1e-18L);
}

TEST(ValuesStatistics, MakeStandardFailureLeavesTheSampleUnchanged) {
  struct Case {
    std::vector<long double> values;
    const char* error;
  } cases[] = {
      {{5, 5, 5}, test::kInvalidOp},
      {{-2}, test::kInvalidOp},
      {{}, test::kInvalidOp},
      {{1e4000L, -1e4000L}, test::kOverflow},
  };
  for (const Case& c : cases) {
    TValues v(c.values);
    EXPECT_EQ(errorText([&] { v.MakeStandard(); }), c.error);
    EXPECT_EQ(v.data(), c.values);
  }
}

TEST(ValuesStatistics, EqualValuesHaveExactlyZeroDeviation) {
  // Values without a short binary form: the rounded sum divided by n is not always the value.
  for (int n = 2; n <= 12; ++n) {
    for (long double x :
         {0.1L, 0.3L, 1.0L / 3, 0.9128571428571428571L, 1.52142857142857L, -7.77L, 1e-300L}) {
      TValues v(std::vector<long double>(n, x));
      EXPECT_EQ(v.Average(), x) << n << " times " << static_cast<double>(x);
      EXPECT_EQ(v.AverageQuadratic(), 0) << n << " times " << static_cast<double>(x);
      EXPECT_EQ(errorText([&] { v.MakeStandard(); }), test::kInvalidOp);
      EXPECT_EQ(v.data(), std::vector<long double>(n, x));
    }
  }
}

TEST(ValuesTrim, DropOutsideIntervalKeepsBoundsAndOrder) {
  TValues v({-1, 0, 5, 1000, 1000.5});
  v.dropAbnormalsOutOfInterval(0, 1000);
  EXPECT_EQ(v.data(), (std::vector<long double>{0, 5, 1000}));

  TValues w({5, -1, 3, 1000.5, 0, 5});
  w.dropAbnormalsOutOfInterval(0, 5);
  EXPECT_EQ(w.data(), (std::vector<long double>{5, 3, 0, 5}));
  w.dropAbnormalsOutOfInterval(6, 7);
  EXPECT_TRUE(w.empty());
}

TEST(ValuesSort, SortsAscendingAndRefusesAnEmptySample) {
  TValues v({3, 1, 2});
  v.QuickSort();
  EXPECT_EQ(v.data(), (std::vector<long double>{1, 2, 3}));

  TValues empty;
  EXPECT_EQ(errorText([&] { empty.QuickSort(); }), "List index out of bounds (0)");

  std::mt19937_64 rng(7);
  std::uniform_int_distribution<int> small(-20, 20);
  std::vector<long double> data(5000);
  for (long double& x : data) x = small(rng) / 4.0L;  // many duplicates
  TValues big(data);
  big.QuickSort();
  std::sort(data.begin(), data.end());
  EXPECT_EQ(big.data(), data);
}

// A sorted sample is not checked again until it changes: every change forgets the order, so
// that the next sort sorts; a copy keeps it.
TEST(ValuesSort, EveryChangeForgetsTheKnownOrder) {
  const struct {
    const char* change;
    std::function<void(TValues&)> apply;
  } cases[] = {
      {"setAt", [](TValues& v) { v.setAt(0, 9); }},
      {"Insert", [](TValues& v) { v.Insert(3, 0); }},
      {"Add", [](TValues& v) { v.Add(-1); }},
      {"Delete", [](TValues& v) {
         v.Delete(0);
         v.setAt(0, 8);
       }},
      {"edit", [](TValues& v) { std::swap(v.edit()[0], v.edit()[2]); }},
      {"MakeStandard", [](TValues& v) {
         v.MakeStandard();
         v.setAt(1, -5);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    TValues v({4, 1, 3, 2});
    EXPECT_FALSE(v.knownSorted());
    v.QuickSort();
    ASSERT_TRUE(v.knownSorted());
    const TValues copy = v.Clone();
    EXPECT_TRUE(copy.knownSorted());
    c.apply(v);
    EXPECT_FALSE(v.knownSorted());
    v.QuickSort();
    std::vector<long double> expected = v.data();
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(v.data(), expected);
    EXPECT_EQ(copy.data(), (std::vector<long double>{1, 2, 3, 4}));
  }
  TValues cleared({2, 1});
  cleared.QuickSort();
  cleared.Clear();
  EXPECT_FALSE(cleared.knownSorted());
}

TEST(ValuesSort, OrdersTheWholeRangeOfExtendedReals) {
  using L = std::numeric_limits<long double>;
  std::vector<long double> data = {L::max(),
                                   L::lowest(),
                                   L::min(),
                                   -L::min(),
                                   L::denorm_min(),
                                   -L::denorm_min(),
                                   0.0L,
                                   -0.0L,
                                   L::denorm_min() * 3,
                                   1e-4000L,
                                   -1e4000L,
                                   1e4000L,
                                   1,
                                   -1,
                                   0.5L,
                                   -0.5L};
  // The larger sizes are sorted on every core the machine has, in runs merged afterwards; the
  // order must be the one of a single pass, -0 before +0 included.
  for (int size : {20000, 300000}) {
    SCOPED_TRACE(size);
    std::vector<long double> values = data;
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<long double> unit(-1, 1);
    std::uniform_int_distribution<int> power(-16440, 16380);
    std::uniform_int_distribution<int> kind(0, 3);
    while (static_cast<int>(values.size()) < size) {
      // Wide exponents, narrow ones (many keys share their first bytes), and repeats.
      const int k = kind(rng);
      if (k == 0)
        values.push_back(std::ldexp(unit(rng), power(rng)));
      else if (k == 1)
        values.push_back(100 + unit(rng));
      else if (k == 2)
        values.push_back(values[static_cast<size_t>(rng() % values.size())]);
      else
        values.push_back(rng() % 2 ? 0.0L : -0.0L);
    }
    TValues v(values);
    v.QuickSort();
    std::stable_sort(values.begin(), values.end());
    // Among equal numbers the zeros come as -0 then +0.
    std::stable_partition(std::lower_bound(values.begin(), values.end(), 0.0L),
                          std::upper_bound(values.begin(), values.end(), 0.0L),
                          [](long double z) { return std::signbit(z); });
    ASSERT_EQ(v.count(), static_cast<int>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
      ASSERT_EQ(v.data()[i], values[i]) << i;
      ASSERT_EQ(std::signbit(v.data()[i]), std::signbit(values[i])) << i;
    }
  }
}

TEST(ValuesSort, LargeArraysOfFewDistinctValues) {
  // A large array is split by exponent and top significand bits: one value, two values of one
  // exponent differing in the last bit, and values that all share one bucket.
  const long double one = 100.125L;
  const long double next = std::nextafter(one, 200.0L);
  struct Case {
    const char* name;
    std::function<long double(size_t)> value;
  };
  const std::vector<Case> cases = {
      {"one value", [&](size_t) { return one; }},
      {"two neighbours", [&](size_t i) { return i % 3 ? one : next; }},
      {"one bucket", [&](size_t i) { return one + static_cast<long double>(i % 97) * 1e-15L; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<long double> values(200000);
    for (size_t i = 0; i < values.size(); ++i) values[values.size() - 1 - i] = c.value(i);
    TValues v(values);
    v.QuickSort();
    std::sort(values.begin(), values.end());
    EXPECT_EQ(v.data(), values);
  }
}

// A large array is counted by exponent on each core, every core over its own part, before the
// keys move to their buckets; a key a count misses is moved into another exponent's bucket and
// comes back as another number, in a place that may still look sorted. The parts of 1 to 4
// cores each end here on the only key of its exponent, and the other keys mix negatives, both
// zeros, subnormals, repeats and keys of few and of many exponents. Several sizes above the
// threshold of the parallel sort move the ends of the parts. The sort must give back every
// value, bit for bit: the input's multiset in ascending order, -0 before +0.
TEST(ValuesSort, LargeArraysKeepEveryValue) {
  const auto before = [](long double a, long double b) {
    return a < b || (a == 0 && b == 0 && std::signbit(a) && !std::signbit(b));
  };
  for (const size_t size : {size_t{65536}, size_t{65537}, size_t{100003}, size_t{262147}}) {
    SCOPED_TRACE(size);
    std::mt19937_64 rng(size);
    // [1, 2) with every bit of the significand drawn.
    const auto unit = [&rng] { return 1 + static_cast<long double>(rng() >> 1) * 0x1p-63L; };
    std::uniform_int_distribution<int> wide(-16440, 3000), narrow(-3, 3), kind(0, 5);
    std::vector<long double> values;
    while (values.size() < size) {
      const long double sign = rng() % 2 ? 1 : -1;
      switch (kind(rng)) {
        case 0:
          values.push_back(sign * std::ldexp(unit(), wide(rng)));
          break;
        case 1:
          values.push_back(sign * std::ldexp(unit(), narrow(rng)));
          break;
        case 2:  // subnormal
          values.push_back(sign * std::numeric_limits<long double>::denorm_min() *
                           static_cast<long double>(rng() % 100000 + 1));
          break;
        case 3:
          values.push_back(sign * 0.0L);
          break;
        default:  // a repeat
          values.push_back(values.empty() ? 1 : values[rng() % values.size()]);
      }
    }
    // Exponents from 3001 on belong to the last keys of the parts alone, one each.
    int exponent = 3001;
    for (int parts = 1; parts <= 4; ++parts)
      for (int part = 1; part <= parts; ++part) {
        const long double sign = exponent % 2 ? 1 : -1;
        values[partBegin(size, part, parts) - 1] = sign * std::ldexp(unit(), exponent++);
      }

    std::vector<long double> expected = values;
    std::sort(expected.begin(), expected.end(), before);
    // The comparison sort that builds whose long double is no x87 format use, run here too.
    std::vector<long double> compared = values;
    sortExtendedByComparison(compared);
    sortExtended(values);
    ASSERT_EQ(values.size(), size);
    ASSERT_EQ(compared.size(), size);
    for (size_t i = 0; i < size; ++i) {
      ASSERT_EQ(values[i], expected[i]) << i;
      ASSERT_EQ(std::signbit(values[i]), std::signbit(expected[i])) << i;
      ASSERT_EQ(std::memcmp(&compared[i], &values[i], 10), 0) << i;
    }
  }
}

}  // namespace
}  // namespace statorium
