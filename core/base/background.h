#pragma once
// Work started on a thread of its own, whose end the starting thread waits for later: the
// reading of a file while the windows are being made, say. The waiting thread shows the work's
// progress and may stop it, as if it did the work itself.

#include <atomic>
#include <functional>
#include <future>

#include "core/base/progress.h"

namespace statorium {

class TBackgroundWork {
 public:
  /// Does nothing.
  TBackgroundWork() = default;
  /// Starts work(progress) on a thread of its own. The work reports to `progress` as any
  /// computation does, and a stop asked for by the waiting thread reaches it there (its report
  /// answers false; reportProgress then throws Cancelled). Starts nothing when no thread can be
  /// started: started() tells.
  explicit TBackgroundWork(std::function<void(const Progress& progress)> work);
  /// Asks the work to stop when it is still on, and waits for its thread.
  ~TBackgroundWork();
  TBackgroundWork(const TBackgroundWork&) = delete;
  TBackgroundWork& operator=(const TBackgroundWork&) = delete;

  /// Whether there is work to wait for: started, and not yet waited for.
  bool started() const { return m_done.valid(); }

  /// Waits for the work to end, reporting the share it has reported to `progress` every few
  /// milliseconds meanwhile. A stop asked there stops the work, waits for it and throws
  /// Cancelled. A failure of the work is thrown here; the floating-point fault flags it raised
  /// (it starts with them clear) are raised on this thread, as if it had done the work itself.
  /// Afterwards nothing is left to wait for. Does nothing when nothing was started.
  void wait(const Progress& progress = {});

 private:
  std::atomic<double> m_share{0};
  std::atomic<bool> m_stop{false};
  std::future<int> m_done;  // the faults the work raised
};

}  // namespace statorium
