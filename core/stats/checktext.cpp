/*
 * Writes a criterion's value with three decimals once it is known to be finite, and refuses a
 * series that has fewer than two values or whose values are all the same.
 */
#include "core/stats/checktext.h"

#include "core/base/errors.h"
#include "core/base/fpfault.h"
#include "core/base/numtext.h"

namespace statorium {

const char* const kCheckSeparator = "-----------------------------";

std::string checkNumber(long double v) {
  return formatFixed(finiteOrThrow(v), 3);
}

void requireComparableSeries(const TValues& values, const std::string& fileName) {
  if (values.count() < 2) throw Error("The series \"" + fileName + "\" has fewer than two values.");
  // This runs only once at least two values are known. The minimum equal to the maximum then means
  // every value is equal.
  if (values.Min() == values.Max())
    throw Error("The values of the series \"" + fileName +
                "\" are all equal: it has no spread to compare.");
}

}  // namespace statorium
