#include "core/twothreads.h"

#include <exception>
#include <thread>

#include "core/fpfault.h"

namespace statorium {

bool hasSecondCore() {
  static const bool second = std::thread::hardware_concurrency() > 1;
  return second;
}

void runInTwo(const std::function<void(int part)>& part, bool split, std::atomic<bool>* stop) {
  if (!split || !hasSecondCore()) {
    part(0);
    part(1);
    return;
  }
  std::exception_ptr second;
  std::thread worker([&] {
    try {
      clearFpFaults();
      part(1);
    } catch (...) {
      second = std::current_exception();
    }
  });
  std::exception_ptr first;
  try {
    part(0);
  } catch (...) {
    first = std::current_exception();
    if (stop) stop->store(true, std::memory_order_relaxed);
  }
  worker.join();
  if (first) std::rethrow_exception(first);
  if (second) std::rethrow_exception(second);
}

}  // namespace statorium
