#include "core/stats/ucriteria.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/base/fpfault.h"
#include "core/numeric/extendedsort.h"

namespace statorium {

long double UCriteria(const TValues& fileData1, const TValues& fileData2) {
  std::vector<long double> first = fileData1.data();
  std::vector<long double> second = fileData2.data();
  sortExtended(first);
  sortExtended(second);
  return UCriteriaSorted(first, second);
}

long double UCriteriaSorted(const std::vector<long double>& first,
                            const std::vector<long double>& second) {
  // twiceW = 2 W: for every value of the first sample, the values of the second below it count
  // twice and those equal to it once. below/notAbove only move forward as the values grow.
  uint64_t twiceW = 0;
  size_t below = 0, notAbove = 0;
  for (const long double x : first) {
    while (below < second.size() && second[below] < x) ++below;
    if (notAbove < below) notAbove = below;
    while (notAbove < second.size() && second[notAbove] <= x) ++notAbove;
    twiceW += below + notAbove;
  }
  // Ties shrink the variance of W: each run of t equal values among the pooled ones takes
  // (t^3 - t) / (N (N - 1)) from N + 1 (the variance of the mid-ranks that ties share).
  long double tieSum = 0;
  for (size_t i = 0, j = 0; i < first.size() || j < second.size();) {
    long double v;
    if (j == second.size() || (i < first.size() && first[i] <= second[j]))
      v = first[i];
    else
      v = second[j];
    long double t = 0;
    while (i < first.size() && first[i] == v) ++i, ++t;
    while (j < second.size() && second[j] == v) ++j, ++t;
    if (t == 0) break;  // a value equal to nothing, not even itself, ends the count
    tieSum += t * t * t - t;
  }
  FpScope fp;
  const long double n = first.size();
  const long double m = second.size();
  const long double N = n + m;
  const long double W = static_cast<long double>(twiceW) / 2;
  const long double spread = N + 1 - (tieSum > 0 ? tieSum / (N * (N - 1)) : 0);
  // All values equal: W is exactly n m / 2 and nothing sets the samples apart.
  if (N > 0 && !(spread > 0) && W == n * m / 2) return 0;
  return finiteOrThrow((W - n * m / 2) / std::sqrt(n * m * spread / 12));
}

}  // namespace statorium
