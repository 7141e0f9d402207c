// The sample text file and the sample CSV file: reading, writing and the failures of both.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/base/numtext.h"
#include "core/model/values.h"
#include "tests/core/errortext.h"
#include "tests/core/filelimits.h"
#include "tests/support/near.h"
#include "tests/support/tempdir.h"

namespace statorium {
namespace {

using test::errorText;
using test::FileSizeLimit;
using test::folderEntries;
using test::TempDir;
using Values = std::vector<long double>;

class SampleFiles : public ::testing::Test {
 protected:
  TempDir dir;
};

// ---- Sample text file ------------------------------------------------------------------------

struct TextCase {
  const char* name;
  std::string content;
  Values expected;
};

TEST_F(SampleFiles, TextReaderTakesTheFirstTokenOfEachLine) {
  const TextCase cases[] = {
      {"one per line", "3\n1\n2\n", {3, 1, 2}},
      {"trailing empty line adds nothing", "3\n1\n2\n\n", {3, 1, 2}},
      {"blanks after the last line end", "3\n1\n2\n  \t \n   ", {3, 1, 2}},
      {"empty lines between numbers", "\n\n5\n  \n\n6", {5, 6}},
      {"carriage returns and line feeds", "3\r\n1\r\n2\r\n\r\n", {3, 1, 2}},
      {"carriage returns alone", "3\r1\r2\r", {3, 1, 2}},
      {"no final line end", "4\n5", {4, 5}},
      {"word stops the reading", "1\n2\nabc\n4\n", {1, 2}},
      {"rest of the line ignored", "1.5e3   remark 7\n1.5 2.5\n", {1500, 1.5}},
      {"leading blanks and tabs", "  \t 7\n\t-8\n", {7, -8}},
      {"signs and exponents", "-2.5E-3\n+4\n1e+2\n.5\n6.\n", {-0.0025L, 4, 100, 0.5, 6}},
      {"decimal commas", "170,7\n2\n-0,25\n", {170.7L, 2, -0.25L}},
      {"the first decimal sign holds", "1.5\n2,5\n3\n", {1.5L}},
      {"number glued to a comma stops", "1\n1.5,\n2\n", {1}},
      {"a header line names the sample", "diameter_mm\n10.1\n10.3\n", {10.1L, 10.3L}},
      {"a header of words", "  Body weight, kg \n70\n", {70}},
      {"byte order mark at the start",
       "\xEF\xBB\xBF"
       "1\n2\n",
       {1, 2}},
      {"byte order mark later is no number",
       "1\n\xEF\xBB\xBF"
       "2\n",
       {1}},
      {"UTF-16 with its mark",
       std::string("\xFF\xFE"
                   "1\0.\0"
                   "5\0\n\0"
                   "2\0",
                   12),
       {1.5L, 2}},
      {"beyond double range", "1e4000\n-1e-4000\n", {1e4000L, -1e-4000L}},
      {"beyond the extended range stops", "1\n1e5000\n2\n", {1}},
  };
  // The file decides its decimal sign, whatever the user's separator.
  for (char sep : {'.', ','}) {
    DecimalSeparatorScope scope(sep);
    for (const TextCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " with separator " + sep);
      TValues v({99});  // reading empties the sample first
      v.LoadFromTxtFile(dir.write("sample.txt", c.content));
      EXPECT_EQ(v.data(), c.expected);
    }
  }
}

// A reading that stops early says where and how much it read; one that reads nothing fails.
TEST_F(SampleFiles, TextReaderTellsWhereItStopped) {
  const std::string path = dir.write("stop.txt", "x\n1\n2\nabc\n4\n");
  TValues v;
  ReadNotes notes;
  // The braces pass an empty second argument. Notes gathers the message of a reading that stopped
  // early instead of getting an exception.
  v.LoadFromTxtFile(path, {}, &notes);
  EXPECT_EQ(v.data(), (Values{1, 2}));
  // The note counts lines from 1, header included, and quotes the line it could not read.
  EXPECT_EQ(notes, (ReadNotes{"The reading of \"" + path +
                              "\" stopped at line 4 (\"abc\"): 2 values read."}));
  // Each of these four contents yields no value at all: an empty file, blank lines only, a header
  // followed by a word, and a lone "1,5.5".
  for (const std::string& content : {std::string(""), std::string("\n \n"),
                                     std::string("header\nabc\n"), std::string("1,5.5\n")}) {
    // Every content reuses the same name. The failure message names the path that dir.write
    // returned.
    const std::string empty = dir.write("nothing.txt", content);
    EXPECT_EQ(errorText([&] { v.LoadFromTxtFile(empty); }),
              "The file \"" + empty + "\" holds no numbers.")
        << content;
  }
}

// A long file is read on every core a chunk at a time: its values, and where a reading stops,
// are those of a single pass over the lines.
TEST_F(SampleFiles, LongFilesReadAsASinglePassWould) {
  // 200000 lines of 15-digit values in several forms, with blank lines among them.
  std::mt19937_64 rng(3);
  // The fixed seed makes the 200000 lines the same on every run.
  std::normal_distribution<double> draw(0, 1000);
  std::string text = "diameter\n";
  Values expected;
  // A blank line goes before each i divisible by 977. That is i = 0, 977, …, 199308, which makes
  // 205 blanks. The file then has 1 + 200000 + 205 = 200206 lines.
  for (int i = 0; i < 200000; ++i) {
    // Blanks begin with three spaces. The counting loop below tells them from value lines that
    // way, since a value line starts with a digit, a sign, or a single space.
    if (i % 977 == 0) text += "   \r\n";
    char field[40];
    const double x = draw(rng);
    // Every third value (i % 3 == 0) is written as " %.14E" with a tab and a trailing 7, which the
    // reader must ignore. The others are written as %.15g, so all carry 15 significant digits.
    std::snprintf(field, sizeof field, i % 3 ? "%.15g\n" : " %.14E\t7\n", x);
    text += field;
    // The C library's conversion rounds correctly, as the reader must.
    expected.push_back(std::strtold(field, nullptr));
  }
  struct Case {
    const char* name;
    size_t stopLine;  // a line without a number replaces the value there (0: none)
  };
  for (const Case& c : {Case{"whole", 0}, Case{"stopped late", 150001}, Case{"stopped early", 30},
                        Case{"stopped in the second half of a read", 61234},
                        Case{"stopped at the last line", 200206}}) {
    SCOPED_TRACE(c.name);
    // Each case edits its own copy of the text and of the values, so no case affects the next.
    std::string content = text;
    Values values = expected;
    std::string note;
    if (c.stopLine) {
      // Line numbers count the header and the blank lines.
      size_t at = 0;
      // This skips stopLine − 1 newlines, leaving at on the first character of line stopLine. For
      // stopLine 30 it skips 29 newlines.
      for (size_t line = 1; line < c.stopLine; ++line) at = content.find('\n', at) + 1;
      // Even the last line ends in "\n", so end always finds a newline and replace keeps it.
      const size_t end = content.find('\n', at);
      // Whatever the line held, blank or number, becomes "n/a", which the reader takes for no
      // number.
      content.replace(at, end - at, "n/a");
      size_t blanks = 0, numbers = 0;
      for (size_t line = 2, pos = content.find('\n') + 1; line < c.stopLine; ++line) {
        const size_t next = content.find('\n', pos);
        content.compare(pos, 3, "   ") == 0 ? ++blanks : ++numbers;
        pos = next + 1;
      }
      // Values come in file order, so the expected values are exactly the first numbers of them.
      values.resize(numbers);
      // The note is built from dir.file before the write. It relies on dir.write returning that
      // same path.
      note = "The reading of \"" + dir.file("long.txt") + "\" stopped at line " +
             std::to_string(c.stopLine) + " (\"n/a\"): " + std::to_string(numbers) +
             " values read.";
    }
    const std::string path = dir.write("long.txt", content);
    TValues v;
    ReadNotes notes;
    v.LoadFromTxtFile(path, {}, &notes);
    // The ASSERT ends the case on a wrong count. The == inside EXPECT_TRUE keeps a failure from
    // printing two vectors of 200000 values.
    ASSERT_EQ(v.count(), static_cast<int>(values.size()));
    EXPECT_TRUE(v.data() == values);
    // A reading that ends without a stop must leave no note at all.
    EXPECT_EQ(notes, c.stopLine ? ReadNotes{note} : ReadNotes{});
  }
}

TEST_F(SampleFiles, UnopenableTextFileFailsNamingItAndLeavesTheSampleEmpty) {
  std::filesystem::create_directory(dir.file("folder"));
  const struct {
    std::string path, reason;
  } cases[] = {{dir.file("missing.txt"), "No such file or directory"},
               {dir.file("folder"), "Is a directory"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // The sample starts with values, so the test shows that a failed open empties it rather than
    // keeping the old values.
    TValues v({1, 2});
    EXPECT_EQ(errorText([&] { v.LoadFromTxtFile(c.path); }),
              "Cannot open file \"" + c.path + "\". " + c.reason);
    EXPECT_TRUE(v.empty());
  }
}

TEST_F(SampleFiles, LoadFromFileChoosesTheReaderByExtension) {
  const std::string csv = "1,2\n3,4\n";
  TValues v;
  // The ".CSV" extension in capitals still selects the CSV reader. That reader skips the header
  // "x,y" and returns the first column, 1 and 3.
  v.LoadFromFile(dir.write("upper.CSV", "x,y\n1,2\n3,4\n"));
  EXPECT_EQ(v.data(), (Values{1, 3}));
  // Any other extension is a text file: "1,2" is the decimal 1.2 there.
  v.LoadFromFile(dir.write("comma.dat", csv));
  EXPECT_EQ(v.data(), (Values{1.2L, 3.4L}));
  v.LoadFromFile(dir.write("values.dat", "7\n8\n"));
  EXPECT_EQ(v.data(), (Values{7, 8}));
  // A name with no extension also goes to the text reader.
  v.LoadFromFile(dir.write("noextension", "9\n"));
  EXPECT_EQ(v.data(), (Values{9}));
  const std::string missing = dir.file("missing.csv");
  // A missing .csv file fails with the same open message as a missing text file.
  EXPECT_EQ(errorText([&] { v.LoadFromFile(missing); }),
            "Cannot open file \"" + missing + "\". No such file or directory");
}

// ---- Sample CSV file -------------------------------------------------------------------------

struct CsvCase {
  const char* name;
  char separator;  // the user's decimal separator
  std::string content;
  // The column is counted from 0, so 0 is the first column.
  int column;
  // Values in row order. A missing cell is dropped, never stored as 0.
  Values expected;
  int missing;  // the values the note says were left out
};

TEST_F(SampleFiles, CsvReaderReadsOneColumn) {
  const CsvCase cases[] = {
      {"header skipped, column 1", '.', "x,y\n1,2\n3,4\n", 1, {2, 4}, 0},
      {"header skipped, column 0", '.', "x,y\n1,2\n3,4\n", 0, {1, 3}, 0},
      {"header with a number is data, its text missing", '.', "x,1\n2,3\n", 0, {2}, 1},
      {"short line: the cell is missing", '.', "1,2\n3\n5,6\n", 1, {2, 6}, 1},
      {"empty line is no row", '.', "1\n\n2\n", 0, {1, 2}, 0},
      {"empty cells and NA are missing, never 0", '.', "w,h\n1,NA\n2,\n3,4\n,5\n", 1, {4, 5}, 2},
      {"text is missing", '.', "1,abc\n2,3\n", 1, {3}, 1},
      {"groups of unequal length", '.', "a,b\n1,4\n2,5\n3,\n", 1, {4, 5}, 1},
      {"blanks inside a field keep it one field", '.', "a b,c\n1,2\n", 1, {2}, 0},
      {"carriage returns", '.', "1,2\r\n3,4\r\n", 1, {2, 4}, 0},
      {"no final line end", '.', "1.5,2\n3,4", 0, {1.5L, 3}, 0},
      {"exponents and signs", '.', "-1.5e2, +2E-1\n", 0, {-150}, 0},
      {"points under a comma locale", ',', "7,1.5\n8,2.5\n", 1, {1.5L, 2.5L}, 0},
      {"quoted comma decimals", ',', "\"1,5\",\"-2,25\"\n3,4\n", 1, {-2.25L, 4}, 0},
      {"quoted comma decimals under a point locale", '.', "\"1,5\",2\n", 0, {1.5L}, 0},
      {"semicolons and decimal commas", '.', "1,5;2,5\n3;4,25\n", 1, {2.5L, 4.25L}, 0},
      {"the same under a comma locale", ',', "1,5;2,5\n3;4,25\n", 1, {2.5L, 4.25L}, 0},
      {"semicolon form with a header", '.', "x;y\n170,7;2\n", 0, {170.7L}, 0},
      {"semicolons and points", ',', "1.5; 2.5\n3;4\n", 1, {2.5L, 4}, 0},
      {"tabs and decimal commas", '.', "a\tb\n1,5\t2\n", 0, {1.5L}, 0},
      {"one column of decimal commas", ',', "1,5\n2,25\n3\n", 0, {1.5L, 2.25L, 3}, 0},
      {"a named column of decimal commas", '.', "len\n1,5\n2,25\n", 0, {1.5L, 2.25L}, 0},
      {"two integer columns under a point locale", '.', "1,5\n2,25\n", 1, {5, 25}, 0},
      {"the same file under a comma locale is one column", ',', "1,5\n2,25\n", 0, {1.5L, 2.25L}, 0},
      {"a late column misses the rows before it", '.', "1.5\n2,7\n", 1, {7}, 1},
      {"a text column is left out", '.', "name,x\nA,1\nB,2\n", 0, {1, 2}, 0},
  };
  for (const CsvCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The user's separator decides only where the file is ambiguous. "1,5\n2,25\n" is two integer
    // columns under "." (column 1 gives 5 and 25), but one column of 1.5 and 2.25 under ",".
    DecimalSeparatorScope scope(c.separator);
    // Starting from {99} shows that the reader replaces the sample; a leftover 99 would lead
    // data().
    TValues v({99});
    ReadNotes notes;
    const std::string path = dir.write("sample.csv", c.content);
    // Missing cells and left-out columns are reported through notes and must not throw.
    EXPECT_NO_THROW(v.LoadFromCsvFile(path, c.column, {}, &notes));
    EXPECT_EQ(v.data(), c.expected);
    ReadNotes expected;
    // The expected note is built from the path and the count. For the "w,h" case that count is 2,
    // the "NA" cell and the empty cell.
    if (c.missing) expected.push_back(missingValuesNote(path, c.missing));
    // Only a left-out column adds a note of its own.
    if (!notes.empty() && notes.front().starts_with("Column")) notes.erase(notes.begin());
    // A first row of a text above numbers and whole numbers, read as values, says that it may
    // name the columns.
    const std::string name = c.name;
    if (name == "header with a number is data, its text missing" || name == "text is missing") {
      // The ASSERT stops here, so notes.front() is never read from an empty list.
      ASSERT_FALSE(notes.empty());
      EXPECT_TRUE(notes.front().starts_with("Read row 1 of \"" + path + "\"")) << notes.front();
      notes.erase(notes.begin());
    }
    // Once those notes are removed, only the missing-values note, if any, may remain.
    EXPECT_EQ(notes, expected);
  }
}

TEST_F(SampleFiles, CsvReaderNamesWhatItCannotUse) {
  TValues v({1});
  const std::string missing = dir.file("missing.csv");
  // A file that cannot be opened fails before anything is read, and the sample that held 1 is
  // emptied.
  EXPECT_EQ(errorText([&] { v.LoadFromCsvFile(missing, 0); }),
            "Cannot open file \"" + missing + "\". No such file or directory");
  EXPECT_TRUE(v.empty());
  // The temporary directory itself serves as the folder that cannot be read as a file.
  const std::string folder = dir.path().string();
  EXPECT_EQ(errorText([&] { v.LoadFromCsvFile(folder, 0); }),
            "Cannot open file \"" + folder + "\". Is a directory");
  // Neither an empty file nor a header above only "NA" and "x" yields a single value.
  for (const std::string& content : {std::string(""), std::string("a,b\nNA,x\n")}) {
    const std::string path = dir.write("nothing.csv", content);
    EXPECT_EQ(errorText([&] { v.LoadFromCsvFile(path, 0); }),
              "The file \"" + path + "\" holds no numbers.");
  }
  const std::string small = dir.write("small.csv", "1,2\n");
  // The requested column 5 is counted from 0, but the message counts from 1 and so says column 6.
  // The file has only two columns.
  EXPECT_EQ(errorText([&] { v.LoadFromCsvFile(small, 5); }),
            "The file \"" + small + "\" has no column 6");
  ReadNotes notes;
  // Column 0 holds only text. Columns 2 and 3 are empty, yet the exact comparison below shows that
  // they add no note.
  const std::string named = dir.write("named.csv", "name,x,,\nA,1,,\nB,2,,\n");
  v.LoadFromCsvFile(named, 0, {}, &notes);
  EXPECT_EQ(notes, (ReadNotes{"Column 1 (\"name\") of \"" + named +
                              "\" holds no numbers and was left out."}));
}

// ---- Writing ---------------------------------------------------------------------------------

TEST_F(SampleFiles, WriterWritesOneFixedFieldPerLine) {
  // The values cover a positive, a negative, zero, and the three non-finite values.
  const TValues v({1.5L, -0.00125L, 0, std::numeric_limits<long double>::infinity(),
                   -std::numeric_limits<long double>::infinity(),
                   std::numeric_limits<long double>::quiet_NaN()});
  const std::string path = dir.file("out.txt");
  DecimalSeparatorScope comma(',');  // the file always uses "."
  v.SaveToFile(path);
  // Each line is 24 characters plus "\r\n". A number is right-aligned with a space or sign, 15
  // significant digits, and a signed four-digit exponent. The infinities and NaN are padded to the
  // same width.
  EXPECT_EQ(TempDir::read(path),
            "  1.50000000000000E+0000\r\n"
            " -1.25000000000000E-0003\r\n"
            "  0.00000000000000E+0000\r\n"
            "                    +Inf\r\n"
            "                    -Inf\r\n"
            "                     Nan\r\n");

  // An empty sample still creates the file, with no bytes in it.
  TValues().SaveToFile(path);
  EXPECT_EQ(TempDir::read(path), "");
}

TEST_F(SampleFiles, SavedValuesReadBackToFifteenSignificantDigits) {
  std::mt19937_64 rng(2024);
  std::uniform_real_distribution<long double> mantissa(-10, 10);
  // Exponents up to ±4000 go far past double's range, so the values survive only as long double.
  std::uniform_int_distribution<int> exponent(-4000, 4000);
  Values values = {1.5L,
                   -0.00125L,
                   0,
                   1.0L / 3,
                   -2.0L / 3,
                   123456789012345678.0L,
                   std::numeric_limits<long double>::max(),
                   std::numeric_limits<long double>::min(),
                   std::numeric_limits<long double>::denorm_min() * 1e15L};
  // 2000 random values follow the nine fixed ones above.
  for (int i = 0; i < 2000; ++i) values.push_back(mantissa(rng) * std::pow(10.0L, exponent(rng)));

  const std::string path = dir.file("round.txt");
  TValues(values).SaveToFile(path);
  TValues back;
  back.LoadFromTxtFile(path);
  // The ASSERT ends the test before back.data()[i] could run past the values read.
  ASSERT_EQ(back.count(), static_cast<int>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) {
    // Zero has no relative error to measure, so it must come back exactly.
    if (values[i] == 0) {
      EXPECT_EQ(back.data()[i], 0);
      continue;
    }
    // Fifteen significant digits: the relative error is at most half a unit of the 15th digit.
    EXPECT_TRUE(test::near(back.data()[i] / values[i], 1, 5.000001e-15L))
        << test::describeNear(back.data()[i], values[i]);
  }
  // What was read back is written again character for character.
  const std::string again = dir.file("again.txt");
  // Saving what was read back must give identical text. A round trip through 15 digits is
  // therefore stable.
  back.SaveToFile(again);
  EXPECT_EQ(TempDir::read(again), TempDir::read(path));
}

TEST_F(SampleFiles, WriterFailsWhereNoFileCanBeCreated) {
  const std::string existing = dir.write("plain.txt", "keep\n");
  std::filesystem::create_directory(dir.file("folder"));
  // Three paths where no file can be created: a missing folder, an existing folder, and a regular
  // file used as a folder.
  const std::string paths[] = {
      dir.file("missing/out.txt"),  // a folder that does not exist
      dir.file("folder"),           // a folder of that name
      existing + "/out.txt",        // a regular file used as a folder
  };
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    // Only the prefix is checked, because the reason after it comes from the system. rfind from
    // position 0 returning 0 means the text starts with the prefix.
    const std::string text = errorText([&] { TValues({1}).SaveToFile(path); });
    EXPECT_EQ(text.rfind("Cannot create file \"" + path + "\". ", 0), 0u) << text;
  }
  EXPECT_EQ(TempDir::read(existing), "keep\n");
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder")));
  // Failed saves leave no stray or temporary file behind, only what the test made.
  EXPECT_EQ(folderEntries(dir.path()), (std::vector<std::string>{"folder", "plain.txt"}));
}

TEST_F(SampleFiles, WriterRefusesReadOnlyFileAndFolder) {
  // The superuser passes permission checks, so neither refusal would happen.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  const std::string readOnly = dir.write("ro.txt", "keep\n");
  // Only the owner's read bit is left, so the file cannot be written.
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
  std::string text = errorText([&] { TValues({1}).SaveToFile(readOnly); });
  EXPECT_EQ(text.rfind("Cannot create file \"" + readOnly + "\". ", 0), 0u) << text;
  EXPECT_EQ(TempDir::read(readOnly), "keep\n");

  const std::string closed = dir.file("closed");
  std::filesystem::create_directory(closed);
  // The folder can be listed and entered but not written, so no file can be created inside it.
  std::filesystem::permissions(
      closed, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  text = errorText([&] { TValues({1}).SaveToFile(closed + "/out.txt"); });
  EXPECT_EQ(text.rfind("Cannot create file \"" + closed + "/out.txt\". ", 0), 0u) << text;
}

TEST_F(SampleFiles, FailedWriteLeavesTheExistingFileUnchanged) {
  const std::string path = dir.write("data.txt", "  1.00000000000000E+0000\r\n");
  // 20000 lines of 26 bytes make 520000 bytes, against a limit of 4096.
  const TValues big(Values(20000, 2.5L));  // 26 bytes a line, far beyond the limit
  std::string text;
  {
    // The limit sits in its own block so that it covers only the failing save. The save on the
    // later line runs without it.
    FileSizeLimit limit(4096);
    text = errorText([&] { big.SaveToFile(path); });
  }
  // EFBIG, with the file and what to do
  EXPECT_EQ(text,
            "I/O error 27: \"" + path +
                "\" would pass the largest file size this session may write (ulimit -f); save "
                "less data, or raise the limit and save again.");
  // The old content survives the failed write intact.
  EXPECT_EQ(TempDir::read(path), "  1.00000000000000E+0000\r\n");
  // No partial or temporary file is left beside the original.
  EXPECT_EQ(folderEntries(dir.path()), (std::vector<std::string>{"data.txt"}));
  // Without the limit the same sample replaces the file.
  big.SaveToFile(path);
  // 20000 × 26 = 520000 bytes, the whole sample.
  EXPECT_EQ(TempDir::read(path).size(), 20000u * 26);
}

TEST_F(SampleFiles, ReplacingAFileKeepsItsPermissions) {
  const std::string path = dir.write("perm.txt", "old\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_read);
  // The file is replaced, yet it must keep the owner read/write and group read bits it had before.
  TValues({4}).SaveToFile(path);
  EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_write |
                                                             std::filesystem::perms::group_read);
  EXPECT_EQ(TempDir::read(path), "  4.00000000000000E+0000\r\n");
}

TEST_F(SampleFiles, SavingThroughALinkReplacesTheFileItPointsTo) {
  const std::string target = dir.write("real.txt", "old\n");
  const std::string link = dir.file("link.txt");
  std::filesystem::create_symlink(target, link);
  TValues({2}).SaveToFile(link);
  // The link stays a link, and the new content lands in its target.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(TempDir::read(target), "  2.00000000000000E+0000\r\n");
}

}  // namespace
}  // namespace statorium
