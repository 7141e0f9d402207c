#pragma once
// Work over large arrays split between the processor's cores. Every caller splits its work so
// that each part computes exactly what the whole would at those places, so the results do not
// depend on the number of cores.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>

namespace statorium {

/// The number of parts worth splitting `items` into: 1 below `minimum` items or on one core,
/// otherwise the cores the system offers, at most 4 (the work split so is bound by memory).
int partCount(size_t items, size_t minimum = size_t{1} << 16);

/// Runs body(part, stop) for the parts 0..parts-1 at the same time, part 0 on the calling thread
/// (so only it may report progress) and each other part on a thread of its own, and waits for
/// all of them. When part 0 fails (a stop asked for by its progress, say), `stop` is set so that
/// the others can end early. After all have ended, the failure of the lowest failed part is
/// rethrown: where parts run in order over an array, that is the failure a single pass would
/// have met first. A thread that cannot be started leaves its part to the calling thread.
void runParts(int parts, const std::function<void(int part, const std::atomic<bool>& stop)>& body);

/// The bounds of part `part` of `parts` over n items: [begin, end).
inline size_t partBegin(size_t n, int part, int parts) {
  return n / static_cast<size_t>(parts) * static_cast<size_t>(part) +
         std::min(n % static_cast<size_t>(parts), static_cast<size_t>(part));
}

}  // namespace statorium
