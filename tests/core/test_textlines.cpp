// Line-by-line reading of text files.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/io/textlines.h"
#include "tests/core/errortext.h"
#include "tests/support/tempdir.h"

namespace statorium {
namespace {

using test::errorText;
using test::TempDir;
using Lines = std::vector<std::string>;

class TextLines : public ::testing::Test {
 protected:
  Lines linesOf(const std::string& content) {
    Lines lines;
    forEachLine(dir.write("lines.txt", content), [&](std::string_view line) {
      lines.emplace_back(line);
      return true;
    });
    return lines;
  }
  TempDir dir;
};

TEST_F(TextLines, SplitsAtLineFeeds) {
  const struct {
    const char* name;
    std::string content;
    Lines lines;
  } cases[] = {
      {"ended lines", "a\nb\n", {"a", "b"}},
      {"last line without a line feed", "a\nb", {"a", "b"}},
      {"empty lines", "\n\na\n\n", {"", "", "a", ""}},
      {"carriage return and line feed", "a\r\nb\r\n", {"a", "b"}},
      {"carriage returns alone", "a\rb\r\rc", {"a", "b", "", "c"}},
      {"mixed line ends", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"UTF-16 little-endian with its mark",
       std::string("\xFF\xFE"
                   "1\0.\0"
                   "5\0\r\0\n\0"
                   "2\0",
                   14),
       {"1.5", "2"}},
      {"UTF-16 big-endian with its mark",
       std::string("\xFE\xFF\0"
                   "7\0\n\0\xE9",
                   8),
       {"7", "\xC3\xA9"}},
      {"UTF-16 without a mark",
       std::string("4\0"
                   "2\0\n\0"
                   "x\0",
                   8),
       {"42", "x"}},
      {"empty file", "", {}},
      {"byte order mark dropped",
       "\xEF\xBB\xBF"
       "a\nb",
       {"a", "b"}},
      {"only a byte order mark", "\xEF\xBB\xBF", {}},
      {"byte order mark later kept",
       "a\n\xEF\xBB\xBF"
       "b",
       {"a",
        "\xEF\xBB\xBF"
        "b"}},
      {"zero bytes are data", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
  };
  for (const auto& c : cases) EXPECT_EQ(linesOf(c.content), c.lines) << c.name;
}

TEST_F(TextLines, LinesCrossingTheReadBuffer) {
  // Lines of growing length put line ends at every position of the read buffer, one line of
  // three mebibytes outgrows it, and the ends of two bytes are split between two reads.
  const struct {
    const char* name;
    std::vector<std::string> ends;  // taken in turn
  } cases[] = {
      {"line feeds", {"\n"}},
      {"all three kinds", {"\r\n", "\r", "\n", "\r\n\r\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Lines expected;
    std::string content;
    for (int i = 0; content.size() < (5u << 20); ++i) {
      expected.push_back(
          std::string(static_cast<size_t>(i % 4000), static_cast<char>('a' + i % 26)));
      if (i == 700) expected.back() = std::string(3u << 20, 'x');
      const std::string& end = c.ends[static_cast<size_t>(i) % c.ends.size()];
      content += expected.back() + end;
      if (end == "\r\n\r\n") expected.push_back("");
    }
    content += "tail";
    expected.push_back("tail");
    EXPECT_EQ(linesOf(content), expected);
  }
}

TEST_F(TextLines, CarriageReturnAndLineFeedSplitBetweenReads) {
  // The first read takes the 4096 bytes that tell the encoding: line ends placed around its end.
  for (size_t at = 4093; at <= 4097; ++at) {
    SCOPED_TRACE(at);
    const std::string first(at, 'a');
    EXPECT_EQ(linesOf(first + "\r\nb\r\n"), (Lines{first, "b"}));
    EXPECT_EQ(linesOf(first + "\r\r\nb"), (Lines{first, "", "b"}));
  }
}

// Text that is not UTF-8 is the 8-bit text of Windows (1252), as spreadsheets there save CSV
// files: passed on as UTF-8. UTF-8 passes unchanged, also where a character is split between
// two reads; a stray byte in a UTF-8 file is read as Windows-1252 and the rest stays.
TEST_F(TextLines, WindowsTextIsPassedOnAsUtf8) {
  const struct {
    const char* name;
    std::string content;
    Lines lines;
  } cases[] = {
      {"Windows-1252", "Gr\xF6\xDF" "e;\x80\n1,5;\x9C\x81\n",
       {"Gr\xC3\xB6\xC3\x9F" "e;\xE2\x82\xAC", "1,5;\xC5\x93\xC2\x81"}},
      {"Windows-1252 that could pass for UTF-8 in part", "\xC3\xA9;\xF6\n",
       {"\xC3\x83\xC2\xA9;\xC3\xB6"}},
      {"UTF-8", "Gr\xC3\xB6\xC3\x9F" "e\n\xE2\x82\xAC\n",
       {"Gr\xC3\xB6\xC3\x9F" "e", "\xE2\x82\xAC"}},
      {"a stray byte after the first reads",
       std::string(5000, 'a') + "\nGr\xF6\xDF" "e caf\xC3\xA9\n",
       {std::string(5000, 'a'), "Gr\xC3\xB6\xC3\x9F" "e caf\xC3\xA9"}},
      {"a character cut off by the end of the file", "ab\xC3", {"ab\xC3\x83"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(linesOf(c.content), c.lines);
  }
  // The first read takes 4096 bytes: a character of two, three or four bytes around its end.
  for (const std::string ch : {"\xC3\xB6", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}) {
    for (size_t at = 4092; at <= 4097; ++at) {
      SCOPED_TRACE(at);
      const std::string first(at, 'a');
      EXPECT_EQ(linesOf(first + ch + "\nb"), (Lines{first + ch, "b"}));
    }
  }
}

// A run of lines split at the line starts found from any place holds the same lines in its two
// parts as whole: the way a reader shares a run out between cores.
TEST(TextLineRuns, SplitAtLineStartsFromEveryPlace) {
  const std::string runs[] = {"a\nbb\n\nccc\n", "a\r\nb\r\n\r\nc\r\n", "a\rb\r\rc\r",
                              "1\r\n22\n\r3\r\r\n4", "no end at all"};
  const auto linesOf = [](const char* begin, const char* end) {
    Lines lines;
    const long long count = forEachLineOf(begin, end, [&](std::string_view line) {
      lines.emplace_back(line);
      return true;
    });
    EXPECT_EQ(count, static_cast<long long>(lines.size()));
    return lines;
  };
  for (const std::string& run : runs) {
    SCOPED_TRACE(run);
    const char* begin = run.data();
    const char* end = begin + run.size();
    const Lines whole = linesOf(begin, end);
    for (size_t at = 0; at <= run.size(); ++at) {
      const char* start = lineStartFrom(begin, end, begin + at);
      ASSERT_GE(start, begin + at);
      Lines parts = linesOf(begin, start);
      const Lines second = linesOf(start, end);
      parts.insert(parts.end(), second.begin(), second.end());
      EXPECT_EQ(parts, whole) << "split from " << at;
    }
  }
}

TEST_F(TextLines, StopsWhenTheCallbackSaysSo) {
  Lines lines;
  forEachLine(dir.write("stop.txt", "a\nb\nc\n"), [&](std::string_view line) {
    lines.emplace_back(line);
    return line != "b";
  });
  EXPECT_EQ(lines, (Lines{"a", "b"}));
}

// A file that is no regular file is refused before anything is read: a pipe nobody writes to
// would otherwise block the program, a device such as /dev/zero never end.
TEST_F(TextLines, FilesThatCannotBeReadAreNamed) {
  std::filesystem::create_directory(dir.file("folder"));
  const std::string fifo = dir.file("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string path, reason;
  } cases[] = {
      {dir.file("missing"), "No such file or directory"},
      {dir.file("folder"), "Is a directory"},
      {fifo, "It is not a regular file."},
      {"/dev/zero", "It is not a regular file."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(errorText([&] { forEachLine(c.path, [](std::string_view) { return true; }); }),
              "Cannot open file \"" + c.path + "\". " + c.reason);
  }
}

// A line is held up to a bound: a table's line beyond it is refused, a sample text file's cut
// (only its first token counts) with the rest passed over.
TEST_F(TextLines, LongLinesAreBounded) {
  const std::string path = dir.write("long.txt", "12 " + std::string(100000, 'x') + "\nnext\n");
  EXPECT_EQ(errorText([&] {
              forEachLine(
                  path, [](std::string_view) { return true; }, {}, 4096, LongLines::Fail);
            }),
            "Line 1 of \"" + path + "\" is longer than 4096 bytes.");
  Lines lines;
  forEachLine(
      path,
      [&](std::string_view line) {
        lines.emplace_back(line);
        return true;
      },
      {}, 4096, LongLines::Cut);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), 4096u);
  EXPECT_EQ(lines[0].substr(0, 4), "12 x");
  EXPECT_EQ(lines[1], "next");
  // The rest of a cut line ends at its line end of whatever kind, wherever the reads split it.
  for (const char* end : {"\r\n", "\r"}) {
    const std::string cr =
        dir.write("long-cr.txt", "12 " + std::string(300000, 'x') + end + "next" + end + "last");
    lines.clear();
    forEachLine(
        cr,
        [&](std::string_view line) {
          lines.emplace_back(line);
          return true;
        },
        {}, 4096, LongLines::Cut);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "next");
    EXPECT_EQ(lines[2], "last");
  }
}

TEST_F(TextLines, RegularFileSize) {
  EXPECT_EQ(regularFileSize(dir.write("five", "12345")), 5);
  EXPECT_EQ(regularFileSize(dir.write("empty", "")), 0);
  EXPECT_EQ(regularFileSize(dir.path().string()), -1);
  EXPECT_EQ(regularFileSize(dir.file("missing")), -1);
}

}  // namespace
}  // namespace statorium
