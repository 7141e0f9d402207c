#pragma once
// What a run will need, weighed before it starts against what the machine can still give. A run
// whose typed sizes ask for more (a million values checked a thousand times) is refused at once
// with the memory message, instead of growing until the system ends the program and every
// window's unsaved work with it. A failure to obtain memory is never a property of the data: the
// helpers here let it pass the places that turn other failures into verdicts.

#include <cstdint>
#include <new>
#include <optional>
#include <string>

namespace statorium {

/// A run refused before it starts because it would not fit into the available memory. It is a
/// std::bad_alloc, so that it ends an action exactly as a failed allocation does.
class NotEnoughMemory : public std::bad_alloc {
 public:
  const char* what() const noexcept override;
};

/// "There is not enough memory for this <what>: try a smaller input or size.", the message of
/// every failure to obtain memory (`what` is "action" in the windows, "<command> run" in the
/// batch program).
std::string notEnoughMemoryText(const std::string& what);

/// The bytes the program may still take: MemAvailable of /proc/meminfo, lowered to what the
/// address-space limit (ulimit -v) leaves beside the program's present size. None when neither
/// can be read: nothing is refused then.
std::optional<long double> availableMemory();

/// Test seam: makes availableMemory() answer `bytes`; none goes back to reading the system.
void setAvailableMemoryForTesting(std::optional<long double> bytes);

/// The share of the available memory one run may take: the figure is the system's estimate, the
/// program's other windows and the other programs go on growing beside the run, and a run that
/// takes the last free page is ended by the system with everything the windows hold.
constexpr long double kUsableMemoryShare = 0.8L;

/// Fails with NotEnoughMemory when `bytes` exceed kUsableMemoryShare of availableMemory().
void requireMemory(long double bytes);

/// Rethrows the exception being handled when it is a failure to obtain memory (std::bad_alloc,
/// std::length_error of a container too large); returns otherwise. Called first in a handler of
/// std::exception that turns failures into a verdict or a fallback.
void rethrowIfOutOfMemory();

/// The largest class count the main window's histogram takes: more bars than any screen shows
/// side by side, and beyond it Pearson's criterion alone takes seconds a count (the automatic
/// count of 2^31 values is 1290). More classes than values cannot be filled either; both are
/// refused with "Class count error" before any class is made.
constexpr int32_t kMaxClassCount = 10000;

/// Bytes of a series creation of `size` values: the series, its sorted copy and its variation
/// series. 0 for a size of 0 or less.
long double seriesCreationBytes(long long size);

/// Bytes of the average-parameters experiment: every series of `size` values of the `checks`
/// checks kept for the pair table, one check's work beside them, the details grid and, when
/// `pairTableKept` (a window shows it whole), the checks x checks cells of the pair table; a
/// caller that prints the table row by row holds one row.
long double experimentBytes(long long size, long long checks, bool pairTableKept);

/// Bytes of `classes` classes of the main window: the classes, their histogram and its chart.
long double classesBytes(long long classes);

}  // namespace statorium
