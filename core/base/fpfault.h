#pragma once
// Floating-point faults as errors. Arithmetic runs with the IEEE exceptions masked; the status
// flags it raises (x87 and SSE alike) are read at the points where an operation must fail, and a
// raised divide-by-zero, invalid or overflow flag becomes a FloatError. Underflow and inexact stay
// silent.

#include <cfenv>

#include "core/base/errors.h"

namespace statorium {

/// Clears the three fault flags. Call before a computation whose faults will be checked.
void clearFpFaults();

/// Throws the FloatError for a raised fault flag and clears the flags; does nothing when none
/// is raised. When several are raised, division by zero and overflow are reported before an
/// invalid operation, since an infinity they produce is what later operations turn invalid.
void checkFpFaults();

/// Makes the compiler finish computing `values` before what follows. The compiler does not see
/// the status flags as something an operation writes, so without this it may move a division
/// past the flag test that was meant to catch it.
template <class T>
inline void fpBarrierOne(const T& value) {
  __asm__ volatile("" : : "m"(value) : "memory");
}

template <class... T>
inline void fpBarrier(const T&... values) {
  (fpBarrierOne(values), ...);
  __asm__ volatile("" : : : "memory");  // results already stored in memory count too
}

/// Clears the fault flags on entry; check(v...) throws for any fault raised since, once the
/// values v... (the results the test guards) are computed.
class FpScope {
 public:
  FpScope() { clearFpFaults(); }
  template <class... T>
  void check(const T&... values) const {
    fpBarrier(values...);
    checkFpFaults();
  }
};

/// Keeps the floating-point status flags as they were, for its lifetime: for code run in the
/// middle of a computation or an action (a redraw, the events handled while progress is shown),
/// whose flags must not count as the computation's, nor its clearing of them hide the
/// computation's own.
class KeepFpFlags {
 public:
  KeepFpFlags() { std::fegetexceptflag(&m_saved, FE_ALL_EXCEPT); }
  ~KeepFpFlags() { std::fesetexceptflag(&m_saved, FE_ALL_EXCEPT); }
  KeepFpFlags(const KeepFpFlags&) = delete;
  KeepFpFlags& operator=(const KeepFpFlags&) = delete;

 private:
  std::fexcept_t m_saved;
};

/// Returns v, or throws when it is not finite (an infinity or NaN that came from a fault whose
/// flag was already consumed, or from outside): a guard for results about to be stored or shown.
/// Checks the fault flags first, as checkFpFaults does: only for the computation that produced v,
/// after its own clearing of the flags.
long double finiteOrThrow(long double v);

/// Returns v, or throws the FloatError of a value that is not finite (invalid for NaN, overflow
/// for an infinity). Reads no status flag: for a value checked when it was computed and formatted
/// later, such as a grid cell formatted as it is painted, where the flags hold whatever the
/// drawing code left.
long double finiteValue(long double v);

}  // namespace statorium
