#pragma once
// Reserving large arrays so that the system backs them with huge pages where it can: a sample
// of millions of values otherwise costs one page fault per 4 KiB on first touch, which on a
// virtual machine takes longer than the arithmetic done on the values.

#include <cstddef>
#include <thread>
#include <vector>

namespace statorium {

/// Asks the system to back [data, data + bytes) with huge pages; does nothing for small ranges
/// or where the system does not offer them.
void adviseHugePages(void* data, size_t bytes);

/// v.reserve(n), advising huge pages for a large fresh buffer before anything touches it.
template <class T>
void reserveLarge(std::vector<T>& v, size_t n) {
  if (n <= v.capacity()) return;
  v.reserve(n);
  adviseHugePages(v.data() + v.size(), (v.capacity() - v.size()) * sizeof(T));
}

/// Has the system back [data, data + bytes) with pages on another thread while the caller goes
/// on, so that a large array filled on this thread does not wait for the first touch of each
/// page (zeroing fresh pages costs more here than most work done on them). The range keeps its
/// contents; where the system cannot do it, nothing happens. Waits for that thread when it is
/// destroyed.
class TPagesInAdvance {
 public:
  TPagesInAdvance() = default;
  ~TPagesInAdvance();
  TPagesInAdvance(const TPagesInAdvance&) = delete;
  TPagesInAdvance& operator=(const TPagesInAdvance&) = delete;
  /// Starts on the range (once; a second call does nothing).
  void start(void* data, size_t bytes);

 private:
  std::thread m_thread;
};

/// v.resize(n) through reserveLarge.
template <class T>
void resizeLarge(std::vector<T>& v, size_t n) {
  reserveLarge(v, n);
  v.resize(n);
}

}  // namespace statorium
