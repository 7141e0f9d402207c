/*
 * Runs a two-part job either in order on the calling thread or on two threads, and passes part 0's
 * failure on to the caller's stop flag.
 */
#include "core/base/twothreads.h"

#include "core/base/parallel.h"

namespace statorium {

bool hasSecondCore() {
  return partCount(2, 1) > 1;
}

void runInTwo(const std::function<void(int part)>& part, bool split, std::atomic<bool>* stop) {
  if (!split || !hasSecondCore()) {
    part(0);
    part(1);
    return;
  }
  runParts(2, [&](int p, const std::atomic<bool>&) {
    try {
      part(p);
    } catch (...) {
      // The flag is set before rethrowing, so a part 1 that watches it can end early while it is
      // waited for.
      if (p == 0 && stop) stop->store(true, std::memory_order_relaxed);
      throw;
    }
  });
}

}  // namespace statorium
