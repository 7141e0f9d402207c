// The data files of the statistics packages, written by ReadStat's own writer, read as
// statobjects and samples.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/base/memorylimits.h"
#include "core/io/packagefiles.h"
#include "core/model/statsobject.h"
#include "core/session/composition.h"
#include "core/session/sampleopening.h"
#include "core/stats/ndsimilarity.h"
#include "tests/core/errortext.h"
#include "tests/core/packagewriters.h"
#include "tests/support/near.h"
#include "tests/support/tempdir.h"

namespace statorium {
namespace {

using test::errorText;
using test::PackageVariable;
using test::TempDir;

const char* const kFormats[] = {".sav", ".zsav", ".por", ".dta", ".sas7bdat", ".xpt"};

// Heights, cities and weights of four people; one weight is system-missing.
std::vector<PackageVariable> people() {
  PackageVariable height = test::numericVariable("HEIGHT", {170.5, 182, 165.25, 177});
  height.label = "Height, cm";
  return {height, test::textVariable("CITY", {"Oslo", "Bergen", "Tromso", "Bodo"}),
          test::numericVariable("WEIGHT", {70, NAN, 58.5, 81.125})};
}

void expectValues(const TValues& actual, const std::vector<long double>& expected) {
  ASSERT_EQ(actual.count(), static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR_REL(actual.getAt(static_cast<int>(i)), expected[i], 1e-12L) << "value " << i;
}

TEST(PackageFiles, EveryFormatGivesItsNumericVariablesAsNamedProperties) {
  TempDir dir;
  for (const char* ext : kFormats) {
    SCOPED_TRACE(ext);
    const std::string path = dir.file(std::string("people") + ext);
    test::writePackageFile(path, people());
    TStatsObject obj;
    obj.readObject(path);
    ASSERT_EQ(obj.propCount(), 2);
    EXPECT_EQ(obj.propName(0), "HEIGHT");
    EXPECT_EQ(obj.propName(1), "WEIGHT");
    EXPECT_EQ(obj.propLabel(0), "Height, cm");
    EXPECT_EQ(obj.propLabel(1), "");
    expectValues(obj.Prop(0), {170.5, 182, 165.25, 177});
    expectValues(obj.Prop(1), {70, 58.5, 81.125});
    EXPECT_EQ(obj.missingCount(0), 0);
    EXPECT_EQ(obj.missingCount(1), 1);
    EXPECT_EQ(obj.name, std::string("people") + ext);
    EXPECT_EQ(obj.notes, ReadNotes{"Left out 1 text variable of \"" + path + "\": \"CITY\"."});
    // The analyses of both properties take the three complete rows.
    long long dropped = 0;
    const TStatsObject complete = obj.completeRows({0, 1}, &dropped);
    EXPECT_EQ(dropped, 1);
    expectValues(complete.Prop(0), {170.5, 165.25, 177});
    EXPECT_EQ(complete.propLabel(0), "Height, cm");
  }
}

TEST(PackageFiles, UserDefinedMissingValuesAreMissing) {
  TempDir dir;
  for (const char* ext : {".sav", ".zsav", ".por"}) {
    SCOPED_TRACE(ext);
    const std::string path = dir.file(std::string("coded") + ext);
    PackageVariable score = test::numericVariable("SCORE", {3, 99, 5, 99, 4});
    score.missingCode = 99;
    test::writePackageFile(path, {score});
    TStatsObject obj;
    obj.readObject(path);
    ASSERT_EQ(obj.propCount(), 1);
    expectValues(obj.Prop(0), {3, 5, 4});
    EXPECT_EQ(obj.missingCount(0), 2);
  }
}

TEST(PackageFiles, EveryReadingPathTakesThem) {
  TempDir dir;
  const std::string sav = dir.file("people.sav");
  const std::string dta = dir.file("people.DTA");
  test::writePackageFile(sav, people());
  test::writePackageFile(dta, people());

  // One sample: the property chosen, its missing value told.
  ReadNotes notes;
  const TValues weights = openValues(
      dta, [](const TStatsObject&) { return 1; }, {}, &notes);
  expectValues(weights, {70, 58.5, 81.125});
  EXPECT_EQ(notes.back(), missingValuesNote(dta, 1));

  // A property by its name, a checked statobject of complete rows, the first column as a series.
  expectValues(openProperty({sav, 0, "WEIGHT"}, nullptr), {70, 58.5, 81.125});
  EXPECT_EQ(loadNCheckObject(sav).MinValuesCount(), 3);
  TValues first;
  first.LoadFromFile(sav);
  expectValues(first, {170.5, 182, 165.25, 177});
}

TEST(PackageFiles, AFileOfTextOnlyHoldsNoNumbers) {
  TempDir dir;
  for (const char* ext : {".sav", ".dta"}) {
    const std::string path = dir.file(std::string("names") + ext);
    test::writePackageFile(path, {test::textVariable("CITY", {"Oslo", "Bergen"})});
    TStatsObject obj;
    EXPECT_EQ(errorText([&] { obj.readObject(path); }),
              "The file \"" + path + "\" holds no numbers.");
  }
}

// Damaged files fail as a whole with a message naming the file.
TEST(PackageFiles, DamagedFilesFailNamingTheFileAndAddNothing) {
  TempDir dir;
  struct Damage {
    const char* what;
    std::string (*apply)(std::string bytes);
  };
  const Damage damages[] = {
      {"header overwritten", [](std::string b) { return std::string(512, 'x') + b.substr(512); }},
      {"truncated", [](std::string b) { return b.substr(0, b.size() / 2); }},
      {"empty", [](std::string) { return std::string(); }},
  };
  for (const char* ext : kFormats) {
    const std::string good = dir.file(std::string("good") + ext);
    test::writePackageFile(good, people());
    for (const Damage& d : damages) {
      SCOPED_TRACE(std::string(ext) + ", " + d.what);
      const std::string path = dir.write(std::string("bad") + ext, d.apply(TempDir::read(good)));
      TStatsObject obj;
      const std::string error = errorText([&] { obj.readObject(path); });
      EXPECT_EQ(error.rfind("Cannot read \"" + path + "\": ", 0), 0u) << error;
      EXPECT_EQ(obj.propCount(), 0);
      EXPECT_TRUE(obj.name.empty());
    }
  }
}

TEST(PackageFiles, ACountBeyondTheFileIsRefusedBeforeReading) {
  TempDir dir;
  const std::string good = dir.file("good.sav");
  test::writePackageFile(good, people());
  std::string bytes = TempDir::read(good);
  // The case count of an SPSS header: 2^31 - 1 rows.
  bytes.replace(80, 4, std::string("\xff\xff\xff\x7f", 4));
  const std::string path = dir.write("huge.sav", bytes);
  TStatsObject obj;
  EXPECT_EQ(errorText([&] { obj.readObject(path); }),
            "Cannot read \"" + path + "\": it announces more values than the program reads (" +
                std::to_string(kPackageMaxValues) + ").");
}

// A million rows of rare 0/1 flags compress to some 100 KB, as R haven and PSPP write them:
// they are read whole, as many values as the files announce, each flag counted as R counts it;
// only a memory that cannot hold the announced values refuses them, before reading.
TEST(PackageFiles, AHighlyCompressedFileIsReadByItsAnnouncedCount) {
  const std::vector<size_t> ones = {1053, 971, 1008, 1071, 964,  1030, 1026, 993, 979,
                                    1004, 990, 1002, 1004, 1012, 1018, 959,  999};
  for (const char* file : {"flags-haven.zsav", "flags-pspp.zsav"}) {
    SCOPED_TRACE(file);
    const std::string path =
        std::string(STATORIUM_SOURCE_DIR) + "/tests/data/exports/sheets/" + file;
    {
      const TDataTable table = readStatPackageFile(path);
      EXPECT_EQ(table.rows, 1000000);
      ASSERT_EQ(table.columns.size(), ones.size());
      for (size_t j = 0; j < ones.size(); ++j) {
        const TDataColumn& c = table.columns[j];
        EXPECT_EQ(c.name, "flag" + std::to_string(j + 1));
        ASSERT_EQ(c.values.size(), 1000000u);
        EXPECT_EQ(std::count(c.values.begin(), c.values.end(), 1.0L), ones[j]);
      }
      EXPECT_EQ(std::find(table.columns[0].values.begin(), table.columns[0].values.end(), 1.0L) -
                    table.columns[0].values.begin(),
                2593);
    }
    setAvailableMemoryForTesting(100e6L);
    EXPECT_EQ(errorText([&] { readStatPackageFile(path); }),
              "Cannot read \"" + path + "\": it announces more values than the memory can hold.");
    setAvailableMemoryForTesting(std::nullopt);
  }
}

// Bytes 4 to 7 from `at` replaced by the little-endian `value`: a field of an SPSS header.
std::string withInt32(std::string bytes, size_t at, int32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[at + static_cast<size_t>(i)] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * i));
  return bytes;
}

// Files whose parts disagree with one another, each refused with what is wrong rather than read
// into values the file does not hold: the header of an SPSS file (its layout code at 64, the
// units of a case at 68, the compression at 72, the case count at 80, the bias at 84) against
// the cases that follow it, and files that end inside a case or a record.
TEST(PackageFiles, FilesThatContradictThemselvesAreDamaged) {
  TempDir dir;
  struct Case {
    const char* what;
    const char* ext;
    bool compressed;  // a ".sav" whose cases are compressed to bytecodes
    std::string (*damage)(std::string bytes);
    std::string reason;
  };
  const Case cases[] = {
      {"an unknown compression", ".sav", true, [](std::string b) { return withInt32(b, 72, 7); },
       "its header names the unknown compression 7"},
      {"an unknown compression of plain cases", ".sav", false,
       [](std::string b) { return withInt32(b, 72, 7); },
       "its header names the unknown compression 7"},
      {"zlib blocks in a file of the older kind", ".sav", false,
       [](std::string b) { return withInt32(b, 72, 2); },
       "its header names the unknown compression 2"},
      {"compressed cases said to be plain", ".sav", true,
       [](std::string b) { return withInt32(b, 72, 0); }, "it ends inside a case"},
      {"fewer cases announced than held", ".sav", false,
       [](std::string b) { return withInt32(b, 80, 3); },
       "its header announces 3 cases, it holds 4"},
      {"more cases announced than held", ".sav", true,
       [](std::string b) { return withInt32(b, 80, 5); },
       "its header announces 5 cases, it holds 4"},
      {"a negative case count", ".sav", false, [](std::string b) { return withInt32(b, 80, -2); },
       "its header announces -2 cases"},
      {"a case longer than its variables", ".sav", false,
       [](std::string b) { return withInt32(b, 68, 5); },
       "its header gives a case of 5 units, its variables take 4"},
      {"an unknown layout code", ".sav", false, [](std::string b) { return withInt32(b, 64, 9); },
       "its header's layout code is 9"},
      {"another bias", ".sav", true,
       [](std::string b) { return b.replace(84, 8, std::string("\0\0\0\0\0\xc0\x58\x40", 8)); },
       "its header gives a compression bias other than 100"},
      {"cut inside its header", ".sav", false, [](std::string b) { return b.substr(0, 100); },
       "it ends inside its header"},
      {"cut inside the last case", ".sav", false,
       [](std::string b) { return b.substr(0, b.size() - 3); }, "it ends inside a case"},
      {"cut inside the last case, its count unknown", ".sav", false,
       [](std::string b) { return withInt32(b, 80, -1).substr(0, b.size() - 3); },
       "it ends inside a case"},
      {"cut inside a block of bytecodes, its count unknown", ".sav", true,
       [](std::string b) { return withInt32(b, 80, -1).substr(0, b.size() - 3); },
       "it ends inside a case"},
      {"cut a case short", ".sav", false, [](std::string b) { return b.substr(0, b.size() - 32); },
       "its header announces 4 cases, it holds 3"},
      {"cut inside a record", ".xpt", false,
       [](std::string b) { return b.substr(0, b.size() - 37); }, "it ends inside a record"},
      {"cut inside the blanks after its last observation", ".xpt", false,
       [](std::string b) { return b.substr(0, b.size() - 10); }, "it ends inside a record"},
      {"cut inside an observation at the end of a record", ".xpt", false,
       [](std::string b) { return b.substr(0, b.size() - 80); }, "it ends inside a record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string good = dir.file(std::string("good") + c.ext);
    test::writePackageFile(good, people(), c.compressed);
    const std::string path = dir.write(std::string("bad") + c.ext, c.damage(TempDir::read(good)));
    TStatsObject obj;
    EXPECT_EQ(errorText([&] { obj.readObject(path); }),
              "Cannot read \"" + path + "\": it is damaged (" + c.reason + ").");
    EXPECT_EQ(obj.propCount(), 0);
  }
}

// What a damaged file would lose is kept in a sound one: an SPSS file that does not say how many
// cases it holds (all of them are read), compressed or not, and the padding of a transport file.
TEST(PackageFiles, SoundFilesOfEveryLayoutReadAlike) {
  TempDir dir;
  struct Case {
    const char* what;
    const char* ext;
    bool compressed;
    std::string (*change)(std::string bytes);
  };
  const Case cases[] = {
      {"plain cases", ".sav", false, [](std::string b) { return b; }},
      {"compressed cases", ".sav", true, [](std::string b) { return b; }},
      {"plain cases of unknown count", ".sav", false,
       [](std::string b) { return withInt32(b, 80, -1); }},
      {"compressed cases of unknown count", ".sav", true,
       [](std::string b) { return withInt32(b, 80, -1); }},
      {"zlib blocks", ".zsav", false, [](std::string b) { return b; }},
      {"a transport file", ".xpt", false, [](std::string b) { return b; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string good = dir.file(std::string("good") + c.ext);
    test::writePackageFile(good, people(), c.compressed);
    const std::string path = dir.write(std::string("read") + c.ext, c.change(TempDir::read(good)));
    TStatsObject obj;
    obj.readObject(path);
    ASSERT_EQ(obj.propCount(), 2);
    expectValues(obj.Prop(0), {170.5, 182, 165.25, 177});
    expectValues(obj.Prop(1), {70, 58.5, 81.125});
    EXPECT_EQ(obj.missingCount(1), 1);
  }
}

TEST(PackageFiles, AMissingFileFailsAsEveryReaderDoes) {
  TempDir dir;
  const std::string sav = dir.file("absent.sav");
  const std::string csv = dir.file("absent.csv");
  TStatsObject a, b;
  const std::string savError = errorText([&] { a.readObject(sav); });
  const std::string csvError = errorText([&] { b.readObject(csv); });
  EXPECT_NE(savError, "<no error>");
  EXPECT_EQ(savError.substr(0, savError.find('"')), csvError.substr(0, csvError.find('"')));
}

}  // namespace
}  // namespace statorium
