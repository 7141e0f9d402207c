#pragma once
// The desktop program's command line: "statorium [FILE]", with --help (-h) and --version answered
// on standard output without opening a window.

#include <string>
#include <vector>

/// What the command line asks of the desktop program.
struct TDesktopCommand {
  enum class Kind {
    Run,      // open the window, and `files` (perhaps none) in it
    Help,     // print desktopUsage() and end with status 0
    Version,  // print the version and end with status 0
    Unknown,  // an option the program does not know: `option`, usage on standard error, status 2
  };
  Kind kind = Kind::Run;
  std::vector<std::string> files;
  std::string option;
};

/// Reads the arguments after the program's name (the toolkit has taken its own options out). An
/// argument beginning with "-" is an option, unless it is "-" itself or follows "--".
TDesktopCommand parseDesktopCommand(const std::vector<std::string>& args);

/// The usage text of the desktop program, lines ending in "\n".
std::string desktopUsage();
/// "statorium VERSION\n".
std::string desktopVersion();
