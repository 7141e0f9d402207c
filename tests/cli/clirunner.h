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

// The words of a command line as a POSIX shell splits them, for the lines cliCommandLine writes:
// blanks part words, single quotes quote everything up to the next one, '\'' is a quote.
inline std::vector<std::string> shellWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '\'')
        quoted = false;
      else
        word += c;
    } else if (c == '\'') {
      quoted = inWord = true;
    } else if (c == '\\' && i + 1 < line.size()) {
      word += line[++i];
      inWord = true;
    } else if (c == ' ') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

}  // namespace statorium::test
