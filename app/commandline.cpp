/*
 * Turns the desktop program's arguments into a TDesktopCommand, and supplies the usage and version
 * texts that main prints for --help and --version. Parsing stops at the first help, version or
 * unknown option, so any arguments after it are ignored. Every other argument is collected as a
 * file.
 */
#include "app/commandline.h"

#include "core/base/version.h"

TDesktopCommand parseDesktopCommand(const std::vector<std::string>& args) {
  TDesktopCommand command;
  bool options = true;
  for (const std::string& a : args) {
    // After "--", every argument, even one that begins with "-", is taken as a file. The "--"
    // itself is not kept.
    if (options && a == "--") {
      options = false;
    } else if (options && (a == "--help" || a == "-h")) {
      return {TDesktopCommand::Kind::Help, {}, a};
    } else if (options && a == "--version") {
      return {TDesktopCommand::Kind::Version, {}, a};
    } else if (options && a.size() > 1 && a[0] == '-') {
      return {TDesktopCommand::Kind::Unknown, {}, a};
    } else {
      command.files.push_back(a);
    }
  }
  return command;
}

std::string desktopUsage() {
  return "Usage: statorium [FILE]\n"
         "       statorium --help | --version\n"
         "Opens the main window of Statorium, the statistical analysis of numeric data, and in it\n"
         "FILE (a sample text, CSV, statobject, SPSS, Stata, SAS or spreadsheet file) as\n"
         "Statobject > Open opens it. The window analyses one sample: of several files only the\n"
         "first is opened.\n"
         "  -h, --help  print this text and exit\n"
         "  --version   print the version and exit\n"
         "statorium-cli runs the same analyses without windows (statorium-cli --help).\n";
}

std::string desktopVersion() {
  return std::string("statorium ") + statorium::programVersion() + "\n";
}
