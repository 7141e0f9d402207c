// Long texts made on several cores: written as one pass making and writing each line would
// write them, also when making a line fails.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "core/base/linewriter.h"
#include "core/base/parallel.h"

namespace statorium {
namespace {

// Line i as a text of its own length, so that a line out of place or lost shows.
void lineOf(int i, std::string& text) {
  text += std::to_string(i);
  text.append(static_cast<size_t>(i % 7), ' ');
  text += "|\n";
}

std::string oneByOne(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) lineOf(i, text);
  return text;
}

TEST(LineWriter, LinesComeInTheirOrderWhateverTheParts) {
  // Around the chunk of 2^14 lines, and several chunks.
  for (int count : {0, 1, 5, 16383, 16384, 16385, 40001})
    for (int parts : {1, 2, 3, 8}) {
      ScopedPartsForTesting forced(parts);
      std::string written;
      writeTextLines(count, 100, lineOf, [&](std::string_view t) { written += t; });
      EXPECT_TRUE(written == oneByOne(count)) << count << " lines, " << parts << " parts";
    }
}

TEST(LineWriter, AFailedLineLeavesTheLinesBeforeItWritten) {
  // A line in the first part, in a later part, at a chunk's first line, in a later chunk.
  for (int failing : {0, 3, 9000, 16384, 30000})
    for (int parts : {1, 2, 3}) {
      ScopedPartsForTesting forced(parts);
      std::string written, caught;
      try {
        writeTextLines(
            40000, 100,
            [failing](int i, std::string& text) {
              if (i == failing) throw std::runtime_error("line " + std::to_string(i));
              lineOf(i, text);
            },
            [&](std::string_view t) { written += t; });
      } catch (const std::runtime_error& e) {
        caught = e.what();
      }
      EXPECT_EQ(caught, "line " + std::to_string(failing));
      EXPECT_TRUE(written == oneByOne(failing)) << failing << " failing, " << parts << " parts";
    }
}

}  // namespace
}  // namespace statorium
