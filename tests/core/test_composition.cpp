// Composing a statobject from series files: the row texts of a candidate property, the
// composition in order, and the reading of a numbered property.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/numtext.h"
#include "core/session/composition.h"
#include "tests/core/errortext.h"
#include "tests/core/stafiles.h"
#include "tests/support/tempdir.h"

namespace statorium {
namespace {

using test::errorText;
using test::TempDir;
using Values = std::vector<long double>;

// count is the number of distinct values, while avg averages every value: {1, 1, 2, 5} gives count
// 3 and (1 + 1 + 2 + 5) / 4 = 2.25. All three numbers print with four decimals, so 12349.33456 / 3
// shows as 4116.4449.
TEST(PropertyRow, DescribesTheSample) {
  const struct {
    Values values;
    const char *count, *min, *avg, *max;
  } cases[] = {
      {{1, 1, 2, 5}, "3", "1.0000", "2.2500", "5.0000"},  // distinct values counted once
      {{5, 2, 1, 1}, "3", "1.0000", "2.2500", "5.0000"},  // file order does not matter
      {{-0.5}, "1", "-0.5000", "-0.5000", "-0.5000"},
      {{1.23456, 2.5, 12345.6}, "3", "1.2346", "4116.4449", "12345.6000"},
  };
  for (const auto& c : cases) {
    // fileName is the last component of the path.
    const auto row = propertyRow("/data/series/s1.txt", TValues(c.values));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->path, "/data/series/s1.txt");
    EXPECT_EQ(row->count, c.count);
    EXPECT_EQ(row->min, c.min);
    EXPECT_EQ(row->avg, c.avg);
    EXPECT_EQ(row->max, c.max);
    EXPECT_EQ(row->fileName, "s1.txt");
  }
}

TEST(PropertyRow, NumbersUseTheLocaleSeparator) {
  // With a comma separator, the average 1.5 prints as "1,5000"; a path without a slash is its own
  // file name.
  DecimalSeparatorScope comma(',');
  const auto row = propertyRow("s", TValues({1, 2}));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->avg, "1,5000");
  EXPECT_EQ(row->fileName, "s");
}

TEST(PropertyRow, AnEmptySampleHasNoRow) {
  // An empty sample yields an empty optional rather than a row of zeros.
  EXPECT_FALSE(propertyRow("empty.txt", TValues()));
}

TEST(ComposeObject, TakesTheSourcesInOrderAndSkipsEmptyOnes) {
  std::vector<std::string> read;
  // The reader is called once per source in list order, the empty one and the repeat included, but
  // only non-empty results become properties. So four sources give three properties, with "a"
  // present twice.
  const TStatsObject obj = composeObject(
      "parts", {{"a", 0}, {"empty", 0}, {"b", 1}, {"a", 0}}, [&](const PropertySource& s) {
        read.push_back(s.fileName + ":" + std::to_string(s.number));
        if (s.fileName == "empty") return TValues();
        return s.fileName == "a" ? TValues({3, 1, 2}) : TValues({9});
      });
  EXPECT_EQ(read, (std::vector<std::string>{"a:0", "empty:0", "b:1", "a:0"}));
  EXPECT_EQ(obj.name, "parts");
  ASSERT_EQ(obj.propCount(), 3);
  EXPECT_EQ(obj.Prop(0).data(), (Values{3, 1, 2}));  // file order kept
  EXPECT_EQ(obj.Prop(1).data(), (Values{9}));
  EXPECT_EQ(obj.Prop(2).data(), (Values{3, 1, 2}));
}

TEST(ComposeObject, ReadingErrorsPropagate) {
  // An Error thrown by the reader reaches the caller with its text unchanged.
  EXPECT_EQ(errorText([] {
              composeObject("x", {{"a", 0}},
                            [](const PropertySource&) -> TValues { throw Error("I/O error 103"); });
            }),
            "I/O error 103");
}

// Each test gets a fresh TempDir, and staFile writes through writeStaFile with its default object
// name.
class OpenProperty : public ::testing::Test {
 protected:
  std::string staFile(const std::string& name, const std::vector<Values>& props) {
    return test::writeStaFile(dir, name, props);
  }
  TempDir dir;
};

TEST_F(OpenProperty, TakesTheNumberedProperty) {
  const std::string three = staFile("three.sta", {{1}, {2, 2}, {3, 3, 3}});
  const std::string one = staFile("one.sta", {{7, 8}});
  const std::string csv = dir.write("two.csv", "1,2\n3,4\n");
  const std::string txt = dir.write("s.txt", "5\n4\n");
  const struct {
    std::string file;
    int number;
    Values expected;
  } cases[] = {
      {three, 0, {1}}, {three, 2, {3, 3, 3}}, {one, 0, {7, 8}}, {csv, 1, {2, 4}}, {txt, 0, {5, 4}},
  };
  // Property numbers start at zero: number 1 of two.csv is its second column, {2, 4}.
  for (const auto& c : cases)
    EXPECT_EQ(openProperty({c.file, c.number}).data(), c.expected) << c.file << " " << c.number;
}

TEST_F(OpenProperty, AMissingPropertyFails) {
  const std::string three = staFile("three.sta", {{1}, {2}, {3}});
  const std::string one = staFile("one.sta", {{7}});
  const std::string none = staFile("none.sta", {});
  const std::string txt = dir.write("s.txt", "5\n");
  const struct {
    std::string file;
    int number;
  } cases[] = {{three, 3}, {one, 1}, {none, 1}, {txt, 1}};
  // The message counts from one, so number 3 of a three-property file reads "no property 4".
  for (const auto& c : cases)
    EXPECT_EQ(errorText([&] {
                openProperty({c.file, c.number});
              }),
              "The file \"" + c.file + "\" has no property " + std::to_string(c.number + 1));
  // A statobject without properties has no first property either.
  EXPECT_EQ(errorText([&] {
              openProperty({none, 0});
            }),
            "The file \"" + none + "\" has no property 1");
}

TEST_F(OpenProperty, TakesThePropertyItsHeaderNames) {
  const std::string csv = dir.write("body.csv", "height,weight\n170,70\n180,NA\n");
  ReadNotes notes;
  // A header name picks the column by itself; the NA row is dropped and reported as one note.
  EXPECT_EQ(openProperty({csv, 0, "weight"}, &notes).data(), (Values{70}));
  EXPECT_EQ(notes, (ReadNotes{"Left out 1 missing value of \"" + csv + "\"."}));
  // The name wins over the number, so number 1 still yields the height column.
  EXPECT_EQ(openProperty({csv, 1, "height"}).data(), (Values{170, 180}));  // the name wins
  EXPECT_EQ(errorText([&] {
              openProperty({csv, 0, "age"});
            }),
            "The file \"" + csv + "\" has no property age");
}

TEST_F(OpenProperty, ReadingErrorsPropagate) {
  const std::string missing = dir.file("missing.txt");
  // The message ends with the system's text for the failed open.
  EXPECT_EQ(errorText([&] {
              openProperty({missing, 0});
            }),
            "Cannot open file \"" + missing + "\". No such file or directory");
}

}  // namespace
}  // namespace statorium
