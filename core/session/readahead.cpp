#include "core/session/readahead.h"

#include <cfenv>
#include <chrono>
#include <system_error>
#include <utility>

#include "core/base/fpfault.h"
#include "core/io/fileformat.h"

namespace statorium {

namespace {

constexpr int kFaults = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;

// Thrown by the reading's property chooser once it has kept the object: the question belongs to
// the thread that takes the reading.
struct AsksProperty {};

}  // namespace

bool readsAhead(const std::string& fileName) {
  switch (formatOfFile(fileName)) {
    case FileFormat::SampleText:
    case FileFormat::Statobject:
    case FileFormat::DelimitedTable:
      return true;
    default:
      return false;
  }
}

TReadAhead::TReadAhead(const std::string& fileName, bool sorted)
    : m_fileName(fileName), m_sorted(sorted) {
  if (fileName.empty() || !readsAhead(fileName)) return;
  try {
    m_reading = std::async(std::launch::async, [this] {
      Result r;
      clearFpFaults();
      const Progress progress = [this](double done) {
        m_done.store(done, std::memory_order_relaxed);
        return !m_stop.load(std::memory_order_relaxed);
      };
      const PropertyChooser keep = [&r](TStatsObject& obj) -> int {
        r.object = std::move(obj);
        throw AsksProperty{};
      };
      try {
        r.values = openValues(m_fileName, keep, progress, &r.notes, &r.chosen);
        if (m_sorted) r.values.QuickSort();  // never empty: openValues fails for no values
      } catch (const AsksProperty&) {
      }
      r.faults = std::fetestexcept(kFaults);
      return r;
    });
  } catch (const std::system_error&) {
    // No thread: the opening reads the file as it always has.
  }
}

TReadAhead::~TReadAhead() {
  m_stop.store(true, std::memory_order_relaxed);
  if (m_reading.valid()) m_reading.wait();
}

std::optional<TValues> TReadAhead::take(const std::string& fileName,
                                        const PropertyChooser& choose, const Progress& progress,
                                        ReadNotes* notes, TOpenChoice* chosen) {
  if (!m_reading.valid() || fileName != m_fileName) return std::nullopt;
  if (progress) {
    using namespace std::chrono_literals;
    // Reported every few milliseconds: a window handles its events at each report, and the
    // layout passes that follow its first showing each take one; they are over before the
    // analysis of the values starts, instead of repainting the window in its middle.
    try {
      while (m_reading.wait_for(2ms) != std::future_status::ready)
        reportProgress(progress, m_done.load(std::memory_order_relaxed));
    } catch (...) {
      // Stopped while waiting: the reading ends too, and nothing of it stays.
      m_stop.store(true, std::memory_order_relaxed);
      m_reading.wait();
      m_reading = {};
      throw;
    }
  }
  Result r = m_reading.get();  // rethrows the reading's failure; nothing is left to take
  if (r.faults != 0) std::feraiseexcept(r.faults);
  if (r.object) return takeChosenProperty(*r.object, fileName, choose, notes, chosen);
  if (notes) notes->insert(notes->end(), r.notes.begin(), r.notes.end());
  if (chosen) *chosen = std::move(r.chosen);
  return std::move(r.values);
}

}  // namespace statorium
