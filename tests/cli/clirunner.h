#pragma once
// How the batch program's tests run it in-process: one run's exit code and both streams, a
// command with its name put in front of the arguments, and the lines of a printed text.

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/cliapp.h"

namespace statorium::test {

/// What one run of statorium-cli ended with and printed.
struct CliOutcome {
  int code = 0;
  std::string out;
  std::string err;
};

/// Runs statorium-cli in this process with `args` (the program's name left out).
inline CliOutcome runCli(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = statorium::cli::runCli(args, out, err);
  return {code, out.str(), err.str()};
}

/// One command of statorium-cli: `describe({file, "--classes", "3"})` runs
/// "describe FILE --classes 3".
struct CliCommand {
  std::string name;

  CliOutcome operator()(std::vector<std::string> args) const {
    args.insert(args.begin(), name);
    return runCli(args);
  }
};

/// The lines of `text`, without their line ends.
inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace statorium::test
