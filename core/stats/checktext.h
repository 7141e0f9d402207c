#pragma once
// The texts and the common refusal of the similarity checks: how a criterion's value is written,
// the line before each verdict, and the series no check can compare.

#include <string>

#include "core/model/values.h"

namespace statorium {

/// The line between a criterion's value lines and its verdict in the check windows.
extern const char* const kCheckSeparator;

/// A criterion's value as the check windows write it: three decimals; an infinity or NaN fails.
std::string checkNumber(long double v);

/// Fails naming the file when its series has no spread to compare: fewer than two values ("The
/// series "FILE" has fewer than two values.") or values all equal ("The values of the series
/// "FILE" are all equal: it has no spread to compare."). Values whose spread is lost to
/// underflow are left to the check's own floating-point error.
void requireComparableSeries(const TValues& values, const std::string& fileName);

}  // namespace statorium
