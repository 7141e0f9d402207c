#pragma once
// Work shared between the two cores of the machines the program runs on: a job cut into two
// parts whose results do not depend on which thread made them, so that the output is the same
// to the last bit as that of one thread doing both parts in order.

#include <atomic>
#include <functional>

namespace statorium {

/// Whether the machine has a second core for runInTwo.
bool hasSecondCore();

/// Runs part(0) on the calling thread and part(1) on a second thread, and returns when both
/// are done; with `split` false, or on a machine of one core, runs both on the calling thread,
/// part 0 first. The second thread starts with the floating-point status flags clear; a part
/// that must know its faults reads them itself (each thread has its own flags). Only part 0
/// may report progress (a window's Progress belongs to the thread that called).
///
/// When part 0 fails, `stop` (when given) is set before part 1 is waited for, so that a part 1
/// that watches it may end early. After both ended, part 0's exception is rethrown, otherwise
/// part 1's.
void runInTwo(const std::function<void(int part)>& part, bool split = true,
              std::atomic<bool>* stop = nullptr);

}  // namespace statorium
