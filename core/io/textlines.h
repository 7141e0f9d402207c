#pragma once
// Line-by-line reading of text files in large chunks, shared by every reader of text formats.

#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/progress.h"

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
/// passed on as UTF-8. Other text is UTF-8 or Windows-1252: a file whose first 4096 bytes hold
/// a byte that UTF-8 cannot is Windows-1252 throughout, and in a UTF-8 file a later such byte is
/// read as Windows-1252 alone; either way UTF-8 is passed on. Stops early when `onLine` returns
/// false.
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

/// forEachLine with the lines passed as text, a run of whole lines at a time, so that a reader
/// may split them itself (on several cores, say): `onRun` gets [begin, end), which holds one or
/// more lines in order, each with its line end, except that the last line of a run may lack one
/// (the file's last line, or a line cut short under LongLines::Cut, which comes as a run of its
/// own). The text holds only during the call. `onRun` returns the number of lines it took, or a
/// negative number to stop. Lines, bounds, failures and progress as forEachLine.
void forEachLineRun(const std::string& fileName,
                    const std::function<long long(const char* begin, const char* end)>& onRun,
                    const Progress& progress = {}, size_t maxLine = kMaxLineBytes,
                    LongLines longLines = LongLines::Fail);

/// Calls `onLine` for the lines of a run (as forEachLineRun passes it), without their ends, and
/// returns how many there were; -1 when `onLine` returned false, which ends the run there.
template <class OnLine>
long long forEachLineOf(const char* begin, const char* end, OnLine&& onLine) {
  // Most files end their lines with line feeds alone: a run without a carriage return spares
  // the search for one in every line.
  const bool anyCr = std::memchr(begin, '\r', static_cast<size_t>(end - begin)) != nullptr;
  // The next line feed is looked for once and kept, so that a file of carriage returns alone
  // is not searched to the end of the run for every line.
  const char* lf = end;
  const auto findLf = [&lf, end](const char* from) {
    lf = static_cast<const char*>(std::memchr(from, '\n', static_cast<size_t>(end - from)));
    if (!lf) lf = end;
  };
  long long count = 0;
  const char* line = begin;
  if (line < end) findLf(line);
  while (line < end) {
    if (line > lf) findLf(line);
    const char* cr =
        anyCr ? static_cast<const char*>(std::memchr(line, '\r', static_cast<size_t>(lf - line)))
              : nullptr;
    const char* stop = cr ? cr : lf;
    ++count;
    if (!onLine(std::string_view(line, static_cast<size_t>(stop - line)))) return -1;
    if (stop == end) break;  // the last line, without an end
    line = stop + 1;
    if (stop == cr && line < end && *line == '\n') ++line;
  }
  return count;
}

/// The first place at or after `p` in the run [begin, end) where a line starts; `end` if none.
/// A run split at such places gives runs of whole lines, which together hold the same lines.
const char* lineStartFrom(const char* begin, const char* end, const char* p);

/// The size of a regular file in bytes; -1 when it cannot be examined or is not a regular file.
long long regularFileSize(const std::string& fileName);

/// Fails as forEachLine does when `fileName` is no regular file that can be read.
void requireReadableFile(const std::string& fileName);

}  // namespace statorium
