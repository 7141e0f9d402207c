#include "core/base/parallel.h"

#include <exception>
#include <system_error>
#include <thread>
#include <vector>

#include "core/base/fpfault.h"

namespace statorium {

int partCount(size_t items, size_t minimum) {
  if (items < minimum) return 1;
  const unsigned cores = std::thread::hardware_concurrency();
  if (cores <= 1) return 1;
  return static_cast<int>(std::min(cores, 4u));
}

void runParts(int parts, const std::function<void(int part, const std::atomic<bool>& stop)>& body) {
  if (parts <= 1) {
    const std::atomic<bool> never{false};
    body(0, never);
    return;
  }
  std::atomic<bool> stop{false};
  std::vector<std::exception_ptr> failures(static_cast<size_t>(parts));
  auto runPart = [&](int part) {
    try {
      body(part, stop);
    } catch (...) {
      failures[static_cast<size_t>(part)] = std::current_exception();
      if (part == 0) stop = true;
    }
  };
  std::vector<std::thread> threads;
  std::vector<int> leftOver;
  for (int part = 1; part < parts; ++part) {
    try {
      threads.emplace_back([&runPart, part] {
        // A new thread starts with its own clear fault flags; the part checks its own.
        clearFpFaults();
        runPart(part);
      });
    } catch (const std::system_error&) {
      leftOver.push_back(part);
    }
  }
  runPart(0);
  for (int part : leftOver) runPart(part);
  for (std::thread& t : threads) t.join();
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

}  // namespace statorium
