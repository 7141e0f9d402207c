// statorium-cli compose: the statobject file it writes, FILE:N, skipped and failing files, and
// usage errors.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/model/statsobject.h"
#include "tests/cli/clirunner.h"
#include "tests/support/tempdir.h"

namespace {

using statorium::TStatsObject;
using statorium::TValues;
using statorium::test::CliOutcome;
using statorium::test::TempDir;
using Values = std::vector<long double>;

const statorium::test::CliCommand compose{"compose"};

class Compose : public testing::Test {
 protected:
  Compose() {
    TStatsObject obj;
    obj.name = "three";
    obj.addValues(TValues({1, 2}));
    obj.addValues(TValues({3, 4}));
    obj.addValues(TValues({5, 6}));
    obj.writeObject(three);
  }

  TStatsObject readBack() const {
    TStatsObject obj;
    obj.readStaObject(out);
    return obj;
  }

  TempDir dir;
  const std::string series = dir.write("series.txt", "2.5\n1\n7\n");
  const std::string three = dir.file("three.sta");
  const std::string csv = dir.write("two.csv", "10,20\n11,21\n");
  const std::string empty = dir.write("empty.txt", "");
  const std::string out = dir.file("out.sta");
};

TEST_F(Compose, WritesEachFileAsTheNextProperty) {
  const CliOutcome o =
      compose({"--name", "Parts", "--out", out, series, three + ":3", csv + ":2", three, series});
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "");
  const TStatsObject obj = readBack();
  EXPECT_EQ(obj.name,
            "Pa");  // the file keeps as many bytes of the UTF-16 name as it has characters
  ASSERT_EQ(obj.propCount(), 5);
  EXPECT_EQ(obj.Prop(0).data(), (Values{2.5, 1, 7}));
  EXPECT_EQ(obj.Prop(1).data(), (Values{5, 6}));
  EXPECT_EQ(obj.Prop(2).data(), (Values{20, 21}));
  EXPECT_EQ(obj.Prop(3).data(), (Values{1, 2}));  // no number: property 1
  EXPECT_EQ(obj.Prop(4).data(), (Values{2.5, 1, 7}));
}

TEST_F(Compose, OnlyAnAllDigitSuffixIsAPropertyNumber) {
  const std::string colon = dir.write("run:7.txt", "4\n");
  const std::string digits = dir.write("t:2", "8\n");
  const CliOutcome o =
      compose({"--name", "c", "--out", out, colon, colon + ":1", digits + ":1", three + ":02"});
  EXPECT_EQ(o.code, 0) << o.err;
  const TStatsObject obj = readBack();
  ASSERT_EQ(obj.propCount(), 4);
  EXPECT_EQ(obj.Prop(0).data(), (Values{4}));
  EXPECT_EQ(obj.Prop(1).data(), (Values{4}));
  EXPECT_EQ(obj.Prop(2).data(), (Values{8}));
  EXPECT_EQ(obj.Prop(3).data(), (Values{3, 4}));
}

TEST_F(Compose, PropertiesByTheirHeaderNames) {
  const std::string body = dir.write("body.csv", "height;weight\n170,5;70\n180;NA\n");
  const CliOutcome o = compose({"--name", "b", "--out", out, body + ":weight", body + ":height"});
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(o.err, "Left out 1 missing value of \"" + body + "\".\n");
  const TStatsObject obj = readBack();
  ASSERT_EQ(obj.propCount(), 2);
  EXPECT_EQ(obj.Prop(0).data(), (Values{70}));
  EXPECT_EQ(obj.Prop(1).data(), (Values{170.5L, 180}));
}

// A table is read once however many of its properties are taken: its reader's notes come once,
// and each property's own missing cells are counted for it.
TEST_F(Compose, ATableIsReadOnceForAllItsProperties) {
  const std::string table =
      dir.write("table.csv", "a,label,b,c\n1,x,10,NA\n2,y,NA,200\n3,z,30,300\n");
  const CliOutcome o = compose(
      {"--name", "t", "--out", out, table + ":a", table + ":b", table + ":c", table + ":a"});
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(o.err, "Column 2 (\"label\") of \"" + table +
                       "\" holds no numbers and was left out.\n"
                       "Left out 1 missing value of \"" + table + "\".\n"
                       "Left out 1 missing value of \"" + table + "\".\n");
  const TStatsObject obj = readBack();
  ASSERT_EQ(obj.propCount(), 4);
  EXPECT_EQ(obj.Prop(0).data(), (Values{1, 2, 3}));
  EXPECT_EQ(obj.Prop(1).data(), (Values{10, 30}));
  EXPECT_EQ(obj.Prop(2).data(), (Values{200, 300}));
  EXPECT_EQ(obj.Prop(3).data(), (Values{1, 2, 3}));
}

TEST_F(Compose, FailuresWriteNothing) {
  const std::string missing = dir.file("missing.txt");
  // A property the file does not have is a bad argument (exit status 2, before the usage).
  const struct {
    std::vector<std::string> files;
    int code;
    std::string error;
  } cases[] = {
      {{series, three + ":4"},
       2,
       "statorium-cli compose: The file \"" + three + "\" has no property 4\n"},
      {{series + ":2"},
       2,
       "statorium-cli compose: The file \"" + series + "\" has no property 2\n"},
      {{series, missing}, 1, "Cannot open file \"" + missing + "\". No such file or directory\n"},
      {{series, empty}, 1, "The file \"" + empty + "\" holds no numbers.\n"},
      {{csv + ":age"}, 2, "statorium-cli compose: The file \"" + csv + "\" has no property age\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--name", "x", "--out", out};
    args.insert(args.end(), c.files.begin(), c.files.end());
    const CliOutcome o = compose(args);
    EXPECT_EQ(o.code, c.code) << c.error;
    if (c.code == 1)
      EXPECT_EQ(o.err, c.error);
    else
      EXPECT_EQ(o.err.rfind(c.error, 0), 0u) << o.err;
    EXPECT_FALSE(std::filesystem::exists(out)) << c.error;
  }
}

TEST_F(Compose, AnUncreatableOutputFails) {
  const std::string target = dir.file("no-such-folder/out.sta");
  const CliOutcome o = compose({"--name", "x", "--out", target, series});
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.err.rfind("Cannot create file \"" + target + "\".", 0), 0u) << o.err;
}

TEST_F(Compose, UsageErrors) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--out", out, series}, "missing --name"},
      {{"--name", "x", series}, "missing --out"},
      {{"--name", "x", "--out", out}, "missing FILE"},
      {{"--out", out, series, "--name"}, "missing name"},
      {{"--name", "x", "--out", out, "--seed", "1", series}, "unknown option '--seed'"},
      {{"--name", "x", "--out", out, series + ":0"}, "property numbers count from 1"},
  };
  for (const auto& c : cases) {
    const CliOutcome o = compose(c.args);
    EXPECT_EQ(o.code, 2) << c.message;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("Usage: statorium-cli compose --name NAME --out PATH FILE[:N]..."),
              std::string::npos)
        << o.err;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

}  // namespace
