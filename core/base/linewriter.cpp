/*
 * Makes and writes the lines a chunk at a time, so memory holds at most one chunk's text. When
 * partsFor allows several parts, each part appends its own range of lines to its own string and
 * the strings are written in part order; otherwise, or when any part throws, the chunk is made and
 * written line by line through one reused string.
 */
#include "core/base/linewriter.h"

#include <algorithm>
#include <vector>

#include "core/base/parallel.h"

namespace statorium {

namespace {

// Lines a chunk: a few hundred kilobytes of text at a time, whatever the length of the whole.
constexpr int kChunkLines = 1 << 14;

}  // namespace

void writeTextLines(int count, long double stepsPerLine,
                    const std::function<void(int line, std::string& text)>& make,
                    const std::function<void(std::string_view text)>& write) {
  std::string text;
  for (int first = 0; first < count; first += kChunkLines) {
    // For 40000 lines the chunks are 0..16383, 16384..32767 and 32768..39999 (7232 lines).
    const int end = std::min(count, first + kChunkLines);
    const int lines = end - first;
    const int parts =
        partsFor(ParallelSite::TextLines, static_cast<long double>(lines) * stepsPerLine, lines);
    if (parts > 1) {
      std::vector<std::string> texts(static_cast<size_t>(parts));
      bool made = true;
      try {
        runParts(parts, [&](const Part& part) {
          std::string& mine = texts[static_cast<size_t>(part.index)];
          const int from = first + static_cast<int>(part.begin(static_cast<size_t>(lines)));
          const int to = first + static_cast<int>(part.end(static_cast<size_t>(lines)));
          for (int line = from; line < to && !part.stopped(); ++line) make(line, mine);
        });
      } catch (...) {
        made = false;  // made again below, line by line
      }
      if (made) {
        // Each write call here gets a part's many lines at once, not a single line.
        for (const std::string& t : texts) write(t);
        continue;
      }
    }
    for (int line = first; line < end; ++line) {
      text.clear();
      make(line, text);
      write(text);
    }
  }
}

}  // namespace statorium
