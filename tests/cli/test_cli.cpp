// The batch program's command line: help, usage errors and their exit codes, in-process and
// through the built executable.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <sstream>

#include "tests/cli/clirunner.h"
#include "tests/support/hostilefiles.h"

namespace {

using statorium::test::CliOutcome;
using statorium::test::linesOf;
using statorium::test::runCli;

struct Case {
  std::vector<std::string> args;
  int code;
  bool usageOnStdout;
  bool usageOnStderr;
};

class CliUsage : public testing::TestWithParam<Case> {};

TEST_P(CliUsage, ExitCodeAndWhereTheUsageGoes) {
  const Case& c = GetParam();
  const CliOutcome o = runCli(c.args);
  EXPECT_EQ(o.code, c.code);
  EXPECT_EQ(o.out.find("Usage: statorium-cli") != std::string::npos, c.usageOnStdout) << o.out;
  EXPECT_EQ(o.err.find("Usage: statorium-cli") != std::string::npos, c.usageOnStderr) << o.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, CliUsage,
                         testing::Values(Case{{"--help"}, 0, true, false},
                                         Case{{"-h"}, 0, true, false},
                                         Case{{"help"}, 0, true, false}, Case{{}, 2, false, true},
                                         Case{{"no-such-command"}, 2, false, true},
                                         Case{{"--no-such-option"}, 2, false, true}));

TEST(Cli, UnknownCommandIsNamed) {
  const CliOutcome o = runCli({"frobnicate"});
  EXPECT_NE(o.err.find("unknown command 'frobnicate'"), std::string::npos) << o.err;
  EXPECT_TRUE(o.out.empty());
}

TEST(Cli, VersionAndAListOfCommandsThatFitsEightyColumns) {
  const CliOutcome version = runCli({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, "statorium-cli " STATORIUM_VERSION "\n");
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"describe", "--help"}, {"experiment", "-h"}}) {
    const CliOutcome o = runCli(args);
    EXPECT_EQ(o.code, 0);
    for (const std::string& line : linesOf(o.out)) EXPECT_LE(line.size(), 80u) << line;
  }
  const CliOutcome help = runCli({"--help"});
  EXPECT_NE(help.out.find("\n  nd-similarity  statobjects compared as multi-dimensional samples\n"),
            std::string::npos)
      << help.out;
}

TEST(Cli, TyposGetTheNearestName) {
  const struct {
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {{"descibe"}, "unknown command 'descibe'. Did you mean 'describe'?"},
      {{"two-serie", "a", "b"}, "unknown command 'two-serie'. Did you mean 'two-series'?"},
      {{"describe", "x.txt", "--propery", "2"},
       "unknown option '--propery'. Did you mean '--property'?"},
      {{"generate", "--law", "normal", "--size", "5", "--sed", "1"},
       "'--sed'. Did you mean '--seed'?"},
      {{"zzzzzzzz"}, "unknown command 'zzzzzzzz'\n"},  // nothing near: no suggestion
  };
  for (const auto& c : cases) {
    const CliOutcome o = runCli(c.args);
    EXPECT_EQ(o.code, 2);
    EXPECT_NE(o.err.find(c.said), std::string::npos) << o.err;
  }
}

// "--name=value" is "--name value"; after "--" every argument is a file, even "-x".
TEST(Cli, OptionsWithEqualsAndTheEndOfOptions) {
  char folder[] = "/tmp/statorium-cli-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string dir = folder;
  std::string values;
  for (int i = 0; i < 40; ++i) values += std::to_string(10 + (i * 7) % 13) + "\n";
  for (const char* name : {"/s.txt", "/-s.txt"}) {
    FILE* f = std::fopen((dir + name).c_str(), "w");
    std::fputs(values.c_str(), f);
    std::fclose(f);
  }
  const CliOutcome spaced = runCli({"describe", dir + "/s.txt", "--classes", "4"});
  ASSERT_EQ(spaced.code, 0) << spaced.err;
  EXPECT_EQ(runCli({"describe", dir + "/s.txt", "--classes=4"}).out, spaced.out);
  // A relative name that starts with '-' is a file after "--".
  ASSERT_EQ(chdir(folder), 0);
  EXPECT_EQ(runCli({"describe", "--classes=4", "--", "-s.txt"}).out, spaced.out);
  EXPECT_EQ(runCli({"describe", "-s.txt"}).code, 2);  // without "--" an unknown option
  const CliOutcome seeded =
      runCli({"generate", "--law", "normal", "--size", "10", "--out", dir + "/g.txt", "--seed=-1"});
  EXPECT_EQ(seeded.code, 0) << seeded.err;
  EXPECT_EQ(runCli({"generate", "--law", "normal", "--size", "10", "--out", dir + "/h.txt",
                    "--seed", "-1"})
                .out,
            seeded.out);
}

TEST(Cli, RunningOutOfMemoryIsAClearMessage) {
  // The sanitizers' allocator ends the program on a request it cannot meet instead of throwing.
  if (statorium::test::underSanitizer()) GTEST_SKIP() << "an allocation the sanitizers refuse";
  const CliOutcome o = runCli({"generate", "--law", "normal", "--size", "2147483647", "--out",
                               "/tmp/statorium-cli-never-written.txt", "--seed", "1"});
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.err,
            "There is not enough memory for this generate run: try a smaller input or size.\n");
}

// The installed executable gives the same exit codes to a shell.
TEST(Cli, ExecutableExitCodes) {
  struct {
    const char* args;
    int code;
  } cases[] = {{"--help", 0}, {"", 2}, {"bogus", 2}};
  for (const auto& c : cases) {
    const std::string cmd = std::string(STATORIUM_CLI_PATH) + " " + c.args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << cmd;
    EXPECT_EQ(WEXITSTATUS(status), c.code) << cmd;
  }
}

}  // namespace
