// TStatsObject: properties, the binary statobject file, the CSV statobject file, and reading one
// property into a sample.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/base/extended80.h"
#include "core/base/numtext.h"
#include "core/io/csvfields.h"
#include "core/model/statsobject.h"
#include "tests/core/errortext.h"
#include "tests/core/filelimits.h"
#include "tests/support/samples.h"
#include "tests/support/tempdir.h"

namespace statorium {
namespace {

using test::errorText;
using test::objectOf;
using test::TempDir;
using Values = std::vector<long double>;

// The statobject "data" with the properties (1.5, 2.5) and (3), byte for byte.
const std::string kDataFile = std::string(
    "\x04\x00\x00\x00"                           // L = 4 characters
    "\x64\x00\x61\x00"                           // only 4 bytes of the name: "da"
    "\x02\x00\x00\x00"                           // P = 2
    "\x02\x00\x00\x00"                           // C = 2
    "\x00\x00\x00\x00\x00\x00\x00\xC0\xFF\x3F"   // 1.5
    "\x00\x00\x00\x00\x00\x00\x00\xA0\x00\x40"   // 2.5
    "\x01\x00\x00\x00"                           // C = 1
    "\x00\x00\x00\x00\x00\x00\x00\xC0\x00\x40",  // 3
    50);

std::vector<Values> propertiesOf(const TStatsObject& obj) {
  std::vector<Values> out;
  for (int i = 0; i < obj.propCount(); ++i) out.push_back(obj.Prop(i).data());
  return out;
}

// Bitwise equality, so that -0 differs from 0.
bool sameBits(long double a, long double b) {
  return std::memcmp(&a, &b, 10) == 0;
}

class StatsObjectFiles : public ::testing::Test {
 protected:
  TempDir dir;
};

// addValues returns the new property count, 1 and then 2, and stores its own copy, so changing the
// caller's TValues afterwards leaves property 0 as {1, 2}.
TEST(StatsObject, AddValuesStoresACopy) {
  TStatsObject obj;
  TValues mine({1, 2});
  EXPECT_EQ(obj.addValues(mine), 1);
  EXPECT_EQ(obj.addValues(TValues()), 2);
  mine.setAt(0, 100);
  mine.Add(3);
  EXPECT_EQ(obj.Prop(0).data(), (Values{1, 2}));
  // Prop gives the object's own property.
  obj.Prop(1).Add(9);
  // The Add went through the reference that Prop returned, so the empty second property now holds
  // 9 inside the object itself.
  EXPECT_EQ(obj.Prop(1).data(), (Values{9}));
}

TEST(StatsObject, PropChecksTheIndex) {
  TStatsObject obj = objectOf({{1}, {2}}, "");
  // Indices past the end and below zero both raise an error whose text carries the bad index; the
  // const overload below gives the same message.
  EXPECT_EQ(errorText([&] { obj.Prop(2); }), "List index out of bounds (2)");
  EXPECT_EQ(errorText([&] { obj.Prop(-1); }), "List index out of bounds (-1)");
  const TStatsObject& constant = obj;
  EXPECT_EQ(errorText([&] { constant.Prop(5); }), "List index out of bounds (5)");
}

TEST(StatsObject, MinValuesCountIsTheShortestProperty) {
  EXPECT_EQ(TStatsObject().MinValuesCount(), 0);
  // With lengths 10, 7 and 12 the shortest is 7. An empty property brings the result down to 0,
  // and an object with no properties also gives 0.
  EXPECT_EQ(objectOf({Values(10), Values(7), Values(12)}, "").MinValuesCount(), 7);
  EXPECT_EQ(objectOf({Values(3), {}}, "").MinValuesCount(), 0);
}

TEST(StatsObject, NameConvertsBetweenUtf8AndUtf16) {
  const struct {
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"data", u"data"},
      {"Ünïcode", u"Ünïcode"},
      {"\xE2\x82\xAC", u"\u20AC"},          // three bytes
      {"\xF0\x9F\x98\x80", u"\U0001F600"},  // a surrogate pair
      {"", u""},
  };
  for (const auto& c : cases) {
    // Each case is converted both ways, so the pairs must be exact inverses. That covers ASCII,
    // two-byte letters, a three-byte sign and a four-byte character that needs a surrogate pair.
    EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
  }
  // Broken input becomes the replacement character, one per bad byte.
  EXPECT_EQ(utf8ToUtf16("a\xFF"
                        "b\xC3"),
            u"a\uFFFDb\uFFFD");
  // Past U+10FFFF there is no UTF-16 form.
  EXPECT_EQ(utf8ToUtf16("\xF5\x80\x80\x80"), u"\uFFFD\uFFFD\uFFFD\uFFFD");
  // The sequence decodes beyond U+10FFFF, so each of its four bytes becomes a replacement
  // character. The 'z' that follows survives, which shows decoding picks up again after the bad
  // bytes.
  EXPECT_EQ(utf8ToUtf16("\xF4\x90\x80\x80z"), u"\uFFFD\uFFFD\uFFFD\uFFFDz");
  // This is U+10FFFF itself, the last valid code point, so it is kept and comes out as a surrogate
  // pair.
  EXPECT_EQ(utf8ToUtf16("\xF4\x8F\xBF\xBF"), u"\U0010FFFF");
  // A lone high surrogate cannot be encoded. It becomes the three UTF-8 bytes of U+FFFD, and the
  // 'x' after it is kept.
  EXPECT_EQ(utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
}

// ---- Statobject file -------------------------------------------------------------------------

TEST_F(StatsObjectFiles, WritesTheFileByteForByte) {
  // The written bytes must equal kDataFile. The length field counts 4 characters, but only 4 bytes
  // of the UTF-16 name follow it.
  const std::string path = dir.file("data.sta");
  objectOf({{1.5L, 2.5L}, {3}}, "data").writeObject(path);
  EXPECT_EQ(TempDir::read(path), kDataFile);

  // An empty name: four zero bytes, then the property count.
  TStatsObject().writeObject(path);
  // An empty object writes a zero name length and a zero property count, with nothing after them.
  EXPECT_EQ(TempDir::read(path), std::string(8, '\0'));
}

// readStaObject replaces the name but appends the file's properties after the ones the object
// already has; {7} stays first.
TEST_F(StatsObjectFiles, ReadsTheFileAndAppends) {
  const std::string path = dir.write("data.sta", kDataFile);
  TStatsObject obj = objectOf({{7}}, "old");
  obj.readStaObject(path);
  EXPECT_EQ(obj.name, "da");
  EXPECT_EQ(propertiesOf(obj), (std::vector<Values>{{7}, {1.5L, 2.5L}, {3}}));
}

// Only as many bytes as the name has characters are written. "abc" gives 3 bytes, that is one
// UTF-16 unit plus half of the next, which is dropped, so it reads back as "a". "Ünïcode" has 7
// characters, so 7 bytes hold 3 units: "Ünï". "x" keeps 1 byte, which is no whole unit, so it
// reads back as "".
TEST_F(StatsObjectFiles, NameKeepsOnlyItsLengthInBytes) {
  const struct {
    std::string written, read;
  } cases[] = {
      {"data", "da"},     {"abc", "a"},  // three bytes: the half unit at the end is dropped
      {"Ünïcode", "Ünï"}, {"x", ""},    {"", ""},
  };
  const std::string path = dir.file("name.sta");
  for (const auto& c : cases) {
    objectOf({{1}}, c.written).writeObject(path);
    TStatsObject back;
    back.readStaObject(path);
    EXPECT_EQ(back.name, c.read) << c.written;
    // The property that follows each shortened name still reads as {1}. This shows the reader
    // skips exactly the byte count from the length field.
    EXPECT_EQ(propertiesOf(back), (std::vector<Values>{{1}}));
  }
}

TEST_F(StatsObjectFiles, ValuesRoundTripExactly) {
  using L = std::numeric_limits<long double>;
  // These cover both signed zeros, subnormals, the extremes and values outside double range such
  // as 1e-4000 and -1e4000. They also cover fractions with no finite binary form, and each must
  // come back bit for bit.
  Values special = {0.0L,
                    -0.0L,
                    L::denorm_min(),
                    -L::denorm_min() * 12345,
                    L::min(),
                    L::max(),
                    L::lowest(),
                    1e-4000L,
                    -1e4000L,
                    1.0L / 3,
                    0.1L,
                    -2.5L};
  // The fixed seed makes the random values, and the index of any failing one, repeatable from run
  // to run.
  std::mt19937_64 rng(99);
  std::uniform_real_distribution<long double> unit(-1, 1);
  std::uniform_int_distribution<int> power(-16000, 16000);
  Values random;
  // Exponents from -16000 to 16000 reach close to both ends of the extended range, so some values
  // land among the subnormals or underflow.
  for (int i = 0; i < 10000; ++i) random.push_back(std::ldexp(unit(rng), power(rng)));

  const std::string path = dir.file("round.sta");
  // "round trip" is 10 characters, so 10 bytes, or 5 UTF-16 units, are kept and the name reads
  // back as "round". The empty middle property must come back with a count of 0.
  objectOf({special, {}, random}, "round trip").writeObject(path);
  TStatsObject back;
  back.readStaObject(path);
  EXPECT_EQ(back.name, "round");
  ASSERT_EQ(back.propCount(), 3);
  const std::vector<Values> expected = {special, {}, random};
  for (int p = 0; p < 3; ++p) {
    // ASSERT stops this property's loop before indexing past a shorter result.
    ASSERT_EQ(back.Prop(p).count(), static_cast<int>(expected[p].size()));
    for (size_t i = 0; i < expected[p].size(); ++i)
      EXPECT_TRUE(sameBits(back.Prop(p).data()[i], expected[p][i]))
          << "property " << p << " value " << i << ": " << formatGeneral(expected[p][i]);
  }
}

// Normal values are copied between the file and memory as they stand; the bytes, and the values
// read from patterns arithmetic never makes (a clear integer bit, a zero exponent), are those of
// encodeExtended80 and decodeExtended80.
TEST_F(StatsObjectFiles, ValuesAreTheExtendedRealsOfTheFile) {
  using L = std::numeric_limits<long double>;
  const Values values = {1.5L, -2.5e-300L, L::max(), L::min(), L::denorm_min(), -0.0L, 0.0L};
  const std::string path = dir.file("bytes.sta");
  objectOf({values}, "").writeObject(path);
  // A zero name length and a property count of 1, both little-endian 32-bit fields.
  std::string expected = std::string(4, '\0') + '\1' + std::string(3, '\0');
  // The value count is 7. It fits in the low byte, so the other three bytes are zero.
  expected += static_cast<char>(values.size()) + std::string(3, '\0');
  for (long double v : values) {
    uint8_t bytes[10];
    encodeExtended80(v, bytes);
    expected.append(reinterpret_cast<const char*>(bytes), 10);
  }
  EXPECT_EQ(TempDir::read(path), expected);

  const uint8_t patterns[][10] = {
      {0, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0x3F},  // exponent of 1, integer bit clear: 0.5
      {1, 0, 0, 0, 0, 0, 0, 0x80, 0, 0},        // zero exponent, integer bit set
      {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0xBF},  // -1.5, normal
  };
  // A header for an unnamed object with one property of three values, followed by the three
  // patterns.
  std::string file =
      std::string(4, '\0') + '\1' + std::string(3, '\0') + '\3' + std::string(3, '\0');
  for (const auto& p : patterns) file.append(reinterpret_cast<const char*>(p), 10);
  TStatsObject back;
  back.readStaObject(dir.write("patterns.sta", file));
  ASSERT_EQ(back.propCount(), 1);
  ASSERT_EQ(back.Prop(0).count(), 3);
  for (int i = 0; i < 3; ++i) {
    long double v;
    // decodeExtended80 accepts every pattern here, and the reader must produce the very same bits
    // for each.
    ASSERT_TRUE(decodeExtended80(patterns[i], v));
    EXPECT_TRUE(sameBits(back.Prop(0).data()[i], v)) << i;
  }
  EXPECT_EQ(back.Prop(0).data()[0], 0.5L);
  EXPECT_EQ(back.Prop(0).data()[2], -1.5L);
}

TEST_F(StatsObjectFiles, ReadObjectChoosesTheFormatByExtension) {
  TStatsObject sta;
  // The upper-case ".STA" still selects the binary reader, so the extension is matched without
  // regard to case.
  sta.readObject(dir.write("upper.STA", kDataFile));
  EXPECT_EQ(sta.name, "da");
  EXPECT_EQ(sta.propCount(), 2);

  TStatsObject text;
  // Any other extension goes to the CSV reader. The object takes the file's name, and each column
  // becomes a property: the rows 1,2 and 3,4 give {1, 3} and {2, 4}.
  text.readObject(dir.write("table.txt", "1,2\n3,4\n"));
  EXPECT_EQ(text.name, "table.txt");
  EXPECT_EQ(propertiesOf(text), (std::vector<Values>{{1, 3}, {2, 4}}));
}

TEST_F(StatsObjectFiles, UnopenableFileCannotBeOpened) {
  std::filesystem::create_directory(dir.file("folder.sta"));
  // A missing path and a directory both fail at open. The message starts with a fixed prefix and
  // goes on with a reason, and the object keeps its name and its one property.
  for (const std::string& path : {dir.file("missing.sta"), dir.file("folder.sta")}) {
    SCOPED_TRACE(path);
    TStatsObject obj = objectOf({{1}}, "keep");
    const std::string text = errorText([&] { obj.readStaObject(path); });
    EXPECT_EQ(text.rfind("Cannot open file \"" + path + "\". ", 0), 0u) << text;
    EXPECT_GT(text.size(), ("Cannot open file \"" + path + "\". ").size());  // the reason
    EXPECT_EQ(obj.name, "keep");
    EXPECT_EQ(obj.propCount(), 1);
  }
}

// Little-endian 32-bit count.
std::string count32(int32_t c) {
  // Casting to unsigned gives negative counts their two's-complement bytes, so -1 becomes four
  // 0xFF bytes. The shifts emit the least significant byte first.
  const uint32_t u = static_cast<uint32_t>(c);
  return std::string{static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
                     static_cast<char>(u >> 24)};
}

// One refused binary file, with the values LoadFromObject can still take from its property 0.
struct DamagedFile {
  std::string what;
  std::string bytes;
  Values firstProperty;  // what LoadFromObject still reads as property 0
};

std::vector<DamagedFile> damagedFiles() {
  const std::string one = std::string("\x00\x00\x00\x00\x00\x00\x00\x80\xFF\x3F", 10);  // 1
  const std::string inf = std::string("\x00\x00\x00\x00\x00\x00\x00\x80\xFF\x7F", 10);
  const std::string nan = std::string("\x00\x00\x00\x00\x00\x00\x00\xC0\xFF\xFF", 10);
  std::vector<DamagedFile> files;
  // Every truncation of the example file; from 36 bytes on its first property is complete.
  for (size_t n = 0; n < kDataFile.size(); ++n)
    files.push_back({"truncated to " + std::to_string(n) + " bytes", kDataFile.substr(0, n),
                     n >= 36 ? Values{1.5L, 2.5L} : Values{}});
  // The name length claims about two billion bytes while only four bytes follow, and this must be
  // refused.
  files.push_back({"huge name length", count32(0x7FFFFFFF) + count32(0), {}});
  files.push_back({"negative name length", count32(-1) + count32(0), {}});
  // The count claims a billion properties, but only one empty property follows.
  files.push_back({"huge property count", count32(0) + count32(1000000000) + count32(0), {}});
  files.push_back({"negative property count", count32(0) + count32(-2), {}});
  files.push_back({"huge value count", count32(0) + count32(1) + count32(0x7FFFFFFF) + one, {}});
  files.push_back({"negative value count", count32(0) + count32(1) + count32(-1) + one, {}});
  // The count says two values, but only one follows before the end of the file.
  files.push_back({"value count one too many", count32(0) + count32(1) + count32(2) + one, {}});
  files.push_back({"infinity", count32(0) + count32(1) + count32(2) + one + inf, {}});
  // Property 0 holds {1} and is complete, and the NaN sits in property 1. That is why
  // LoadFromObject still yields {1} for property 0.
  files.push_back(
      {"not a number", count32(0) + count32(2) + count32(1) + one + count32(1) + nan, {1}});
  return files;
}

TEST_F(StatsObjectFiles, DamagedFileIsRefusedAndAddsNothing) {
  // For every damaged file the whole read is refused with one message. Name and properties stay as
  // they were, so nothing is applied in part.
  for (const DamagedFile& f : damagedFiles()) {
    SCOPED_TRACE(f.what);
    const std::string path = dir.write("damaged.sta", f.bytes);
    TStatsObject obj = objectOf({{1, 2}}, "keep");
    EXPECT_EQ(errorText([&] { obj.readStaObject(path); }),
              "Cannot read file \"" + path + "\". The file is truncated or damaged.");
    EXPECT_EQ(obj.name, "keep");
    EXPECT_EQ(propertiesOf(obj), (std::vector<Values>{{1, 2}}));
  }
}

// A file of many megabytes is read by two threads: the same values, the same refusal of a
// damaged file, and its progress reported all along.
TEST_F(StatsObjectFiles, ALargeFileIsReadAsASmallOne) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<long double> unit(-1, 1);
  std::uniform_int_distribution<int> power(-300, 300);
  std::vector<Values> props(5);
  for (size_t p = 0; p < props.size(); ++p)
    for (int i = 0; i < 200000 + static_cast<int>(p); ++i)
      props[p].push_back(std::ldexp(unit(rng), power(rng)));
  // A subnormal and a negative zero are planted so the threaded path is checked on those bit
  // patterns too.
  props[2][77] = std::numeric_limits<long double>::denorm_min();
  props[3][5] = -0.0L;
  const std::string path = dir.file("large.sta");
  objectOf(props, "large").writeObject(path);
  TStatsObject back = objectOf({{7}}, "old");
  std::vector<double> shares;
  // The callback receives the share of the file read so far; returning true lets reading go on.
  back.readStaObject(path, [&](double done) {
    shares.push_back(done);
    return true;
  });
  EXPECT_EQ(back.name, "la");  // the name field keeps as many bytes as "large" has characters
  // Six properties: the {7} already there, then the five read from the file.
  ASSERT_EQ(back.propCount(), 6);
  for (size_t p = 0; p < props.size(); ++p) {
    ASSERT_EQ(back.Prop(static_cast<int>(p) + 1).count(), static_cast<int>(props[p].size()));
    for (size_t i = 0; i < props[p].size(); ++i)
      ASSERT_TRUE(sameBits(back.Prop(static_cast<int>(p) + 1).data()[i], props[p][i])) << p;
  }
  // How the two threads share the properties is the system's affair, so the count of reports is
  // not fixed; the reporting thread's own first property (2 MB, reports every 256 kB) makes
  // several, the shares never go back, and the last is the whole file.
  EXPECT_GE(shares.size(), 5u);
  EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
  ASSERT_FALSE(shares.empty());
  EXPECT_GE(shares.front(), 0.0);
  EXPECT_EQ(shares.back(), 1.0);

  // A NaN pattern in the fourth property, then the file cut short in the last.
  std::string bytes = TempDir::read(path);
  // The name field keeps five bytes of "large"; three properties of 200000 values and more.
  const size_t fourth = 4 + 5 + 4 + 3 * 4 + 10 * (3 * 200000 + 3) + 4;
  // Bytes 7 to 9 of value 1000 take the same top bytes as the inf pattern in damagedFiles, so that
  // value is no longer a finite number.
  bytes[fourth + 10 * 1000 + 7] = static_cast<char>(0x80);
  bytes[fourth + 10 * 1000 + 8] = static_cast<char>(0xFF);
  bytes[fourth + 10 * 1000 + 9] = static_cast<char>(0x7F);
  const std::string infinity = dir.write("infinity.sta", bytes);
  // This cuts the unmodified file 5 bytes short, which lands inside the last value of the last
  // property.
  const std::string cut = dir.write("cut.sta", TempDir::read(path).substr(0, bytes.size() - 5));
  for (const std::string& damaged : {infinity, cut}) {
    TStatsObject obj = objectOf({{1, 2}}, "keep");
    EXPECT_EQ(errorText([&] { obj.readStaObject(damaged); }),
              "Cannot read file \"" + damaged + "\". The file is truncated or damaged.");
    EXPECT_EQ(obj.name, "keep");
    EXPECT_EQ(propertiesOf(obj), (std::vector<Values>{{1, 2}}));
  }
  // A stop asked for part of the way adds nothing.
  TStatsObject stopped = objectOf({{1, 2}}, "keep");
  // The callback returns false once half the file is done. The read then throws Cancelled, and the
  // object keeps only {1, 2}.
  EXPECT_THROW(stopped.readStaObject(path, [](double done) { return done < 0.5; }), Cancelled);
  EXPECT_EQ(propertiesOf(stopped), (std::vector<Values>{{1, 2}}));
}

TEST_F(StatsObjectFiles, WriterFailsWhereNoFileCanBeCreated) {
  const std::string existing = dir.write("plain.sta", kDataFile);
  std::filesystem::create_directory(dir.file("folder.sta"));
  const TStatsObject obj = objectOf({{1}}, "x");
  for (const std::string& path :
       {dir.file("missing/out.sta"), dir.file("folder.sta"), existing + "/out.sta"}) {
    SCOPED_TRACE(path);
    const std::string text = errorText([&] { obj.writeObject(path); });
    EXPECT_EQ(text.rfind("Cannot create file \"" + path + "\". ", 0), 0u) << text;
  }
  EXPECT_EQ(TempDir::read(existing), kDataFile);
  EXPECT_EQ(test::folderEntries(dir.path()), (std::vector<std::string>{"folder.sta", "plain.sta"}));
}

TEST_F(StatsObjectFiles, WriterRefusesAReadOnlyFile) {
  // The superuser can write despite the permission bits, so the check would not hold.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  const std::string path = dir.write("ro.sta", kDataFile);
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  const std::string text = errorText([&] { objectOf({{1}}, "x").writeObject(path); });
  EXPECT_EQ(text.rfind("Cannot create file \"" + path + "\". ", 0), 0u) << text;
  EXPECT_EQ(TempDir::read(path), kDataFile);
}

TEST_F(StatsObjectFiles, FailedWriteLeavesTheExistingFileUnchanged) {
  const std::string path = dir.write("data.sta", kDataFile);
  // 100000 values of 10 bytes each go well past the 4096-byte limit set below.
  const TStatsObject big = objectOf({Values(100000, 1.25L)}, "big");
  std::string text;
  {
    // The inner braces end the limit before the file is read back.
    test::FileSizeLimit limit(4096);
    text = errorText([&] { big.writeObject(path); });
  }
  // EFBIG, with the file and what to do
  EXPECT_EQ(text,
            "I/O error 27: \"" + path +
                "\" would pass the largest file size this session may write (ulimit -f); save "
                "less data, or raise the limit and save again.");
  // The old content is intact, and no other entry is left in the folder after the failed write.
  EXPECT_EQ(TempDir::read(path), kDataFile);
  EXPECT_EQ(test::folderEntries(dir.path()), (std::vector<std::string>{"data.sta"}));
}

// ---- One property into a sample --------------------------------------------------------------

TEST_F(StatsObjectFiles, LoadFromObjectAppendsOneProperty) {
  const std::string path = dir.write("data.sta", kDataFile);
  TValues v({9});
  // Property numbers start at 0. Property 1 is {3}, and it is appended after the sample's own 9.
  v.LoadFromObject(path, 1);
  EXPECT_EQ(v.data(), (Values{9, 3}));
  v.LoadFromObject(path, 0);
  EXPECT_EQ(v.data(), (Values{9, 3, 1.5L, 2.5L}));
  // Numbers outside 0 to 1 add nothing and raise no error.
  for (int number : {2, -1, 1000}) {
    v.LoadFromObject(path, number);
    EXPECT_EQ(v.data(), (Values{9, 3, 1.5L, 2.5L})) << number;
  }
}

TEST_F(StatsObjectFiles, LoadFromObjectSwallowsEveryFailure) {
  for (const DamagedFile& f : damagedFiles()) {
    SCOPED_TRACE(f.what);
    const std::string path = dir.write("damaged.sta", f.bytes);
    TValues v({4});
    // errorText reports "<no error>" when nothing is thrown. LoadFromObject never throws here, yet
    // it still appends property 0 whenever that property was complete.
    EXPECT_EQ(errorText([&] { v.LoadFromObject(path, 0); }), "<no error>");
    Values expected = {4};
    expected.insert(expected.end(), f.firstProperty.begin(), f.firstProperty.end());
    EXPECT_EQ(v.data(), expected);
    // The second property is damaged or missing in every one of them: nothing is added.
    v.LoadFromObject(path, 1);
    EXPECT_EQ(v.data(), expected);
  }
  // A missing file and a directory both add nothing and raise no error.
  for (const std::string& path : {dir.file("missing.sta"), dir.path().string()}) {
    TValues v({4});
    EXPECT_EQ(errorText([&] { v.LoadFromObject(path, 0); }), "<no error>");
    EXPECT_EQ(v.data(), Values{4});
  }
}

TEST_F(StatsObjectFiles, LoadFromObjectSkipsEarlierPropertiesOfAnyLength) {
  std::vector<Values> props;
  // The lengths are 1, 1001, 2001, 3001 and 4001, and each property's value is p + 0.5. Reading
  // property 4 therefore has to skip 6004 values of different counts.
  for (int p = 0; p < 5; ++p) props.push_back(Values(1000 * p + 1, p + 0.5L));
  const std::string path = dir.file("five.sta");
  objectOf(props, "five").writeObject(path);
  for (int p = 0; p < 5; ++p) {
    TValues v;
    v.LoadFromObject(path, p);
    EXPECT_EQ(v.data(), props[p]);
  }
}

// ---- CSV statobject file ---------------------------------------------------------------------

TEST_F(StatsObjectFiles, CsvColumnsBecomeProperties) {
  const struct {
    const char* name;
    // The separator is set only for this case by the DecimalSeparatorScope below.
    char separator;  // the user's decimal separator
    std::string content;
    std::vector<Values> expected;
    // Per property, the number of rows where its cell is absent, empty or not a number. Missing
    // cells are not stored, so properties can differ in length.
    std::vector<int> missing;  // by property
  } cases[] = {
      {"short and long lines leave cells missing",
       '.',
       "1,2,3\n4,5\n7,8,9,10\n",
       {{1, 4, 7}, {2, 5, 8}, {3, 9}, {10}},
       {0, 0, 1, 2}},
      {"header skipped", '.', "a,b\n1,2\n3,4\n", {{1, 3}, {2, 4}}, {0, 0}},
      {"a named column without numbers is left out", '.', "a,b,c\n1,2\n", {{1}, {2}}, {0, 0}},
      {"header with a number is data", '.', "a,2\n3,4\n", {{3}, {2, 4}}, {1, 0}},
      {"text is missing, never 0", '.', "1,x\n2,3\n", {{1, 2}, {3}}, {0, 1}},
      {"blank-separated columns", '.', " 1  2 \r\n3\t4\r\n", {{1, 3}, {2, 4}}, {0, 0}},
      {"quoted comma decimals",
       ',',
       "\"1,5\",\"2,5\"\n3,\"-4,25\"\n",
       {{1.5L, 3}, {2.5L, -4.25L}},
       {0, 0}},
      {"points under a comma locale", ',', "1,2.5\n3,4\n", {{1, 3}, {2.5L, 4}}, {0, 0}},
      {"blank lines hold no observation", '.', "1,2\n\n3,4\n\n\n", {{1, 3}, {2, 4}}, {0, 0}},
      {"semicolon form under any locale",
       '.',
       "a;b\n1,5;2\n3;-4,25\n",
       {{1.5L, 3}, {2, -4.25L}},
       {0, 0}},
      {"semicolon form, a short line", ',', "1,5;2;3\n4\n", {{1.5L, 4}, {2}, {3}}, {0, 1, 1}},
      {"NA, NaN and empty cells", '.', "x;y\n1;NA\n2;\nNaN;3\n", {{1, 2}, {3}}, {1, 2}},
      // Separators inside quoted names are text: they tell nothing of the file's separator.
      {"quoted names holding semicolons in a comma file",
       ',',
       "\"length; mm\",\"mass; g; dry\"\n1.5,2\n3,4\n",
       {{1.5L, 3}, {2, 4}},
       {0, 0}},
      {"quoted names holding commas in a semicolon file",
       '.',
       "\"length, mm\";\"mass, g, dry\"\n1,5;2\n3;4,25\n",
       {{1.5L, 3}, {2, 4.25L}},
       {0, 0}},
      {"quoted names holding commas and semicolons, separated by blanks",
       '.',
       "\"length, mm\" \"mass; g\"\n1.5 2\n3 4\n",
       {{1.5L, 3}, {2, 4}},
       {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DecimalSeparatorScope scope(c.separator);
    TStatsObject obj;
    obj.readCsvObject(dir.write("table.csv", c.content));
    EXPECT_EQ(propertiesOf(obj), c.expected);
    std::vector<int> missing;
    for (int i = 0; i < obj.propCount(); ++i) missing.push_back(obj.missingCount(i));
    EXPECT_EQ(missing, c.missing);
    EXPECT_EQ(obj.name, "table.csv");
  }
}

TEST_F(StatsObjectFiles, HeaderNamesTheProperties) {
  TStatsObject obj;
  // The trailing comma on every line would form a third, empty column, and it is dropped.
  obj.readCsvObject(dir.write("body.csv", "height,body weight,\n170,70,\n180,80,\n"));
  ASSERT_EQ(obj.propCount(), 2);
  EXPECT_EQ(obj.propName(0), "height");
  EXPECT_EQ(obj.propName(1), "body weight");
  EXPECT_TRUE(obj.notes.empty());  // a trailing separator's empty column is no column
  const TStatsObject composed = objectOf({{1}}, "composed");
  // An object built in memory has no column names, so propName gives an empty string.
  EXPECT_EQ(composed.propName(0), "");
}

// Analyses of several properties take the rows complete in the properties they analyse.
TEST_F(StatsObjectFiles, CompleteRowsOfTheAnalysedProperties) {
  TStatsObject obj;
  obj.readCsvObject(dir.write("t.csv", "a,b,c\n1,10,100\nNA,20,200\n3,,300\n4,40,\n5,50,500\n"));
  const struct {
    std::vector<int> props;
    std::vector<Values> expected;
    long long dropped;
  } cases[] = {
      {{0, 1}, {{1, 4, 5}, {10, 40, 50}}, 2},
      {{1, 0}, {{10, 40, 50}, {1, 4, 5}}, 2},
      {{2, 1}, {{100, 200, 500}, {10, 20, 50}}, 2},
      {{0, 1, 2}, {{1, 5}, {10, 50}, {100, 500}}, 3},
      {{1}, {{10, 20, 40, 50}}, 1},
  };
  for (const auto& c : cases) {
    long long dropped = -1;
    // Only rows complete in the chosen properties are kept, in the order given. For {0, 1} the NA
    // row and the row with an empty b are dropped, which gives 2. Adding property 2 also drops the
    // row with an empty c, which gives 3; property 1 alone drops only one row.
    const TStatsObject complete = obj.completeRows(c.props, &dropped);
    EXPECT_EQ(propertiesOf(complete), c.expected);
    EXPECT_EQ(dropped, c.dropped);
    EXPECT_FALSE(complete.hasMissing());
  }
  // The new object keeps the chosen columns' names.
  EXPECT_EQ(obj.completeRows({0, 1}).propName(1), "b");
  // This applies the check to every property in place and returns 3. Running it a second time
  // finds nothing left to drop.
  EXPECT_EQ(obj.dropIncompleteRows(), 3);
  EXPECT_EQ(propertiesOf(obj), (std::vector<Values>{{1, 5}, {10, 50}, {100, 500}}));
  EXPECT_EQ(obj.dropIncompleteRows(), 0);
}

TEST_F(StatsObjectFiles, UnreadableCsvFileFailsNamingItAndAddsNothing) {
  TStatsObject obj = objectOf({{1}}, "keep");
  const std::string missing = dir.file("missing.csv");
  // The message ends with the system's reason for the missing file.
  EXPECT_EQ(errorText([&] { obj.readCsvObject(missing); }),
            "Cannot open file \"" + missing + "\". No such file or directory");
  const std::string empty = dir.write("empty.csv", "a,b\n\n");
  // A header followed by only a blank line holds no data. Both failures leave the object as it
  // was.
  EXPECT_EQ(errorText([&] { obj.readCsvObject(empty); }),
            "The file \"" + empty + "\" holds no numbers.");
  EXPECT_EQ(obj.name, "keep");
  EXPECT_EQ(obj.propCount(), 1);
}

// A table wider than any real one (a long row of numbers written without line breaks) is
// refused at its first line, header or data, naming the file and the bound; the widest table
// allowed is read.
TEST_F(StatsObjectFiles, ATableBeyondTheColumnBoundIsRefusedAtOnce) {
  // Builds one line of `columns` cells joined by commas.
  const auto row = [](size_t columns, const char* cell) {
    std::string line;
    for (size_t j = 0; j < columns; ++j) line += j == 0 ? cell : std::string(",") + cell;
    return line + "\n";
  };
  const struct {
    const char* file;
    std::string content;
  } refused[] = {
      {"wide.csv", row(kMaxTableColumns + 1, "1")},
      {"header.csv", row(kMaxTableColumns + 1, "x") + "1,2\n"},
      {"later.csv", "1,2\n" + row(kMaxTableColumns + 1, "2")},
      {"quoted.csv", row(kMaxTableColumns + 1, "\"1\"")},
  };
  for (const auto& c : refused) {
    TStatsObject obj = objectOf({{1}}, "keep");
    const std::string path = dir.write(c.file, c.content);
    EXPECT_EQ(errorText([&] { obj.readCsvObject(path); }),
              "The file \"" + path + "\" has too many columns: more than 100000.");
    EXPECT_EQ(obj.propCount(), 1);
  }
  TStatsObject widest;
  // A first line of exactly kMaxTableColumns cells is accepted. The short second line adds values
  // but no columns.
  widest.readCsvObject(dir.write("widest.csv", row(kMaxTableColumns, "1") + row(3, "2")));
  EXPECT_EQ(widest.propCount(), static_cast<int>(kMaxTableColumns));
}

}  // namespace
}  // namespace statorium
