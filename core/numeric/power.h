#pragma once
// Powers of extended reals as the Power transformation of a sample takes them.

namespace statorium {

/// Raises x to the power p: 1 when p is 0, 0 when x is 0 and p positive; an integer p (up to
/// 2^31 - 1 in magnitude) by repeated squaring, so a negative x is allowed; any other p as
/// exp(p ln x), which needs x > 0. Faults (overflow, division by zero, a negative x under a
/// fractional power) are FloatErrors.
long double powerOf(long double x, long double p);

}  // namespace statorium
