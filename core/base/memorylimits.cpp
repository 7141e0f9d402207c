#include "core/base/memorylimits.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace statorium {

namespace {

std::mutex& seamLock() {
  static std::mutex lock;
  return lock;
}

std::optional<long double>& seamBytes() {
  static std::optional<long double> bytes;
  return bytes;
}

// MemAvailable: what the system can give without swapping, page cache it may drop included.
std::optional<long double> memAvailable() {
  std::ifstream in("/proc/meminfo");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("MemAvailable:", 0) != 0) continue;
    std::istringstream fields(line.substr(13));
    long long kb = 0;
    std::string unit;
    if (fields >> kb >> unit && unit == "kB" && kb >= 0) return static_cast<long double>(kb) * 1024;
    return std::nullopt;
  }
  return std::nullopt;
}

// What the address-space limit leaves: the limit less the program's present size.
std::optional<long double> addressSpaceLeft() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  std::ifstream statm("/proc/self/statm");
  long long pages = 0;
  if (!(statm >> pages)) return std::nullopt;
  const long double size = static_cast<long double>(pages) * sysconf(_SC_PAGESIZE);
  return std::max<long double>(0, static_cast<long double>(limit.rlim_cur) - size);
}

}  // namespace

const char* NotEnoughMemory::what() const noexcept {
  return "There is not enough memory for this run: try a smaller input or size.";
}

std::string notEnoughMemoryText(const std::string& what) {
  return "There is not enough memory for this " + what + ": try a smaller input or size.";
}

std::optional<long double> availableMemory() {
  {
    const std::lock_guard<std::mutex> hold(seamLock());
    if (seamBytes()) return seamBytes();
  }
  const std::optional<long double> system = memAvailable();
  const std::optional<long double> space = addressSpaceLeft();
  if (system && space) return std::min(*system, *space);
  return system ? system : space;
}

void setAvailableMemoryForTesting(std::optional<long double> bytes) {
  const std::lock_guard<std::mutex> hold(seamLock());
  seamBytes() = bytes;
}

void requireMemory(long double bytes) {
  const std::optional<long double> available = availableMemory();
  if (available && bytes > *available * kUsableMemoryShare) throw NotEnoughMemory();
}

void rethrowIfOutOfMemory() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::length_error&) {
    throw;
  } catch (...) {
  }
}

// Bytes per value or cell, measured on runs of the batch program (peak resident size over the
// values) and rounded up: a long double takes 16 bytes in a vector.
namespace {
constexpr long double kValueBytes = 16;
// A generated series, its sorted copy and its variation series (values and counts), with the
// law fit's passes over them.
constexpr long double kWorkBytesPerValue = 64;
// A row of the details grid: four texts and two hints, as a grid model keeps them.
constexpr long double kDetailsRowBytes = 512;
// A pair table cell: "+(0.734)" and its hint "u = 0.734, p = 0.4629", as a grid model keeps them.
constexpr long double kPairCellBytes = 256;
// A printed cell, while its row is written.
constexpr long double kPrintedCellBytes = 64;
// A class: its lower bound and count, its histogram point, the chart's copy of it and the
// criteria's merged classes.
constexpr long double kClassBytes = 128;
}  // namespace

long double seriesCreationBytes(long long size) {
  return size <= 0 ? 0 : static_cast<long double>(size) * kWorkBytesPerValue;
}

long double experimentBytes(long long size, long long checks, bool pairTableKept) {
  const long double n = std::max(0LL, size), k = std::max(0LL, checks);
  const long double pairs = pairTableKept ? k * k * kPairCellBytes : k * kPrintedCellBytes;
  return k * n * kValueBytes + n * kWorkBytesPerValue + k * kDetailsRowBytes + pairs;
}

long double classesBytes(long long classes) {
  return static_cast<long double>(std::max(0LL, classes)) * kClassBytes;
}

}  // namespace statorium
