#include "cli/compose.h"

#include <filesystem>
#include <ostream>

#include "cli/arguments.h"
#include "cli/output.h"
#include "core/base/errors.h"
#include "core/session/composition.h"

namespace statorium::cli {

namespace {

struct ComposeOptions {
  std::string name;
  std::string out;
  std::vector<PropertySource> sources;
};

// "FILE", "FILE:N" or "FILE:NAME". A path may hold ':' itself, so only an all-digit suffix after
// the last ':' is a property number, and another suffix is a property's name only when the whole
// argument names no file and the part before the ':' does.
PropertySource parseSource(const std::string& arg) {
  const size_t colon = arg.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == arg.size()) return {arg, 0};
  const std::string digits = arg.substr(colon + 1);
  if (digits.find_first_not_of("0123456789") != std::string::npos) {
    std::error_code ec;
    const std::string file = arg.substr(0, colon);
    if (!std::filesystem::exists(arg, ec) && std::filesystem::exists(file, ec))
      return {file, 0, digits};
    return {arg, 0};
  }
  // A number beyond any statobject's property count is still a number, and still missing.
  const long long n = digits.size() > 9 ? 1000000000LL : std::stoll(digits);
  if (n < 1) throw UsageError{"property numbers count from 1 in '" + arg + "'"};
  // Digits may also name a property, as a header of years does.
  return {arg.substr(0, colon), static_cast<int>(n - 1), digits.size() > 9 ? "" : digits};
}

ComposeOptions parse(const std::vector<std::string>& args) {
  ComposeOptions o;
  ArgumentReader in(args);
  bool haveName = false, haveOut = false;
  while (!in.done()) {
    const std::string a = in.next("argument");
    if (a == "--name") {
      o.name = in.next("name");
      haveName = true;
    } else if (a == "--out") {
      o.out = in.next("output path");
      if (o.out.empty()) throw UsageError{"empty output path"};
      haveOut = true;
    } else if (a.size() > 1 && a[0] == '-') {
      throw UsageError{"unknown option '" + a + "'"};
    } else {
      o.sources.push_back(parseSource(a));
    }
  }
  if (!haveName) throw UsageError{"missing --name"};
  if (!haveOut) throw UsageError{"missing --out"};
  if (o.sources.empty()) throw UsageError{"missing FILE"};
  return o;
}

void run(const std::vector<std::string>& args, std::ostream&) {
  const ComposeOptions o = parse(args);
  ReadNotes notes;
  TSourceFiles files;  // each file read once, however many properties come from it
  const TStatsObject obj = composeObject(o.name, o.sources, [&](const PropertySource& source) {
    return files.open(source, &notes);
  });
  printNotes(notes);
  // The window would hand back an object without properties; a batch run has nothing to write.
  if (obj.propCount() == 0) throw Error("There is nothing to save!");
  obj.writeObject(o.out);
}

}  // namespace

Command composeCommand() {
  return {"compose", "--name NAME --out PATH FILE[:N]... [--header yes|no|auto]",
          "Composes a statobject named NAME and writes it as a statobject file to PATH. Each FILE\n"
          "becomes the next property: a sample text file its values, a statobject file (.sta,\n"
          ".csv, .sav, .zsav, .por, .dta, .sas7bdat, .xpt, .xlsx, .xls, .ods) its property N\n"
          "(counted from 1, default 1) or the property its header or variable names\n"
          "(FILE:NAME). Only an all-digit suffix after the last ':' is read as N. A property the\n"
          "file does not have, an unreadable file or one without values is an error and nothing\n"
          "is written. Prints nothing.",
          run};
}

}  // namespace statorium::cli
