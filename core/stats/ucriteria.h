#pragma once
// The rank statistic comparing two samples.

#include <vector>

#include "core/model/values.h"

namespace statorium {

/// The normalized rank (Mann-Whitney) statistic of two samples of n and m values:
/// (W - n m / 2) / sqrt(n m ((N + 1) - sum(t^3 - t) / (N (N - 1))) / 12), N = n + m, where W
/// counts the pairs (i, j) with fileData1[i] > fileData2[j], a pair of equal values counting one
/// half, and t runs over the sizes of the runs of equal values among the N pooled ones (the
/// variance of W under mid-ranks). Approximately standard normal when both samples come from one
/// distribution; two identical samples give 0, and so do samples whose values are all equal.
/// Counted by sorting and merging, O((n + m) log(n + m)). An empty sample fails with an invalid
/// operation (0/0).
long double UCriteria(const TValues& fileData1, const TValues& fileData2);

/// UCriteria of two samples already sorted ascending, in O(n + m): for checks that compare
/// each sample with many others and sort each once.
long double UCriteriaSorted(const std::vector<long double>& first,
                            const std::vector<long double>& second);

}  // namespace statorium
