/*
 * Runs one command-line command and turns its outcome into an exit code. runCli handles help and
 * version first, then looks up the command, suggesting the nearest name on a miss. It splits
 * "--name=value", checks for a per-command --help and removes --header when the synopsis offers
 * it. The run happens under a scoped header choice. Usage errors and unknown properties print the
 * message and the command's usage; memory failures and other exceptions print one line and return
 * kFailed. Notes go to the error stream during the run.
 */
#include "cli/cliapp.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <map>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "cli/compose.h"
#include "cli/dependence.h"
#include "cli/describe.h"
#include "cli/experiment.h"
#include "cli/generate.h"
#include "cli/manyseries.h"
#include "cli/nd.h"
#include "cli/ndsimilarity.h"
#include "cli/output.h"
#include "cli/regression.h"
#include "cli/twod.h"
#include "cli/twoseries.h"
#include "core/base/errors.h"
#include "core/base/memorylimits.h"
#include "core/base/version.h"
#include "core/io/tableheader.h"

namespace statorium::cli {

namespace {

// One line each, for the list of commands.
const std::map<std::string, std::string>& summaries() {
  // A command with no entry here is listed with an empty summary.
  static const std::map<std::string, std::string> list = {
      {"describe", "the main window's analysis of one sample"},
      {"two-series", "two samples compared by the U-, F- and t-criteria"},
      {"many-series", "samples compared by Bartlett's criterion, variance analysis, H"},
      {"generate", "a random exponential, normal or Weibull series, checked"},
      {"compose", "a statobject file made of samples"},
      {"experiment", "the average-parameters experiment and its pair table"},
      {"twod", "the two-dimensional analysis of two properties"},
      {"nd", "the multi-dimensional analysis and its main components"},
      {"dependence", "partial and multiple correlations of a statobject"},
      {"regression", "the regression of one property on the others"},
      {"nd-similarity", "statobjects compared as multi-dimensional samples"},
  };
  return list;
}

// Writes `text` after `indent` blanks, broken at blanks so that no line passes 80 columns.
void printWrapped(std::ostream& os, const std::string& text, size_t indent, size_t first = 0) {
  constexpr size_t kWidth = 80;
  size_t column = first;
  std::istringstream words(text);
  bool start = true;
  for (std::string word; words >> word;) {
    // The first word on each line is written even when it alone is longer than 80 columns, so one
    // long word can pass the width. `first` is the column where output already stands.
    if (!start && column + 1 + word.size() > kWidth) {
      os << "\n" << std::string(indent, ' ');
      column = indent;
      start = true;
    }
    if (!start) {
      os << ' ';
      ++column;
    }
    os << word;
    column += word.size();
    start = false;
  }
  os << "\n";
}

void printUsage(std::ostream& os) {
  os << "Usage: statorium-cli COMMAND [ARGUMENTS...]\n"
        "       statorium-cli --help | --version | COMMAND --help\n"
        "\n"
        "Runs the analyses of the Statorium desktop program on files and prints the texts\n"
        "its windows show. Numbers use the decimal separator of the environment's locale.\n"
        "Options take their value as the next argument or after '=' (--property=2), and\n"
        "'--' ends them. --header yes|no|auto (commands that read tables, default auto):\n"
        "whether the first row of a delimited or spreadsheet table holds names; with auto\n"
        "a note on standard error says how it was read when that was not certain.\n";
  if (commands().empty()) {
    os << "\nNo analysis commands are available in this build.\n";
    return;
  }
  os << "\nCommands:\n";
  for (const Command& c : commands()) {
    const auto s = summaries().find(c.name);
    std::string head = "  " + c.name;
    // Pads the name so that summaries start at column 17 and their wrapped lines are indented to
    // match; a name longer than 15 characters would be cut.
    head.resize(17, ' ');
    os << head;
    printWrapped(os, s == summaries().end() ? std::string() : s->second, 17, head.size());
  }
}

void printCommandUsage(std::ostream& os, const Command& c) {
  const std::string head = "Usage: statorium-cli " + c.name + " ";
  os << head;
  printWrapped(os, c.synopsis, head.size(), head.size());
  os << "\n";
  printWrapped(os, c.help, 0);
}

// The edit distance of two words (insertions, deletions, substitutions), for suggestions.
size_t distance(const std::string& a, const std::string& b) {
  // Levenshtein distance kept in one row: `diagonal` holds the previous row's value at j-1 before
  // it is overwritten. For example, "descrbe" against "describe" gives 1.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// ". Did you mean 'X'?" for the candidate nearest `word`, when it is near enough to be a typo.
std::string suggestion(const std::string& word, const std::vector<std::string>& candidates) {
  std::string best;
  size_t bestDistance = std::string::npos;
  for (const std::string& c : candidates) {
    const size_t d = distance(word, c);
    if (d < bestDistance) {
      bestDistance = d;
      best = c;
    }
  }
  // The allowed distance is max(2, length/3): "twod" allows 2 and "regresion" allows 3. On a tie
  // the earlier candidate wins, because the comparison is strict. With no candidates, `best` stays
  // empty and nothing is suggested.
  if (best.empty() || bestDistance > std::max<size_t>(2, word.size() / 3)) return "";
  return ". Did you mean '" + best + "'?";
}

// The options a command's synopsis names ("--property", "--law", ...).
std::vector<std::string> optionsOf(const Command& c) {
  std::vector<std::string> options;
  // Each "--" in the synopsis starts an option, which runs through the letters, digits and '-'
  // after it. "[--header yes|no|auto]" yields "--header". An option named twice appears twice.
  for (size_t at = c.synopsis.find("--"); at != std::string::npos;
       at = c.synopsis.find("--", at + 2)) {
    size_t end = at + 2;
    while (end < c.synopsis.size() &&
           (std::isalnum(static_cast<unsigned char>(c.synopsis[end])) || c.synopsis[end] == '-'))
      ++end;
    options.push_back(c.synopsis.substr(at, end - at));
  }
  return options;
}

// The arguments as the commands read them: "--name=value" as "--name" "value", and after "--"
// every argument a file, even one that starts with '-' (written "./-name" so that no command
// takes it for an option).
std::vector<std::string> normalized(const std::vector<std::string>& args) {
  std::vector<std::string> out;
  bool files = false;
  for (const std::string& a : args) {
    if (files) {
      // A lone "-" is left as it is.
      out.push_back(a.size() > 1 && a[0] == '-' ? "./" + a : a);
    } else if (a == "--") {
      files = true;
    } else if (a.size() > 2 && a.compare(0, 2, "--") == 0 && a.find('=') != std::string::npos) {
      const size_t eq = a.find('=');
      out.push_back(a.substr(0, eq));
      out.push_back(a.substr(eq + 1));
    } else {
      out.push_back(a);
    }
  }
  return out;
}

// Takes --header and its value out of `args`: it applies to every table the command reads, so it
// is read here for all commands whose synopsis offers it.
std::optional<HeaderChoice> takeHeaderChoice(std::vector<std::string>& args) {
  std::optional<HeaderChoice> choice;
  // The index is not advanced after an erase, so every --header pair is removed and the last value
  // given wins.
  for (size_t i = 0; i < args.size();) {
    if (args[i] != "--header") {
      ++i;
      continue;
    }
    // A trailing --header with no value is a usage error rather than a read past the end.
    if (i + 1 == args.size()) throw UsageError{"missing header choice"};
    const std::string& value = args[i + 1];
    if (value == "yes")
      choice = HeaderChoice::Names;
    else if (value == "no")
      choice = HeaderChoice::Values;
    else if (value == "auto")
      choice = HeaderChoice::Auto;
    else
      throw UsageError{"bad header choice '" + value + "' (yes, no or auto)"};
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
  }
  return choice;
}

}  // namespace

const std::vector<Command>& commands() {
  // The order here is the order of the usage listing.
  static const std::vector<Command> list = {
      describeCommand(),   twoSeriesCommand(),  manySeriesCommand(),  generateCommand(),
      composeCommand(),    experimentCommand(), twoDCommand(),        ndCommand(),
      dependenceCommand(), regressionCommand(), ndSimilarityCommand()};
  return list;
}

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << "statorium-cli: missing command\n";
    printUsage(err);
    return kUsage;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    printUsage(out);
    return kOk;
  }
  if (args[0] == "--version") {
    out << "statorium-cli " << programVersion() << "\n";
    return kOk;
  }
  const Command* command = nullptr;
  // The scan does not stop, so if two commands shared a name the later one would be chosen.
  for (const Command& c : commands())
    if (c.name == args[0]) command = &c;
  if (!command) {
    std::vector<std::string> names;
    for (const Command& c : commands()) names.push_back(c.name);
    err << "statorium-cli: unknown command '" << args[0] << "'" << suggestion(args[0], names)
        << "\n";
    printUsage(err);
    return kUsage;
  }
  // Normalizing comes before the help scan, so "--help" after "--" becomes "./--help" and is not
  // taken as help.
  const std::vector<std::string> rest =
      normalized(std::vector<std::string>(args.begin() + 1, args.end()));
  for (const std::string& a : rest) {
    // A --help anywhere, even as an option's value, prints the usage instead of running the
    // command.
    if (a == "--help" || a == "-h") {
      printCommandUsage(out, *command);
      return kOk;
    }
  }
  setNoteStream(&err);
  const auto usage = [&](const std::string& message, const std::string& hint) {
    // Output already written is flushed first, so it comes before the error text.
    out.flush();
    err << "statorium-cli " << command->name << ": " << message << hint << "\n";
    printCommandUsage(err, *command);
    return kUsage;
  };
  try {
    std::vector<std::string> args = rest;
    const std::vector<std::string> options = optionsOf(*command);
    std::optional<HeaderChoice> header;
    // When the synopsis does not name --header, the option is left in the arguments for the
    // command to handle.
    if (std::find(options.begin(), options.end(), "--header") != options.end())
      header = takeHeaderChoice(args);
    // Auto applies when --header is absent; the scope object holds the choice while the command
    // runs.
    const ScopedHeaderChoice headerScope(header.value_or(HeaderChoice::Auto));
    command->run(args, out);
  } catch (const UsageError& e) {
    // An option the command does not know: the nearest one it does.
    std::string hint;
    // Messages ending in "'--xyz'" name an option. The text between the quotes is compared with
    // the command's options: "unknown option '--lwa'" yields "--lwa", which is two substitutions
    // from "--law" and so within the limit.
    const size_t quote = e.message.find("'--");
    if (quote != std::string::npos && e.message.back() == '\'')
      hint = suggestion(e.message.substr(quote + 1, e.message.size() - quote - 2),
                        optionsOf(*command));
    return usage(e.message, hint);
  } catch (const MissingProperty& e) {
    // A property number or name the file does not have is a bad argument, known only once the
    // file is read.
    return usage(e.what(), "");
  } catch (const std::bad_alloc&) {
    // A failed allocation, or a run refused because it would not fit.
    out.flush();
    // Both handlers print the same text, for bad_alloc and for length_error from oversized
    // containers.
    err << notEnoughMemoryText(command->name + " run") << "\n";
    return kFailed;
  } catch (const std::length_error&) {
    out.flush();
    err << notEnoughMemoryText(command->name + " run") << "\n";
    return kFailed;
  } catch (const std::exception& e) {
    out.flush();
    err << e.what() << "\n";
    return kFailed;
  }
  // On success, the output is flushed before returning kOk.
  out.flush();
  return kOk;
}

}  // namespace statorium::cli
