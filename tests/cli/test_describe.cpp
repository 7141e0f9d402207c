// statorium-cli describe: the main window's one-dimensional analysis of a file, printed line by
// line, in-process and through the built executable.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/numtext.h"
#include "core/model/statsobject.h"
#include "tests/cli/clirunner.h"
#include "tests/support/tempdir.h"

namespace {

using statorium::test::CliOutcome;
using statorium::test::linesOf;
using statorium::test::TempDir;
using Lines = std::vector<std::string>;

const statorium::test::CliCommand describe{"describe"};

// The start of a rejecting criterion's line, before the level.
constexpr const char* kRejectedText = "H0: Fn(x)=F(x) is rejected, significance level is equal to ";

// Pearson's line when its classes leave the law no degree of freedom.
constexpr const char* kUntested =
    "Pearson's criteria: H0: Fn(x)=F(x) cannot be tested, the classes leave no degree of freedom.";

// The sample text file of sixteen values.
const char* const kSixteen = "2\n3\n3\n4\n5\n5\n5\n6\n6\n7\n7\n8\n9\n10\n12\n14\n";

// Its full report. Mean 106/16, s = sqrt(162.75/15), five classes of width 2.4 for sqrt(16) = 4
// made odd; the normal law with m = 106/16 and sigma = s is 0.14259 from the steps of Fn (at 7),
// Stephens' modified distance 0.59924, Lilliefors' probability 0.5192, accepted at 0.05 (the
// published test computed in R). Pearson's criterion merges the classes until
// each expects 5 values: the normal fit expects 4.03, 4.31, 4.16, 2.43 and 1.08, which make two
// classes, (4.03 + 4.31) and (4.16 + 2.43 + 1.08), and no degree of freedom for a law of two
// parameters; so they are merged until each expects 1 instead, which keeps all five and two
// degrees of freedom, and the criterion accepts.
const Lines kSixteenReport = {
    "Values: 16",
    "Classes: 5",
    "Average\t4.8537\t6.6250\t8.3963\t0.8310",
    "Standard Deviation\t2.4556\t3.3242\t5.1448\t0.5876",
    "Skewness\t-0.3806\t0.7255\t1.8315\t0.5643",
    "Coefficient of variation\t0.2886\t0.5018\t0.7149\t0.1088",
    "Kurtosis\t-2.3829\t-0.2450\t1.8929\t1.0908",
    "Antikurtosis\t1.9774\t2.0204\t2.0634\t0.0219",
    "Absolute digression\t0.5517\t0.6499\t0.7480\t0.0501",
    "Law: Normal",
    "Normal law parameters: m=6.6250, sigma=3.3242",
    "Kolmogorov's criteria: H0: Fn(x)=F(x) is accepted (0.05).",
    "Pearson's criteria: H0: Fn(x)=F(x) is accepted (0.05).",
};

class Describe : public testing::Test {
 protected:
  TempDir dir;
  const std::string sixteen = dir.write("sixteen.txt", kSixteen);
};

TEST_F(Describe, PrintsTheWholeReport) {
  const CliOutcome o = describe({sixteen});
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(linesOf(o.out), kSixteenReport);
  EXPECT_EQ(o.out.back(), '\n');
  EXPECT_EQ(o.err, "");
}

// The p-values after the criteria: Lilliefors' probability 0.5192 of the normal fit; Pearson's
// criterion's on its five classes and two degrees of freedom. Without a degree of freedom (three
// classes) it cannot test the law, says so, and has no p-value.
TEST_F(Describe, PValuesFollowTheCriteria) {
  const CliOutcome o = describe({sixteen, "--p-values"});
  EXPECT_EQ(o.code, 0) << o.err;
  Lines expected = kSixteenReport;
  expected.insert(expected.begin() + 12, "p = 0.5192");
  expected.push_back("p = 0.4906");
  EXPECT_EQ(linesOf(o.out), expected);
  const Lines three = linesOf(describe({sixteen, "--classes", "3", "--p-values"}).out);
  ASSERT_GE(three.size(), 2u);
  EXPECT_EQ(three.back(), kUntested);
  EXPECT_EQ(three[three.size() - 2], "p = 0.5192");
  // Five classes of width 1 holding 30, 5, 30, 5 and 30 values: a zigzag no uniform law
  // follows. Any uniform law expects one frequency e in the three inner classes, so Pearson's
  // sum is at least the least over e of the sum of (n - e)^2 / e over 5, 30, 5, which is
  // 2 sqrt(3 (25 + 900 + 25)) - 80 = 26.77, on 5 - 1 - 2 degrees: p below e^-13.38.
  std::string zigzag;
  const int counts[] = {30, 5, 30, 5, 30};
  for (int c = 0; c < 5; ++c)
    for (int j = 0; j < counts[c]; ++j)
      zigzag += std::to_string(c == 0 && j == 0    ? 0.0
                               : c == 4 && j == 29 ? 5.0
                                                   : c + (j + 0.5) / counts[c]) +
                "\n";
  const Lines uniform = linesOf(describe({dir.write("zigzag.txt", zigzag), "--law", "uniform",
                                          "--classes", "5", "--p-values"})
                                    .out);
  ASSERT_GE(uniform.size(), 2u);
  EXPECT_EQ(uniform[uniform.size() - 2],
            "Pearson's criteria: " + std::string(kRejectedText) + "0.05.");
  EXPECT_EQ(uniform.back(), "p < 0.0001");
  // A law that cannot be applied has no criteria and no p-values.
  const std::string negative = dir.write("negative.txt", "-1\n2\n3\n4\n5\n");
  const Lines weibull = linesOf(describe({negative, "--law", "weibull", "--p-values"}).out);
  EXPECT_EQ(weibull.back().rfind("p = ", 0), std::string::npos);
}

struct OptionCase {
  const char* name;
  std::vector<std::string> options;
  // Lines of the report that differ from the plain run, by line number.
  std::vector<std::pair<size_t, std::string>> changed;
};

class DescribeOptions : public Describe, public testing::WithParamInterface<OptionCase> {};

TEST_P(DescribeOptions, ChangeTheirLines) {
  const OptionCase& c = GetParam();
  std::vector<std::string> args = c.options;
  args.insert(args.begin(), sixteen);
  const CliOutcome o = describe(args);
  ASSERT_EQ(o.code, 0) << o.err;
  Lines expected = kSixteenReport;
  for (const auto& [line, text] : c.changed) expected[line] = text;
  EXPECT_EQ(linesOf(o.out), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DescribeOptions,
    testing::Values(
        // Three classes leave the two-parameter law no degree of freedom in Pearson's criterion:
        // nothing to test, and the line says so.
        OptionCase{"Classes", {"--classes", "3"}, {{1, "Classes: 3"}, {12, kUntested}}},
        // 1/6.625 = 0.150943...; sup |F - Fn| = 0.3017 (F(3) = 0.3642 against Fn = 1/16 just
        // below it), lambda 1.2067, probability 0.0124 by the fitted exponential law's tables (R:
        // 0.0115 of 20000 simulated samples of 16 reach it), rejected. Pearson's classes expect
        // 7.77, 2.50, 1.74, 1.20 and 2.78: merged to 5, into 7.77 and 8.22, no degree of
        // freedom; merged to 1, all five and three degrees.
        OptionCase{"ExponentialByHand",
                   {"--law", "exponential"},
                   {{9, "Law: Exponential"},
                    {10, "Exponential law parameters: lambda=0.1509"},
                    {11, "Kolmogorov's criteria: H0: Fn(x)=F(x) is rejected, significance level "
                         "is equal to 0.05."}}},
        // The criteria keep the verdicts of the suggested normal law.
        OptionCase{
            "NoLaw", {"--law", "none"}, {{9, "Law: NOT DEFINED"}, {10, "Law was not selected"}}},
        // The normal fit's probability 0.519 and Pearson's 0.491 are above 0.25.
        OptionCase{"Level",
                   {"--level", "0.25"},
                   {{11, "Kolmogorov's criteria: H0: Fn(x)=F(x) is accepted (0.25)."},
                    {12, "Pearson's criteria: H0: Fn(x)=F(x) is accepted (0.25)."}}}),
    [](const testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

struct DropCase {
  std::vector<std::string> options;
  const char* values;
  const char* average;
};

TEST_F(Describe, AbnormalModes) {
  const DropCase cases[] = {
      // 0.1 > 1/16 drops the 2 but not the 3s; of 15 left, 0.1 > 1/15 drops the 14. 90 / 14.
      {{"--drop-gamma", "0.1", "0.1"}, "Values: 14", "6.4286"},
      {{"--drop-gamma", "0", "0"}, "Values: 16", "6.6250"},
      // 4, 5, 5, 5, 6, 6, 7, 7, 8, 9: 62 / 10.
      {{"--drop-interval", "4", "9"}, "Values: 10", "6.2000"},
      {{"--drop-interval", "-100", "100"}, "Values: 16", "6.6250"},
  };
  for (const DropCase& c : cases) {
    std::vector<std::string> args = c.options;
    args.insert(args.begin(), sixteen);
    const CliOutcome o = describe(args);
    ASSERT_EQ(o.code, 0) << o.err;
    const Lines lines = linesOf(o.out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], c.values) << c.options[0];
    std::istringstream row(lines[2]);
    std::string caption, left, value;
    std::getline(row, caption, '\t');
    std::getline(row, left, '\t');
    std::getline(row, value, '\t');
    EXPECT_EQ(caption, "Average");
    EXPECT_EQ(value, c.average) << c.options[0];
  }
}

// An interval bound is taken as typed, to the last digit, as the window's edit takes it.
TEST_F(Describe, IntervalBoundKeepsEveryDigit) {
  std::string text;
  for (int i = 1; i <= 10; ++i) text += std::to_string(i / 100.0) + "\n";
  text += "0.30000000000000004\n0.5\n0.9\n";
  const std::string file = dir.write("bound.txt", text);
  const CliOutcome o = describe({file, "--drop-interval", "0", "0.30000000000000004"});
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(linesOf(o.out)[0], "Values: 11");
}

TEST_F(Describe, PropertyOfAStatobject) {
  statorium::TStatsObject obj;
  obj.name = "two";
  obj.addValues(statorium::TValues({2, 3, 3, 4, 5, 5, 5, 6, 6, 7, 7, 8, 9, 10, 12, 14}));
  obj.addValues(statorium::TValues({3, -3, 2, -2, 1, -1, 0}));
  const std::string sta = dir.file("two.sta");
  obj.writeObject(sta);

  EXPECT_EQ(linesOf(describe({sta}).out), kSixteenReport);  // property 1 by default

  // -3 ... 3: mean 0, so no coefficient of variation; s = sqrt(28/6). Seven values cannot tell
  // a kurtosis of -2.31 from the normal law's 0 (its error sqrt(24*7*36 / (4*5*10*12)) = 1.5875),
  // so the normal law is suggested; three classes leave Pearson's criterion no degree of
  // freedom, so it cannot test the law and has no p-value to print. The mean's edges are
  // Student's, 0 -+ t(0.025, 6) * 0.8165 = 1.9979; the deviation's s sqrt(6 / X^2) with
  // X^2(0.025, 6) = 14.4494 and X^2(0.975, 6) = 1.2373 (computed apart with mpmath).
  const CliOutcome o = describe({sta, "--property", "2"});
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(linesOf(o.out), (Lines{
                                "Values: 7",
                                "Classes: 3",
                                "Average\t-1.9979\t0.0000\t1.9979\t0.8165",
                                "Standard Deviation\t1.3920\t2.1602\t4.7570\t0.5774",
                                "Skewness\t-1.5557\t0.0000\t1.5557\t0.7937",
                                "Kurtosis\t-5.4257\t-2.3143\t0.7971\t1.5875",
                                "Antikurtosis\t0.0263\t0.6573\t1.2883\t0.3219",
                                "Absolute digression\t0.5768\t0.7130\t0.8492\t0.0695",
                                "Law: Normal",
                                "Normal law parameters: m=0.0000, sigma=2.1602",
                                "Kolmogorov's criteria: H0: Fn(x)=F(x) is accepted (0.05).",
                                "Pearson's criteria: H0: Fn(x)=F(x) cannot be tested, the classes "
                                "leave no degree of freedom.",
                            }));
  const CliOutcome withP = describe({sta, "--property", "2", "--p-values"});
  ASSERT_EQ(withP.code, 0) << withP.err;
  const Lines pLines = linesOf(withP.out);
  ASSERT_GE(pLines.size(), 2u);
  EXPECT_EQ(pLines.back(), linesOf(o.out).back());  // Kolmogorov's p-value, none after Pearson's
  EXPECT_EQ(pLines[pLines.size() - 2].rfind("p = ", 0), 0u) << withP.out;

  // A property the file does not have is a bad argument.
  const CliOutcome missing = describe({sta, "--property", "3"});
  EXPECT_EQ(missing.code, 2);
  EXPECT_EQ(
      missing.err.rfind("statorium-cli describe: The file \"" + sta + "\" has no property 3\n", 0),
      0u)
      << missing.err;
  EXPECT_EQ(missing.out, "");

  // A statobject of one property has no second one either.
  statorium::TStatsObject one;
  one.name = "one";
  one.addValues(statorium::TValues({1, 2, 3, 4, 5, 6, 7, 8}));
  const std::string single = dir.file("one.sta");
  one.writeObject(single);
  EXPECT_EQ(describe({single, "--property", "1"}).code, 0);
  const CliOutcome second = describe({single, "--property", "2"});
  EXPECT_EQ(second.code, 2);
  EXPECT_EQ(second.err.rfind(
                "statorium-cli describe: The file \"" + single + "\" has no property 2\n", 0),
            0u)
      << second.err;
}

// A CSV file from a spreadsheet of a comma locale reads alike under every locale, its header
// names the properties, and the missing cells are left out with a word on standard error.
TEST_F(Describe, SpreadsheetTableByPropertyName) {
  std::string table = "id;weight;height\r\n";
  for (int i = 0; i < 40; ++i) {
    std::string w = std::to_string(60 + (i * 7) % 25) + "," + std::to_string(i % 10);
    if (i == 5) w = "NA";
    if (i == 9) w = "";
    table += "p" + std::to_string(i) + ";" + w + ";" + std::to_string(150 + i) + "\r\n";
  }
  const std::string csv = dir.write("table.csv", table);
  const CliOutcome byName = describe({csv, "--property", "weight"});
  EXPECT_EQ(byName.code, 0) << byName.err;
  EXPECT_EQ(byName.err,
            "Column 1 (\"id\") of \"" + csv +
                "\" holds no numbers and was left out.\nLeft out 2 missing values of \"" + csv +
                "\".\n");
  EXPECT_EQ(byName.out.rfind("Values: 38\n", 0), 0u) << byName.out;
  for (char separator : {'.', ','}) {
    statorium::DecimalSeparatorScope scope(separator);
    const CliOutcome byNumber = describe({csv, "--property", "1"});
    EXPECT_EQ(byNumber.code, 0) << separator;
    const Lines lines = linesOf(byNumber.out);
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Values: 38");
    std::string average = linesOf(byName.out)[2];
    for (char& c : average)
      if (c == '.') c = separator;
    EXPECT_EQ(lines[2], average) << separator;
  }
  const CliOutcome unknown = describe({csv, "--property", "age"});
  EXPECT_EQ(unknown.code, 2);
  EXPECT_EQ(unknown.err.rfind(
                "statorium-cli describe: The file \"" + csv + "\" has no property age\n", 0),
            0u)
      << unknown.err;
}

TEST_F(Describe, UsageErrorsExitWith2) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {sixteen, "--classes", "0"},
      {sixteen, "--classes", "many"},
      {sixteen, "--classes"},
      {sixteen, "--property", "0"},
      {sixteen, "--law", "cauchy"},
      {sixteen, "--level", "0"},
      {sixteen, "--level", "1"},
      {sixteen, "--level", "abc"},
      {sixteen, "--drop-gamma", "0.1"},
      {sixteen, "--drop-interval", "a", "1"},
      {sixteen, "--drop-gamma", "0.1", "0.1", "--drop-interval", "0", "1"},
      {sixteen, "--frobnicate"},
      {sixteen, sixteen},
  };
  for (const auto& args : cases) {
    const CliOutcome o = describe(args);
    std::string shown;
    for (const std::string& a : args) shown += a + " ";
    EXPECT_EQ(o.code, 2) << shown;
    EXPECT_EQ(o.out, "") << shown;
    EXPECT_EQ(o.err.rfind("statorium-cli describe: ", 0), 0u) << o.err;
    EXPECT_NE(o.err.find("Usage: statorium-cli describe FILE"), std::string::npos) << o.err;
  }
}

TEST_F(Describe, AnalysisErrorsExitWith1) {
  const std::string empty = dir.write("empty.txt", "");
  const struct {
    std::string file;
    std::string message;
  } cases[] = {
      {dir.file("absent.txt"),
       "Cannot open file \"" + dir.file("absent.txt") + "\". No such file or directory"},
      {empty, "The file \"" + empty + "\" holds no numbers."},
      // Equal values ask for three classes, and only one can be formed: the error says why.
      {dir.write("equal.txt", "7\n7\n7\n7\n"),
       "Class count error: all 4 values are 7; the characteristics and the classes need values "
       "that differ."},
      {dir.write("equal1000.txt", [] {
         std::string text;
         for (int i = 0; i < 1000; ++i) text += "2.5\n";
         return text;
       }()),
       "Class count error: all 1000 values are 2.5; the characteristics and the classes need "
       "values that differ."},
      // The kurtosis divides by N - 3: the fault comes first, then how many values there are.
      {dir.write("three.txt", "1\n2\n4\n"),
       "Floating point division by zero: the sample has 3 values; the characteristics need at "
       "least 4."},
      {dir.write("two.txt", "1\n2\n"),
       "Invalid floating point operation: the sample has 2 values; the characteristics need at "
       "least 4."},
  };
  for (const auto& c : cases) {
    const CliOutcome o = describe({c.file});
    EXPECT_EQ(o.code, 1) << c.file;
    EXPECT_EQ(o.err, c.message + "\n");
    EXPECT_EQ(o.out, "");
  }
}

TEST_F(Describe, DecimalComma) {
  statorium::DecimalSeparatorScope comma(',');
  const CliOutcome o = describe({sixteen, "--level", "0,25"});
  ASSERT_EQ(o.code, 0) << o.err;
  const Lines lines = linesOf(o.out);
  ASSERT_EQ(lines.size(), kSixteenReport.size());
  EXPECT_EQ(lines[2], "Average\t4,8537\t6,6250\t8,3963\t0,8310");
  EXPECT_EQ(lines[8], "Absolute digression\t0,5517\t0,6499\t0,7480\t0,0501");
  EXPECT_EQ(lines[10], "Normal law parameters: m=6,6250, sigma=3,3242");
  EXPECT_EQ(lines[11], "Kolmogorov's criteria: H0: Fn(x)=F(x) is accepted (0,25).");
  EXPECT_EQ(lines[12], "Pearson's criteria: H0: Fn(x)=F(x) is accepted (0,25).");

  // Bounds may be written with either separator.
  for (const char* left : {"3,5", "3.5"}) {
    const CliOutcome d = describe({sixteen, "--drop-interval", left, "9"});
    ASSERT_EQ(d.code, 0) << d.err;
    EXPECT_EQ(linesOf(d.out)[0], "Values: 10") << left;
  }
}

// The values of kSixteen moved by `shift` and raised to `power`, one per line, as a file would
// hold the result of the window's buttons.
std::string sixteenMadeInto(long double shift, int power) {
  std::string text;
  std::istringstream in(kSixteen);
  for (long double x; in >> x;) {
    long double y = 1;
    for (int i = 0; i < power; ++i) y *= x + shift;
    std::ostringstream field;
    field.precision(21);  // every digit of the extended value
    field << y << "\n";
    text += field.str();
  }
  return text;
}

// The transformations act as the main window's buttons, in the order given: each report equals
// the report of a file holding the values the buttons make (with the law chosen by hand: after a
// transformation whose suggested law is NOT DEFINED the criteria keep the verdicts of the law
// fitted before, as the window's labels keep them). Move shifts only a sample whose smallest
// value is negative, and Power leaves the order mixed, so the order of the steps shows.
TEST_F(Describe, TransformationsActInOrderAsTheButtons) {
  const std::string negative = dir.write("negative.txt", sixteenMadeInto(-10, 1));  // -8 ... 4
  const struct {
    std::string file, transforms, sameAs;
  } cases[] = {
      {sixteen, "power 2", sixteenMadeInto(0, 2)},
      {sixteen, "power 2, power 0.5", kSixteen},
      {sixteen, "move", kSixteen},  // nothing below 0: nothing moves
      {negative, "move", sixteenMadeInto(-10 + 8.001L, 1)},
      {negative, "move, power 2", sixteenMadeInto(-10 + 8.001L, 2)},
      {negative, "power 2, move", sixteenMadeInto(-10, 2)},
      {sixteen, "ln, exp", kSixteen},
      {sixteen, " power 2 ,power 0.5 ", kSixteen},  // blanks around the steps
  };
  int i = 0;
  for (const auto& c : cases) {
    const CliOutcome o = describe({c.file, "--transform", c.transforms, "--law", "normal"});
    ASSERT_EQ(o.code, 0) << c.transforms << ": " << o.err;
    const CliOutcome plain =
        describe({dir.write("same" + std::to_string(i++) + ".txt", c.sameAs), "--law", "normal"});
    ASSERT_EQ(plain.code, 0) << plain.err;
    EXPECT_EQ(o.out, plain.out) << c.transforms;
  }
  // Standard: mean 0 and deviation 1; the coefficient of variation, divided by the mean, is
  // left out as the window blanks its row.
  const Lines standard = linesOf(describe({sixteen, "--transform", "standard"}).out);
  ASSERT_EQ(standard.size(), kSixteenReport.size() - 1);
  EXPECT_EQ(standard[2].substr(0, 7), "Average");
  EXPECT_NE(standard[2].find("\t0.0000\t"), std::string::npos) << standard[2];
  EXPECT_NE(standard[3].find("\t1.0000\t"), std::string::npos) << standard[3];
  EXPECT_EQ(standard[5].substr(0, 8), "Kurtosis");
}

TEST_F(Describe, TransformationErrors) {
  // Steps the window has no button for, or with inputs its buttons do not take: usage errors.
  for (const char* bad : {"", "sqrt", "power", "power two", "move 3", "ln 2", "power 2,,ln"}) {
    const CliOutcome o = describe({sixteen, "--transform", bad});
    EXPECT_EQ(o.code, 2) << bad;
    EXPECT_EQ(o.err.rfind("statorium-cli describe: ", 0), 0u) << o.err;
  }
  const std::string withZero = dir.write("zero.txt", "0\n1\n2\n3\n4\n5\n");
  const std::string negative = dir.write("negative.txt", "-1\n1\n2\n3\n4\n5\n");
  const struct {
    std::string file, transforms, error;
  } failures[] = {
      // Every failure of a power is the window's one message.
      {sixteen, "power 0", "Wrong power!"},
      {negative, "power 0.5", "Wrong power!"},
      // ln 0: the first value is not below 0, so nothing moves it; the logarithm of 0 counts as
      // an invalid operation, as that of a negative number.
      {withZero, "ln", "Invalid floating point operation"},
  };
  for (const auto& f : failures) {
    const CliOutcome o = describe({f.file, "--transform", f.transforms});
    EXPECT_EQ(o.code, 1) << f.transforms;
    EXPECT_EQ(o.err, f.error + "\n") << f.transforms;
    EXPECT_EQ(o.out, "");
  }
}

// The built program prints the same report under the C locale and reports errors on stderr.
TEST_F(Describe, Executable) {
  const std::string out = dir.file("out.txt"), err = dir.file("err.txt");
  const auto run = [&](const std::string& file) {
    const std::string cmd = "LC_ALL=C " + std::string(STATORIUM_CLI_PATH) + " describe '" + file +
                            "' >'" + out + "' 2>'" + err + "'";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status)) << cmd;
    return WEXITSTATUS(status);
  };
  EXPECT_EQ(run(sixteen), 0);
  EXPECT_EQ(linesOf(TempDir::read(out)), kSixteenReport);
  EXPECT_EQ(TempDir::read(err), "");

  EXPECT_EQ(run(dir.write("equal.txt", "7\n7\n7\n7\n")), 1);
  EXPECT_EQ(TempDir::read(out), "");
  EXPECT_EQ(TempDir::read(err),
            "Class count error: all 4 values are 7; the characteristics and the classes need "
            "values that differ.\n");
}

}  // namespace
