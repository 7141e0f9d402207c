#pragma once
// Line-by-line reading of text files in large chunks, shared by every reader of text formats.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/progress.h"

namespace statorium {

/// How often the readers of large files report their progress: once every so many bytes read.
constexpr long long kReadProgressBytes = 1 << 18;

/// The longest line a reader holds by default: a line of a delimited table longer than this
/// is refused rather than held in memory whole (a file without line feeds is one line).
constexpr size_t kMaxLineBytes = size_t{1} << 24;

/// What forEachLine does with a line longer than its bound.
enum class LongLines {
  Fail,  ///< fails with "Line N of "FILE" is longer than B bytes."
  Cut,   ///< passes the line's first bytes up to the bound and skips the rest of it
};

/// Calls `onLine` for every line of the file, without its line end. A line ends at a line feed,
/// a carriage return and line feed, or a carriage return alone; the last line counts even
/// without a line end. A UTF-8 byte order mark is dropped; UTF-16 text (little- or big-endian,
/// told by its byte order mark or, without one, by the zero bytes of its first characters) is
/// passed on as UTF-8. Stops early when `onLine` returns false.
///
/// A line is held up to `maxLine` bytes; beyond that `longLines` decides. Fails with
/// "Cannot open file "FILE". REASON" when the file cannot be opened or is no regular file (a
/// folder, a pipe, a device: those are refused before anything is read, so that nothing blocks),
/// and with "I/O error %d" (the system's code) when reading fails part way. The share of the
/// file's bytes passed so far goes to `progress` at least every kReadProgressBytes, within
/// lines too; a stop it asks for throws Cancelled.
void forEachLine(const std::string& fileName, const std::function<bool(std::string_view)>& onLine,
                 const Progress& progress = {}, size_t maxLine = kMaxLineBytes,
                 LongLines longLines = LongLines::Fail);

/// forEachLine with the lines passed a chunk at a time: `onLines` gets the lines that the chunk
/// just read completes, in order (the views hold only during the call), and returns false to
/// stop. Lines, bounds, failures and progress as forEachLine.
void forEachLines(const std::string& fileName,
                  const std::function<bool(const std::vector<std::string_view>&)>& onLines,
                  const Progress& progress = {}, size_t maxLine = kMaxLineBytes,
                  LongLines longLines = LongLines::Fail);

/// The size of a regular file in bytes; -1 when it cannot be examined or is not a regular file.
long long regularFileSize(const std::string& fileName);

/// Fails as forEachLine does when `fileName` is no regular file that can be read.
void requireReadableFile(const std::string& fileName);

}  // namespace statorium
