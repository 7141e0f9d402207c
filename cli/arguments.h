#pragma once
// Reading a command's arguments: positional values and --options with their values.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/model/values.h"

namespace statorium::cli {

/// Walks the arguments of one command; every problem is a UsageError.
class ArgumentReader {
 public:
  explicit ArgumentReader(const std::vector<std::string>& args) : m_args(args) {}

  bool done() const { return m_pos >= m_args.size(); }
  /// The next argument without consuming it.
  const std::string& peek() const { return m_args[m_pos]; }
  /// The next argument; `what` names it in the usage error when it is missing.
  std::string next(const std::string& what);
  /// The next argument as a whole number within [low, high].
  long long nextInteger(const std::string& what, long long low, long long high);
  /// The next argument as a real number ("." or the locale's separator).
  long double nextNumber(const std::string& what);

 private:
  const std::vector<std::string>& m_args;
  size_t m_pos = 0;
};

/// Reads the arguments of a command of the form "FILE [options]", options before or after FILE:
/// `option(name, in)` takes an option it knows (reading its values from `in`) and returns true.
/// Returns FILE. An unknown option, a second FILE or a missing FILE is a UsageError.
std::string readFileAndOptions(
    const std::vector<std::string>& args,
    const std::function<bool(const std::string& name, ArgumentReader& in)>& option);

/// Reads the arguments of a command of the form "FILE... [flags]": each flag of `flags` sets its
/// bool when given; returns the other arguments, the files, in order. Any other argument that
/// starts with '-' is a UsageError.
std::vector<std::string> readFilesAndFlags(const std::vector<std::string>& args,
                                           const std::vector<std::pair<std::string, bool*>>& flags);

/// The property chosen with "--property N|NAME": digits are a number from 1 (and, as a header may
/// name a column by digits, also a name), anything else a name.
struct PropertyOption {
  bool given = false;
  int number = 1;
  std::string name;
};

/// readFilesAndFlags that also takes "--property N|NAME" into `property`. A number below 1, or
/// the option without its value, is a UsageError.
std::vector<std::string> readFilesFlagsAndProperty(
    const std::vector<std::string>& args, const std::vector<std::pair<std::string, bool*>>& flags,
    PropertyOption& property);

/// The series of one file for the checks: without --property as the check windows read it
/// (loadCheckSeries), with it that property as loadCheckProperty takes it. Fails as those do.
statorium::TValues loadSeries(const std::string& file, const PropertyOption& property,
                              statorium::ReadNotes& notes);

/// A real number written with "." or with the locale's decimal separator.
std::optional<long double> parseArgumentNumber(const std::string& text);

}  // namespace statorium::cli
