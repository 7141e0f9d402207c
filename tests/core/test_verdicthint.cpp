// The hint of a verdict: its statistic and exact p-value, the one form every window shows.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/stats/verdicthint.h"
#include "tests/core/errortext.h"

namespace statorium {
namespace {

using test::errorText;
using test::kInvalidOp;

struct HintCase {
  VerdictStatistic verdict;
  int decimals;
  std::string hint;
};

TEST(VerdictHint, StatisticThenPValue) {
  const long double inf = std::numeric_limits<long double>::infinity();
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const HintCase cases[] = {
      {{"u", -1.5666989036L, 0.1171850872L}, 3, "u = -1.567, p = 0.1172"},
      {{"X^2", 1.1343L, 0.567156261098L}, 3, "X^2 = 1.134, p = 0.5672"},
      {{"F", 6, 1.0L / 27}, 4, "F = 6.0000, p = 0.0370"},
      {{"t", 12.5L, 0.00004999L}, 3, "t = 12.500, p < 0.0001"},  // below 0.00005: "<"
      {{"t", 12.5L, 0.00005L}, 3, "t = 12.500, p = 0.0001"},
      {{"H", 0, 1}, 3, "H = 0.000, p = 1.0000"},
      {{"R", 1, 0}, 4, "R = 1.0000, p < 0.0001"},
      // A statistic that is not finite never reaches the text; the p-value alone stays.
      {{"t", inf, 0}, 3, "p < 0.0001"},
      {{"t", nan, 0.5L}, 3, "p = 0.5000"},
  };
  for (const HintCase& c : cases) EXPECT_EQ(verdictHint(c.verdict, c.decimals), c.hint);
}

TEST(VerdictHint, AnUnsoundPValueFails) {
  for (long double p : {-0.1L, 1.5L, std::numeric_limits<long double>::quiet_NaN()})
    EXPECT_EQ(errorText([&] { verdictHint({"t", 1, p}); }), kInvalidOp) << static_cast<double>(p);
}

TEST(VerdictHint, SeveralVerdictsOnePerLineInOrder) {
  EXPECT_EQ(verdictsHint({}), "");
  EXPECT_EQ(verdictsHint({{"f", 4, 0.208L}, {"t", -1.8973665961L, 0.1075311949L}}),
            "f = 4.000, p = 0.2080\nt = -1.897, p = 0.1075");
  EXPECT_EQ(verdictsHint({{"V", 2, 0.5L}}, 4), "V = 2.0000, p = 0.5000");
}

}  // namespace
}  // namespace statorium
