// Requests the batch program refuses before it starts: runs whose typed sizes cannot fit into the
// available memory, class counts that cannot work, and properties a file does not have or that
// are paired with themselves.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/base/memorylimits.h"
#include "tests/cli/clirunner.h"
#include "tests/core/stafiles.h"
#include "tests/support/tempdir.h"

namespace {

using statorium::test::CliOutcome;
using statorium::test::runCli;
using statorium::test::TempDir;
using statorium::test::writeStaFile;

constexpr long double kGB = 1024.0L * 1024 * 1024;

// The available memory as the test sets it, for one test.
class AvailableMemoryScope {
 public:
  explicit AvailableMemoryScope(long double bytes) {
    statorium::setAvailableMemoryForTesting(bytes);
  }
  ~AvailableMemoryScope() { statorium::setAvailableMemoryForTesting(std::nullopt); }
};

std::string memoryMessage(const std::string& command) {
  return "There is not enough memory for this " + command + " run: try a smaller input or size.\n";
}

// A run that would grow past the machine's memory is refused before its first check: nothing is
// printed or written, and it takes no time.
TEST(CliLimits, RunsThatCannotFitAreRefusedBeforeTheyStart) {
  TempDir dir;
  const std::string out = dir.file("w.txt");
  const struct {
    std::vector<std::string> args;
    std::string command;
  } cases[] = {
      {{"experiment", "--law", "weibull", "--size", "1000000", "--checks", "1000", "--seed", "1"},
       "experiment"},
      {{"generate", "--law", "normal", "--size", "1000000000", "--out", out, "--seed", "1"},
       "generate"},
  };
  AvailableMemoryScope scope(8 * kGB);
  for (const auto& c : cases) {
    const CliOutcome o = runCli(c.args);
    EXPECT_EQ(o.code, 1) << c.command;
    EXPECT_EQ(o.out, "") << c.command;
    EXPECT_EQ(o.err, memoryMessage(c.command));
  }
  EXPECT_FALSE(std::filesystem::exists(out));
}

// The same runs, small enough, go on as before under the same available memory.
TEST(CliLimits, RunsThatFitGoOn) {
  TempDir dir;
  AvailableMemoryScope scope(8 * kGB);
  EXPECT_EQ(
      runCli({"experiment", "--law", "weibull", "--size", "50", "--checks", "3", "--seed", "1"})
          .code,
      0);
  EXPECT_EQ(runCli({"generate", "--law", "normal", "--size", "50", "--out", dir.file("n.txt"),
                    "--seed", "1"})
                .code,
            0);
}

class CliClassCount : public testing::Test {
 protected:
  TempDir dir;
  std::string forty = [this] {
    std::string values;
    for (int i = 0; i < 40; ++i) values += std::to_string(10 + (i * 7) % 13) + "\n";
    return dir.write("forty.txt", values);
  }();
};

// Beyond the bound the count is a bad argument; more classes than values is the class count
// error of the analysis; both at once.
TEST_F(CliClassCount, ACountThatCannotWorkIsRefusedAtOnce) {
  const struct {
    const char* classes;
    int code;
    std::string err;
  } cases[] = {
      {"2147483647", 2, "the class count must be 1 to 10000, not 2147483647"},
      {"10001", 2, "the class count must be 1 to 10000, not 10001"},
      {"100000000", 2, "the class count must be 1 to 10000, not 100000000"},
      {"10000", 1, "Class count error\n"},
      {"41", 1, "Class count error\n"},
  };
  for (const auto& c : cases) {
    const CliOutcome o = runCli({"describe", forty, "--classes", c.classes});
    EXPECT_EQ(o.code, c.code) << c.classes;
    EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "") << c.classes;
  }
  const CliOutcome all = runCli({"describe", forty, "--classes", "40"});
  EXPECT_EQ(all.code, 0) << all.err;
  EXPECT_NE(all.out.find("\nClasses: 40\n"), std::string::npos) << all.out;
}

// A property a file does not have, by number or by name, is a usage error in every command that
// takes one, and the message names the file; a pair of one property is one too.
TEST(CliProperties, MisusedPropertiesAreUsageErrors) {
  TempDir dir;
  std::vector<long double> x, y, z;
  for (int i = 0; i < 30; ++i) {
    x.push_back(i);
    y.push_back(2 * i + (i * 7) % 5);
    z.push_back((i * 13) % 11);
  }
  const std::string sta = writeStaFile(dir, "three.sta", {x, y, z});
  const std::string csv = dir.write("table.csv", "a,b\n1,2\n2,3\n3,5\n4,4\n5,7\n");
  const std::string out = dir.file("out.sta");
  const struct {
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {{"describe", sta, "--property", "4"}, "The file \"" + sta + "\" has no property 4"},
      {{"describe", csv, "--property", "age"}, "The file \"" + csv + "\" has no property age"},
      {{"compose", "--name", "c", "--out", out, sta + ":7"},
       "The file \"" + sta + "\" has no property 7"},
      {{"compose", "--name", "c", "--out", out, csv + ":age"},
       "The file \"" + csv + "\" has no property age"},
      {{"twod", sta, "--y", "7"}, "The file \"" + sta + "\" has no property 7"},
      {{"twod", sta, "--x", "2", "--y", "2"}, "--x and --y name the same property 2"},
      {{"twod", sta, "--x", "2"}, "--x and --y name the same property 2"},
      {{"regression", sta, "7"}, "The file \"" + sta + "\" has no property 7"},
  };
  for (const auto& c : cases) {
    const CliOutcome o = runCli(c.args);
    EXPECT_EQ(o.code, 2) << c.said;
    EXPECT_EQ(o.out, "") << c.said;
    EXPECT_NE(o.err.find("statorium-cli " + c.args[0] + ": " + c.said + "\n"), std::string::npos)
        << o.err;
    EXPECT_NE(o.err.find("Usage: statorium-cli " + c.args[0]), std::string::npos) << o.err;
  }
  EXPECT_FALSE(std::filesystem::exists(out));
  // The properties the file has still run.
  EXPECT_EQ(runCli({"twod", sta, "--x", "3", "--y", "1"}).code, 0);
}

}  // namespace
