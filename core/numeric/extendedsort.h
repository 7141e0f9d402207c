#pragma once
// Ascending sort of extended reals by their bit patterns, which is several times faster than
// comparing them as floating-point numbers.

#include <vector>

namespace statorium {

/// Sorts finite extended reals ascending in place (-0 before +0; equal values in any order).
void sortExtended(std::vector<long double>& values);

/// The same order by comparing the values (std::sort): what sortExtended does where long double
/// is not the x87 80-bit format, whose bits the faster sort reads.
void sortExtendedByComparison(std::vector<long double>& values);

/// Whether the values are in the order sortExtended gives them (ascending, -0 before +0).
bool isSortedExtended(const std::vector<long double>& values);

}  // namespace statorium
