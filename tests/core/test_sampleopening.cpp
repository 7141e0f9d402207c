// Opening any data file as one sample.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/session/sampleopening.h"
#include "tests/core/errortext.h"
#include "tests/core/stafiles.h"
#include "tests/support/tempdir.h"

namespace statorium {
namespace {

using test::errorText;
using test::TempDir;
using Values = std::vector<long double>;

// Each test gets its own TempDir; staFile writes a .sta file holding the given properties into it
// and returns the path that openValues is then given.
class SampleOpening : public ::testing::Test {
 protected:
  std::string staFile(const std::string& name, const std::vector<Values>& props) {
    return test::writeStaFile(dir, name, props);
  }
  TempDir dir;
};

TEST_F(SampleOpening, TextFileGivesItsValuesUnsorted) {
  int asked = 0;
  // The chooser counts its calls: a text file of one value per line must keep the file's order 3,
  // 1, 2 and never ask which property to take.
  const TValues v = openValues(dir.write("s.txt", "3\n1\n2\n"), [&](const TStatsObject&) {
    ++asked;
    return 0;
  });
  EXPECT_EQ(v.data(), (Values{3, 1, 2}));
  EXPECT_EQ(asked, 0);
}

TEST_F(SampleOpening, OnePropertyIsTakenWithoutAsking) {
  int asked = 0;
  auto chooser = [&](const TStatsObject&) {
    ++asked;
    return 0;
  };
  // A .sta file of one property and a CSV of one named column, x, give their values straight away,
  // so asked stays 0 across both.
  EXPECT_EQ(openValues(staFile("one.sta", {{5, 4}}), chooser).data(), (Values{5, 4}));
  EXPECT_EQ(openValues(dir.write("one.CSV", "x\n7\n8\n"), chooser).data(), (Values{7, 8}));
  EXPECT_EQ(asked, 0);
  // A file that yields no value is an error that names it, never an empty sample.
  const std::string none = staFile("none.sta", {});
  EXPECT_EQ(errorText([&] { openValues(none, chooser); }),
            "The file \"" + none + "\" holds no numbers.");
}

TEST_F(SampleOpening, SeveralPropertiesAskWhichOne) {
  const std::string sta = staFile("three.sta", {{1}, {2, 2}, {3, 3, 3}});
  const std::string csv = dir.write("three.csv", "a,b,c\n1,2,3\n4,5,6\n");
  // Each case pairs the chooser's answer with the values expected from the .sta properties {1},
  // {2, 2}, {3, 3, 3} and from the CSV columns a, b, c; 3, one past the last index, is treated
  // like -1.
  const struct {
    int answer;
    Values sta, csv;
  } cases[] = {
      {2, {3, 3, 3}, {3, 6}}, {1, {2, 2}, {2, 5}},
      {0, {1}, {1, 4}},       {-1, {1}, {1, 4}},  // no valid answer: the first property
      {3, {1}, {1, 4}},
  };
  for (const auto& c : cases) {
    int seen = 0;
    auto chooser = [&](const TStatsObject& obj) {
      seen = obj.propCount();
      return c.answer;
    };
    EXPECT_EQ(openValues(sta, chooser).data(), c.sta) << c.answer;
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(openValues(csv, chooser).data(), c.csv) << c.answer;
  }
  // A null chooser takes the first property.
  EXPECT_EQ(openValues(sta, nullptr).data(), (Values{1}));
}

// The missing cells of the chosen column are left out and counted; other columns' are not.
TEST_F(SampleOpening, MissingValuesOfTheChosenPropertyAreCounted) {
  // Cells are parted by ';' and use a decimal comma, so 80,25 reads as 80.25; only the NA of the
  // weight column is counted, not the empty height of the last row.
  const std::string csv = dir.write("w.csv", "height;weight\n170,5;NA\n180;80,25\n;65\n");
  ReadNotes notes;
  const TValues v = openValues(
      csv, [](const TStatsObject&) { return 1; }, {}, &notes);
  EXPECT_EQ(v.data(), (Values{80.25L, 65}));
  EXPECT_EQ(notes, (ReadNotes{"Left out 1 missing value of \"" + csv + "\"."}));
}

TEST_F(SampleOpening, ReadingErrorsReachTheCaller) {
  const std::string missingSta = dir.file("missing.sta");
  // rfind at position 0 checks only that the message starts with this text; for the CSV and text
  // files the whole message must end with "No such file or directory".
  EXPECT_EQ(errorText([&] {
              openValues(missingSta, nullptr);
            }).rfind("Cannot open file \"" + missingSta + "\". ", 0),
            0u);
  for (const std::string& missing : {dir.file("missing.csv"), dir.file("missing.txt")})
    EXPECT_EQ(errorText([&] { openValues(missing, nullptr); }),
              "Cannot open file \"" + missing + "\". No such file or directory");
  // A .sta file of only four bytes must be reported as truncated or damaged, naming its path.
  const std::string damaged = dir.write("damaged.sta", std::string("\x10\0\0\0", 4));
  EXPECT_EQ(errorText([&] { openValues(damaged, nullptr); }),
            "Cannot read file \"" + damaged + "\". The file is truncated or damaged.");
}

}  // namespace
}  // namespace statorium
