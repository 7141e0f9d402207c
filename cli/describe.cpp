#include "cli/describe.h"

#include <ostream>

#include "cli/arguments.h"
#include "cli/groups.h"
#include "cli/output.h"
#include "core/composition.h"
#include "core/errors.h"
#include "core/memorylimits.h"
#include "core/numtext.h"
#include "core/quantiles.h"
#include "core/sampleanalysis.h"
#include "core/sampleopening.h"

namespace statorium::cli {

namespace {

struct DescribeOptions {
  std::string file;
  int property = 1;
  std::string propertyName;  // instead of the number when given; digits may be either
  std::optional<int> classes;
  std::optional<int> law;
  long double level = 0.05L;
  AbnormalMode mode = AbnormalMode::DontDrop;
  std::string left, right;  // the bounds as the mode's edits would hold them
  bool pValues = false;
  bool propertyGiven = false;
  GroupOptions groups;  // by.empty(): the whole file
};

// A number argument as the text of an edit that reads the locale's separator: the argument as
// typed (with "." replaced when the locale uses another separator), so that the edit yields
// every digit of it rather than a 15-digit reformatting.
std::string nextEditText(ArgumentReader& in, const std::string& what) {
  std::string text = in.done() ? std::string() : in.peek();
  in.nextNumber(what);  // a usage error unless it is a number
  long double v;
  if (!parseLocaleNumber(text, v))
    for (char& c : text)
      if (c == '.') c = decimalSeparator();
  return text;
}

DescribeOptions parse(const std::vector<std::string>& args) {
  DescribeOptions o;
  bool haveDrop = false;
  o.file = readFileAndOptions(args, [&o, &haveDrop](const std::string& a, ArgumentReader& in) {
    if (a == "--property") {
      o.propertyGiven = true;
      const std::string key = in.done() ? std::string() : in.peek();
      if (!key.empty() && key.find_first_not_of("0123456789") != std::string::npos &&
          key[0] != '-') {
        o.propertyName = in.next("property");
      } else {
        o.property = static_cast<int>(in.nextInteger("property number", 1, 1 << 30));
        // A header may name a column by digits, as by a year: the name goes with the number.
        o.propertyName = key;
      }
    } else if (a == "--p-values") {
      o.pValues = true;
    } else if (a == "--by" || a == "--groups") {
      std::vector<std::string> pair = {a, in.next("value of " + a)};
      if (a == "--groups") pair.insert(pair.end(), {"--by", "-"});  // checked after all options
      const GroupOptions g = takeGroupOptions(pair, false);
      if (a == "--by")
        o.groups.by = g.by;
      else
        o.groups.groups = g.groups;
    } else if (a == "--classes") {
      const long long k = in.nextInteger("class count", 1, 2147483647);
      // Beyond the bound the histogram takes no count, whatever the values.
      if (k > kMaxClassCount)
        throw UsageError{"the class count must be 1 to " + std::to_string(kMaxClassCount) +
                         ", not " + std::to_string(k)};
      o.classes = static_cast<int>(k);
    } else if (a == "--law") {
      const std::string name = in.next("law");
      static const char* const names[] = {"normal", "exponential", "uniform", "weibull", "none"};
      int found = -1;
      for (int i = 0; i < 5; ++i)
        if (name == names[i]) found = i;
      if (found < 0) throw UsageError{"bad law '" + name + "'"};
      o.law = found;
    } else if (a == "--level") {
      o.level = in.nextNumber("level");
      // The settings offer the levels 0.01 to 0.99.
      if (!(o.level >= 0.01L && o.level <= 0.99L))
        throw UsageError{"the level must be 0.01 to 0.99"};
    } else if (a == "--drop-gamma" || a == "--drop-interval") {
      if (haveDrop) throw UsageError{"--drop-gamma and --drop-interval exclude each other"};
      haveDrop = true;
      o.mode = a == "--drop-gamma" ? AbnormalMode::GammaDrop : AbnormalMode::IntervalDrop;
      o.left = nextEditText(in, "left bound");
      o.right = nextEditText(in, "right bound");
    } else {
      return false;
    }
    return true;
  });
  return o;
}

// The analysis of `values` (read from `name`) with the options' inputs, printed.
void describe(TValues values, const std::string& name, const DescribeOptions& o,
              std::ostream& out) {
  TSampleAnalysis a;
  if (!a.load(std::move(values))) throw Error("No values were read from \"" + name + "\"");
  // The inputs as the window's controls would hold them.
  a.level = o.level;
  if (o.classes) {
    a.setClassCount = true;
    a.classCountText = std::to_string(*o.classes);
  }
  if (o.mode == AbnormalMode::GammaDrop) {
    a.gamma1Text = o.left;
    a.gamma2Text = o.right;
  } else if (o.mode == AbnormalMode::IntervalDrop) {
    a.leftText = o.left;
    a.rightText = o.right;
  }
  a.applyAbnormalMode(o.mode);
  if (o.law) {
    a.lawIndex = *o.law;
    a.lawChosen();
  }
  out << "Values: " << a.sample.count() << "\n";
  out << "Classes: " << a.classCountText << "\n";
  for (int r = 1; r < 8; ++r) {
    const auto& row = a.characteristicsGrid[r];
    if (row[0].empty()) continue;  // the row the window blanks
    out << row[0];
    for (int c = 1; c < 5; ++c) out << '\t' << row[c];
    out << "\n";
  }
  out << "Law: " << kLawItems[a.lawIndex] << "\n";
  out << a.lawParamsText << "\n" << a.criteria1Text << "\n";
  if (o.pValues && a.kolmogorovP) out << pValueText(*a.kolmogorovP) << "\n";
  out << a.criteria2Text << "\n";
  if (o.pValues && a.pearsonP) out << pValueText(*a.pearsonP) << "\n";
}

void run(const std::vector<std::string>& args, std::ostream& out) {
  const DescribeOptions o = parse(args);
  const PropertySource source{o.file, o.property - 1, o.propertyName};
  if (o.groups.by.empty()) {
    if (!o.groups.groups.empty()) throw UsageError{"--groups needs --by COLUMN"};
    ReadNotes notes;
    TValues values = openProperty(source, &notes);
    printNotes(notes);
    describe(std::move(values), o.file, o, out);
    return;
  }
  // Which column is measured is the user's to say: the first one may well be the groups'.
  if (!o.propertyGiven) throw UsageError{"--by needs --property N|NAME"};
  const TGrouping grouping = readGroups(o.file, o.groups, {source}, 1, out);
  for (const TGroup& g : grouping.groups) {
    out << "Group: " << g.name << "\n";
    describe(g.object.Prop(0), g.name, o, out);
  }
}

}  // namespace

Command describeCommand() {
  return {"describe",
          "FILE [--property N|NAME] [--by COLUMN [--groups A,B,...]] [--classes K] [--law "
          "normal|exponential|uniform|weibull|none] "
          "[--level P] [--drop-gamma LEFT RIGHT | --drop-interval LEFT RIGHT] [--p-values] "
          "[--header yes|no|auto]",
          "The main window's analysis of FILE (property N of a statobject file, default 1, or\n"
          "the property its header names NAME) with the abnormal-value mode, class count K (1 "
          "to " +
              std::to_string(kMaxClassCount) +
              ", at most the number of values) and significance level P (default 0.05) applied,\n"
              "then the law chosen by hand when --law is given. Prints the sample size, the class\n"
              "count, the characteristics rows, the law and the three law texts; --p-values adds\n"
              "each criterion's p-value after its verdict.\n"
              "With --by, FILE is one table whose column COLUMN (a name, or its number among all\n"
              "the columns) splits its rows into groups, one per distinct value, in the order of\n"
              "first appearance or as --groups chooses them: after a line \"Groups: A (n=37),\n"
              "B (n=45)\", each group's analysis follows a line \"Group: A\".",
          run};
}

}  // namespace statorium::cli
