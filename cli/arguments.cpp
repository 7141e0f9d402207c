/*
 * Reads a command's arguments into values, files and options, with every problem thrown as a
 * UsageError. ArgumentReader consumes the list in order, and nextInteger and nextNumber build on
 * next, so a missing value gives "missing WHAT" and an unparsable one gives "bad WHAT 'TEXT'".
 * readFilesFlagsAndProperty removes "--property" and its value, then hands the rest to
 * readFilesAndFlags. readFileAndOptions offers each argument to the command's callback before
 * treating it as an unknown option or as FILE.
 */
#include "cli/arguments.h"

#include <charconv>

#include "cli/cliapp.h"
#include "core/base/numtext.h"
#include "core/session/checkseries.h"

namespace statorium::cli {

std::optional<long double> parseArgumentNumber(const std::string& text) {
  long double v;
  // The "." form is tried first and the locale's form second; the first that parses gives the
  // value.
  if (parsePointNumber(text, v) || parseLocaleNumber(text, v)) return v;
  return std::nullopt;
}

std::string ArgumentReader::next(const std::string& what) {
  if (done()) throw UsageError{"missing " + what};
  return m_args[m_pos++];
}

long long ArgumentReader::nextInteger(const std::string& what, long long low, long long high) {
  const std::string text = next(what);
  long long v = 0;
  // The whole text must be consumed, so "12x" fails on the pointer check; a value outside long
  // long sets ec, and one outside [low, high] fails the range test.
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || ptr != text.data() + text.size() || v < low || v > high)
    throw UsageError{"bad " + what + " '" + text + "'"};
  return v;
}

long double ArgumentReader::nextNumber(const std::string& what) {
  const std::string text = next(what);
  const std::optional<long double> v = parseArgumentNumber(text);
  if (!v) throw UsageError{"bad " + what + " '" + text + "'"};
  return *v;
}

std::vector<std::string> readFilesAndFlags(
    const std::vector<std::string>& args, const std::vector<std::pair<std::string, bool*>>& flags) {
  std::vector<std::string> files;
  for (const std::string& a : args) {
    bool known = false;
    for (const auto& [name, value] : flags) {
      // The list is not stopped at the first match, so a name listed twice sets every bool tied to
      // it.
      if (a != name) continue;
      *value = true;
      known = true;
    }
    if (known) continue;
    // A lone "-" is not an option and is kept as a file.
    if (a.size() > 1 && a[0] == '-') throw UsageError{"unknown option '" + a + "'"};
    files.push_back(a);
  }
  return files;
}

std::vector<std::string> readFilesFlagsAndProperty(
    const std::vector<std::string>& args, const std::vector<std::pair<std::string, bool*>>& flags,
    PropertyOption& property) {
  std::vector<std::string> rest;
  ArgumentReader in(args);
  while (!in.done()) {
    const std::string a = in.next("argument");
    if (a != "--property") {
      rest.push_back(a);
      continue;
    }
    const std::string key = in.done() ? std::string() : in.peek();
    property.given = true;
    // The value is read as a name only when it is non-empty, holds a non-digit and does not start
    // with '-'. Anything else goes to nextInteger: "2" becomes number 2 and also name "2", "-3" is
    // a "bad property number", and a missing value is "missing property number".
    if (!key.empty() && key.find_first_not_of("0123456789") != std::string::npos && key[0] != '-') {
      property.name = in.next("property");
    } else {
      property.number = static_cast<int>(in.nextInteger("property number", 1, 1 << 30));
      property.name = key;
    }
  }
  return readFilesAndFlags(rest, flags);
}

TValues loadSeries(const std::string& file, const PropertyOption& property, ReadNotes& notes) {
  if (!property.given) return loadCheckSeries(file, {}, &notes);
  // The option counts from 1, so property 1 is passed as index 0.
  return loadCheckProperty({file, property.number - 1, property.name}, &notes);
}

std::string readFileAndOptions(
    const std::vector<std::string>& args,
    const std::function<bool(const std::string& name, ArgumentReader& in)>& option) {
  ArgumentReader in(args);
  std::optional<std::string> file;
  while (!in.done()) {
    const std::string a = in.next("argument");
    // The callback sees each argument first, so a command may take options that look like negative
    // numbers.
    if (option(a, in)) continue;
    // "-1.5" is not an option: a file may be named like a negative number.
    if (a.size() > 1 && a[0] == '-' && !parseArgumentNumber(a))
      throw UsageError{"unknown option '" + a + "'"};
    if (file) throw UsageError{"unexpected argument '" + a + "'"};
    file = a;
  }
  if (!file) throw UsageError{"missing FILE"};
  return *file;
}

}  // namespace statorium::cli
