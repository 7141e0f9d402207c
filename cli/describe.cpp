#include "cli/describe.h"

#include <ostream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/groups.h"
#include "cli/output.h"
#include "core/base/errors.h"
#include "core/base/fpfault.h"
#include "core/base/memorylimits.h"
#include "core/base/numtext.h"
#include "core/numeric/quantiles.h"
#include "core/session/composition.h"
#include "core/session/sampleanalysis.h"
#include "core/session/sampleopening.h"
#include "core/session/samplesession.h"
#include "core/stats/pvaluelines.h"

namespace statorium::cli {

namespace {

/// One step of --transform: a transformation button of the main window, with the power's exponent.
struct TransformStep {
  SampleTransform kind;
  long double power = 1;
};

std::string trimmed(const std::string& text) {
  const size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// "power 2, ln, standard": the steps separated by commas, each a button's name and, for the
// power, its exponent (with a point, since the comma separates the steps).
std::vector<TransformStep> parseTransforms(const std::string& text) {
  std::vector<TransformStep> steps;
  size_t from = 0;
  while (true) {
    const size_t comma = text.find(',', from);
    const std::string step =
        trimmed(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    const size_t blank = step.find_first_of(" \t");
    const std::string name = step.substr(0, blank);
    const std::string value =
        blank == std::string::npos ? std::string() : trimmed(step.substr(blank));
    if (name == "power") {
      long double p;
      if (value.empty() || !parsePointNumber(value, p))
        throw UsageError{"the power step needs its exponent, as in 'power 2', not '" + step + "'"};
      steps.push_back({SampleTransform::Power, p});
    } else if ((name == "ln" || name == "exp" || name == "standard" || name == "move") &&
               value.empty()) {
      steps.push_back({name == "ln"         ? SampleTransform::Ln
                       : name == "exp"      ? SampleTransform::Exp
                       : name == "standard" ? SampleTransform::Standard
                                            : SampleTransform::Positive});
    } else if (name == "move") {
      // The window's Move takes no input: it shifts the sample so that its smallest value is
      // 0.001 (and only when that value is negative). A shift by a typed amount would be another
      // transformation than the window's.
      throw UsageError{"the move step takes no value: it shifts a sample whose smallest value is "
                       "negative so that it becomes 0.001, as the Move button does"};
    } else {
      throw UsageError{"bad transformation '" + step + "' (power P, ln, exp, standard or move)"};
    }
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  return steps;
}

// The main window's transformation buttons on the working sample, in order. Each step is taken
// as the window's session takes it: a successor of the analysis with the inputs the window holds
// then (the law the last refresh chose among them), the sample transformed, the refresh chain.
// A failure ends the command, as it ends the window's action; every failure of a power is the
// window's one message.
void applyTransforms(TSampleAnalysis& a, const std::vector<TransformStep>& steps) {
  for (const TransformStep& step : steps) {
    if (step.kind == SampleTransform::Standard && a.sample.empty()) continue;
    TSampleAnalysis next = a.successor();
    TSampleInputs::of(a).applyTo(next);
    next.sample = a.sample.Clone();
    const auto transform = [&] {
      switch (step.kind) {
        case SampleTransform::Positive:
          return next.doPositive();  // nothing shifted: the window does not refresh
        case SampleTransform::Ln:
          next.transformLn();
          break;
        case SampleTransform::Exp:
          next.transformExp();
          break;
        case SampleTransform::Standard:
          next.transformStandard();
          break;
        case SampleTransform::Power:
          if (step.power == 0) throw Error("a power of 0 makes every value 1");
          next.transformPower(step.power);
          break;
      }
      return true;
    };
    try {
      if (!transform()) continue;
      next.refresh();
    } catch (const Cancelled&) {
      throw;
    } catch (const std::exception&) {
      if (step.kind != SampleTransform::Power) throw;
      clearFpFaults();
      rethrowIfOutOfMemory();
      throw Error("Wrong power!");
    }
    // A step that draws no empirical function leaves the one drawn before.
    if (!next.empirical) next.empirical = std::move(a.empirical);
    a = std::move(next);
  }
}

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
  std::vector<TransformStep> transforms;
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
    } else if (a == "--transform") {
      const std::vector<TransformStep> steps = parseTransforms(in.next("transformations"));
      o.transforms.insert(o.transforms.end(), steps.begin(), steps.end());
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
  applyTransforms(a, o.transforms);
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
  out << a.lawParamsText << "\n";
  out << (o.pValues ? criterionWithPValue(a.criteria1Text, a.kolmogorovP) : a.criteria1Text) << "\n";
  out << (o.pValues ? criterionWithPValue(a.criteria2Text, a.pearsonP) : a.criteria2Text) << "\n";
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
          "[--level P] [--drop-gamma LEFT RIGHT | --drop-interval LEFT RIGHT] "
          "[--transform \"STEP, STEP\"] [--p-values] [--header yes|no|auto]",
          "The main window's analysis of FILE (property N of a statobject file, default 1, or\n"
          "the property its header names NAME) with the abnormal-value mode, class count K (1 "
          "to " +
              std::to_string(kMaxClassCount) +
              ", at most the number of values) and significance level P (default 0.05) applied,\n"
              "then the main window's transformations in order (--transform, each STEP one of\n"
              "power P, ln, exp, standard, move), then the law chosen by hand when --law is given.\n"
              "Prints the sample size, the class count, the characteristics rows, the law and the\n"
              "three law texts; --p-values adds each criterion's p-value after its verdict.\n"
              "With --by, FILE is one table whose column COLUMN (a name, or its number among all\n"
              "the columns) splits its rows into groups, one per distinct value, in the order of\n"
              "first appearance or as --groups chooses them: after a line \"Groups: A (n=37),\n"
              "B (n=45)\", each group's analysis follows a line \"Group: A\".",
          run};
}

}  // namespace statorium::cli
