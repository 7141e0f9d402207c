#pragma once
// Samples and statobjects built from literal values, as the core tests write them: a variation
// series of a few numbers, a statobject of a few columns.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/model/statsobject.h"
#include "core/model/values.h"
#include "core/model/variants.h"

namespace statorium::test {

/// The variation series of the values, sorted here as TVariants expects them.
inline TVariants seriesOf(std::vector<long double> values) {
  std::sort(values.begin(), values.end());
  TVariants v;
  v.setVariants(TValues(std::move(values)));
  return v;
}

/// The series TVariants makes of the values in the order given, sorted or not: what the tests of
/// its handling of unsorted input need.
inline TVariants seriesAsGiven(std::vector<long double> values) {
  TVariants v;
  v.setVariants(TValues(std::move(values)));
  return v;
}

/// A statobject whose properties are the given columns, in order, under the given name.
inline TStatsObject objectOf(const std::vector<std::vector<long double>>& properties,
                             const std::string& name = "") {
  TStatsObject obj;
  obj.name = name;
  for (const auto& p : properties) obj.addValues(TValues(p));
  return obj;
}

}  // namespace statorium::test
