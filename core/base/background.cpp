#include "core/base/background.h"

#include <cfenv>
#include <chrono>
#include <system_error>
#include <utility>

#include "core/base/fpfault.h"

namespace statorium {

namespace {

constexpr int kFaults = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;

}  // namespace

TBackgroundWork::TBackgroundWork(std::function<void(const Progress& progress)> work) {
  try {
    m_done = std::async(std::launch::async, [this, work = std::move(work)] {
      clearFpFaults();
      const Progress progress = [this](double done) {
        m_share.store(done, std::memory_order_relaxed);
        return !m_stop.load(std::memory_order_relaxed);
      };
      work(progress);
      return std::fetestexcept(kFaults);
    });
  } catch (const std::system_error&) {
    // No thread: nothing is started, and the caller does the work itself.
  }
}

TBackgroundWork::~TBackgroundWork() {
  m_stop.store(true, std::memory_order_relaxed);
  if (m_done.valid()) m_done.wait();
}

void TBackgroundWork::wait(const Progress& progress) {
  if (!m_done.valid()) return;
  if (progress) {
    using namespace std::chrono_literals;
    // Reported every few milliseconds: a window handles its events at each report, and the
    // layout passes that follow its first showing take one each; they are over before the
    // work's results come, instead of repainting the window in the middle of what follows.
    try {
      while (m_done.wait_for(2ms) != std::future_status::ready)
        reportProgress(progress, m_share.load(std::memory_order_relaxed));
    } catch (...) {
      // Stopped while waiting: the work ends too, and nothing of it stays.
      m_stop.store(true, std::memory_order_relaxed);
      m_done.wait();
      m_done = {};
      throw;
    }
  }
  const int faults = m_done.get();  // rethrows the work's failure; nothing is left to wait for
  if (faults != 0) std::feraiseexcept(faults);
}

}  // namespace statorium
