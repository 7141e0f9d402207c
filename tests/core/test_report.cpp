// The output document: its operations, its JSON file read back exactly and refused with a
// message naming it when damaged, a failing save that keeps the old file, and the command lines
// of the windows with their arguments quoted for a POSIX shell.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/errors.h"
#include "core/session/report.h"
#include "tests/core/errortext.h"
#include "tests/support/tempdir.h"

namespace statorium {
namespace {

using test::errorText;
using test::TempDir;
using Strings = std::vector<std::string>;

// Only the title is set and every other member keeps its default, so the move and note tests can
// tell entries apart by title alone.
ReportEntry entryTitled(const std::string& title) {
  ReportEntry e;
  e.title = title;
  return e;
}

// Lists titles in the report's current order, which is how the move tests compare the whole report
// after each step.
Strings titles(const Report& r) {
  Strings out;
  for (const ReportEntry& e : r.entries()) out.push_back(e.title);
  return out;
}

// Every member filled, with the characters an escaper gets wrong.
ReportEntry fullEntry() {
  ReportEntry e;
  e.title = "One-dimensional analysis";
  // A quote, a backslash and a tab, each of which a JSON string has to escape.
  e.file = "/data/\"odd\" name\\with\ttab.csv";
  e.property = "weight";
  e.time = "2026-12-13 22:40:05";
  e.settings = {{"Classes", "7"}, {"Level", "0,05"}};
  // A line break, non-ASCII letters, the control byte 0x01 and an empty string: the reader must
  // restore every escape and keep the empty item.
  e.texts = {{"Law", {"Law: Normal", "line\nwith break", "Ünïcödé \x01 ctrl", ""}}};
  // The last row has no cells, so an empty row must come back as an empty row.
  e.grids = {{"Characteristics", {{"", "Value"}, {"Average", "68.0983"}, {}}}};
  e.verdicts = {{"Kolmogorov's criteria: H0 is accepted (0.05).", "l = 0.512, p = 0.9551"}};
  std::string bytes;
  // Each byte value from 0 to 255 once, so the picture's base64 text must carry bytes the JSON
  // text could not hold raw.
  for (int c = 0; c < 256; ++c) bytes += static_cast<char>(c);
  e.pictures = {{"Histogram", "png", bytes}, {"Empty", "svg", ""}};
  e.note = "the user's \"own\" words";
  e.command = "statorium-cli describe 'a b.csv'";
  // 64 characters, the length of a SHA-256 digest written in hex.
  e.sha256 = std::string(64, 'a');
  return e;
}

TEST(Report, MovesDeletesAndNotesEntriesByPosition) {
  Report r;
  for (const char* t : {"a", "b", "c"}) r.add(entryTitled(t));
  // Moving the first entry up, the last one down, or a position past the end returns false and
  // leaves the order as it was.
  EXPECT_FALSE(r.moveUp(0));
  EXPECT_FALSE(r.moveDown(2));
  EXPECT_FALSE(r.moveUp(3));
  EXPECT_EQ(titles(r), (Strings{"a", "b", "c"}));
  // Each move swaps neighbours: from a, b, c, moveUp(2) gives a, c, b, and then moveDown(0) gives
  // c, a, b.
  EXPECT_TRUE(r.moveUp(2));
  EXPECT_EQ(titles(r), (Strings{"a", "c", "b"}));
  EXPECT_TRUE(r.moveDown(0));
  EXPECT_EQ(titles(r), (Strings{"c", "a", "b"}));
  EXPECT_TRUE(r.setNote(1, "checked"));
  EXPECT_FALSE(r.setNote(3, "x"));
  EXPECT_EQ(r.entries()[1].note, "checked");
  // Removing "c" moves "a" to position 0 with its note, so notes follow entries, not positions;
  // position 2 is then past the end of the two entries left.
  EXPECT_TRUE(r.remove(0));
  EXPECT_FALSE(r.remove(2));
  EXPECT_EQ(titles(r), (Strings{"a", "b"}));
  EXPECT_EQ(r.entries()[0].note, "checked");
}

TEST(Report, JsonReadsBackEveryMemberExactly) {
  Report r;
  r.add(fullEntry());
  r.add(entryTitled("second"));
  // The name is used only in messages; the second entry checks that default members survive the
  // round trip as well.
  const Report back = reportFromJson(reportToJson(r), "r.json");
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back.entries()[0], r.entries()[0]);
  EXPECT_EQ(back.entries()[1], r.entries()[1]);
  // An empty report must also read back as empty rather than fail.
  EXPECT_TRUE(reportFromJson(reportToJson(Report()), "r.json").empty());
}

// One byte gives two characters and "==", two give three and "=", and three give four with no
// padding.
TEST(Report, Base64FollowsTheStandard) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}};
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(toBase64(bytes), text);
    std::string back;
    EXPECT_TRUE(fromBase64(text, back));
    EXPECT_EQ(back, bytes);
  }
  std::string out;
  // Refused: too little padding, too much padding, nonzero unused bits in the last character, a
  // character outside the alphabet, padding at the start, and padding in the middle.
  for (const char* bad : {"Zg=", "Z===", "Zh==", "Zm9*", "=Zm9", "Zg==Zg=="})
    EXPECT_FALSE(fromBase64(bad, out)) << bad;
}

// A damaged file fails with a message naming it and what is wrong; the first of these is the
// valid frame the others break.
TEST(Report, DamagedJsonIsRefusedWithItsName) {
  // The valid report that the damaged texts below cut short or extend.
  const std::string entry = reportToJson([] {
    Report r;
    r.add(fullEntry());
    return r;
  }());
  // Makes sure the failures below come from the damage and not from the text they start from.
  ASSERT_NO_THROW(reportFromJson(entry, "x.json"));
  // A valid opening up to the entries array, so a case can add just a bad entry; the messages
  // number entries from 1.
  const std::string frame = R"({"format": "statorium-report", "version": 1, "entries": [)";
  const std::pair<std::string, std::string> cases[] = {
      {"", "unexpected end"},
      {"[]", "the report is not an object"},
      {entry.substr(0, entry.size() / 2), "unexpected end"},
      {entry + "x", "text after the end"},
      {R"({"format": "other", "version": 1, "entries": []})", "not a Statorium report"},
      {R"({"format": "statorium-report", "version": 2, "entries": []})", "version"},
      {R"({"format": "statorium-report", "version": 1.5, "entries": []})", "whole number"},
      {R"({"format": "statorium-report", "version": 1})", "has no \"entries\""},
      {R"({"format": "statorium-report", "version": 1, "entries": [], "x": 1})",
       "unknown member \"x\""},
      {R"({"format": "statorium-report", "format": "statorium-report"})", "given twice"},
      {frame + "{}]}", "entry 1 has no"},
      {frame + "1]}", "entry 1 is not an object"},
      {R"({"format": "statorium-report", "version": 1, "entries": [[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]})",
       "nesting too deep"},
      {R"({"format": "statorium-rep\ort"})", "bad escape"},
      {"{\"format\": \"a\nb\"}", "control character"},
      {R"({"format": "\ud800"})", "lone surrogate"},
      {R"({"format": true})", "expected"},
  };
  // Each message needs both the prefix naming the file and the reason; only a fragment of the
  // reason is matched.
  for (const auto& [text, why] : cases) {
    const std::string message = errorText([&] { reportFromJson(text, "/x/r.json"); });
    EXPECT_NE(message.find("The report \"/x/r.json\" is damaged: "), std::string::npos) << text;
    EXPECT_NE(message.find(why), std::string::npos) << text << "\n" << message;
  }
  // The entry's own members: a wrong kind, an unknown member, bad base64.
  std::string wrongKind = entry;
  // Replaces the 9 characters of the note's opening `"note": "` so the value starts an array, then
  // closes it with `"],` at the first quote and comma after the note, leaving the note's value of
  // the wrong kind.
  wrongKind.replace(wrongKind.find("\"note\": \""), 9, "\"note\": [\"");
  wrongKind.replace(wrongKind.find("\",", wrongKind.find("\"note\"")), 2, "\"],");
  EXPECT_NE(errorText([&] { reportFromJson(wrongKind, "r"); }).find("\"note\" of entry 1"),
            std::string::npos);
  std::string badPicture = entry;
  // The offset 11 skips `"base64": "` to the first character of the first picture's text, which
  // '*' takes outside the alphabet.
  badPicture.replace(badPicture.find("\"base64\": \"") + 11, 1, "*");
  EXPECT_NE(errorText([&] { reportFromJson(badPicture, "r"); }).find("not valid base64"),
            std::string::npos);
}

TEST(Report, FileRoundTripAndAFailingSaveKeepsTheOldFile) {
  TempDir dir;
  Report r;
  r.add(fullEntry());
  const std::string path = dir.file("r.json");
  saveReport(r, path);
  EXPECT_EQ(loadReport(path).entries()[0], r.entries()[0]);

  // A save into a folder that does not exist fails and leaves the saved file as it was.
  const std::string before = TempDir::read(path);
  EXPECT_THROW(saveReport(Report(), dir.file("missing/r.json")), Error);
  EXPECT_EQ(TempDir::read(path), before);
  EXPECT_NE(errorText([&] { loadReport(dir.file("none.json")); }).find("Cannot open file"),
            std::string::npos);
  // A folder given as the report's path fails to open, like a missing file.
  EXPECT_NE(errorText([&] { loadReport(dir.path().string()); }).find("Cannot open file"),
            std::string::npos);
  // A file cut short on disk is refused through the same damaged-report message, which names its
  // path.
  const std::string damaged = dir.write("d.json", "{\"format\"");
  EXPECT_NE(errorText([&] { loadReport(damaged); }).find("The report \"" + damaged + "\""),
            std::string::npos);
}

TEST(Report, ShellQuotingSurvivesAPosixShell) {
  // The first two cases are left bare; the rest are wrapped in single quotes, with an inner quote
  // written as '\'' (close, escaped quote, reopen) and the empty argument written as '' so that it
  // is not lost.
  const std::pair<std::string, std::string> cases[] = {
      {"data/examples/body-north.csv", "data/examples/body-north.csv"},
      {"--property=2", "--property=2"},
      {"", "''"},
      {"a b.csv", "'a b.csv'"},
      {"it's", "'it'\\''s'"},
      {"$HOME", "'$HOME'"},
      {"a\"b", "'a\"b'"},
      {"power 2, ln", "'power 2, ln'"},
      {"~user", "'~user'"},
      {"x*", "'x*'"},
      {"Ünï", "'Ünï'"},
  };
  for (const auto& [argument, quoted] : cases) EXPECT_EQ(shellQuote(argument), quoted);
  // The program name comes first, and each argument is quoted on its own.
  EXPECT_EQ(cliCommandLine({"describe", "a b.csv", "--level", "0.05"}),
            "statorium-cli describe 'a b.csv' --level 0.05");
}

// An entry made while the windows show p-values: the commands that print verdicts print them too.
TEST(Report, PValuesOptionFollowsTheCommandsThatPrintVerdicts) {
  // The option is appended to describe, two-series and regression, and to a command that follows a
  // not-repeatable note; nd, experiment and a note with no command stay as they are.
  const struct {
    const char* command;
    const char* expected;
  } cases[] = {
      {"statorium-cli describe a.txt", "statorium-cli describe a.txt --p-values"},
      {"statorium-cli two-series a.txt b.txt --effects",
       "statorium-cli two-series a.txt b.txt --effects --p-values"},
      {"statorium-cli regression b.csv 2", "statorium-cli regression b.csv 2 --p-values"},
      {"statorium-cli nd b.csv --components c.sta", "statorium-cli nd b.csv --components c.sta"},
      {"statorium-cli experiment --law normal --size 50 --checks 20 --seed 4",
       "statorium-cli experiment --law normal --size 50 --checks 20 --seed 4"},
      {"Not repeatable from the file alone: values typed by hand.",
       "Not repeatable from the file alone: values typed by hand."},
      {"Not repeatable from the file alone: a clock. A like series: statorium-cli generate --law "
       "normal --size 10 --out s.txt",
       "Not repeatable from the file alone: a clock. A like series: statorium-cli generate --law "
       "normal --size 10 --out s.txt --p-values"},
  };
  for (const auto& c : cases) EXPECT_EQ(withPValuesOption(c.command), c.expected) << c.command;
}

TEST(Report, CommandsOfEveryKindOfWindow) {
  DescribeSettings d;
  d.file = "data/examples/body-north.csv";
  d.property = "weight";
  d.classes = "7";
  d.law = "normal";
  d.level = "0.05";
  // The settings appear in a fixed order, each as its own option.
  EXPECT_EQ(cliCommandLine(describeArguments(d)),
            "statorium-cli describe data/examples/body-north.csv --property weight --classes 7 "
            "--law normal --level 0.05");
  DescribeSettings t;
  t.file = "s.txt";
  t.header = "no";
  t.drop = DescribeSettings::Drop::Interval;
  t.dropLeft = "1";
  t.dropRight = "9";
  t.steps = {{DescribeStep::Kind::Power, "2"},
             {DescribeStep::Kind::Ln, ""},
             {DescribeStep::Kind::Exp, ""},
             {DescribeStep::Kind::Standard, ""},
             {DescribeStep::Kind::Move, ""}};
  // Although t sets no level, the line carries --level 0.05. The interval drop writes its two
  // bounds, and the steps are joined by ", " into a single --transform argument, which is quoted
  // because it contains spaces.
  EXPECT_EQ(cliCommandLine(describeArguments(t)),
            "statorium-cli describe s.txt --header no --level 0.05 --drop-interval 1 9 "
            "--transform 'power 2, ln, exp, standard, move'");
  t.drop = DescribeSettings::Drop::Gamma;
  t.steps.clear();
  // The gamma drop reuses the same two bounds, and with no steps the --transform option is left
  // out.
  EXPECT_EQ(cliCommandLine(describeArguments(t)),
            "statorium-cli describe s.txt --header no --level 0.05 --drop-gamma 1 9");

  // The property "1" in the second two-series case and the empty property and components in the
  // many-series and nd cases do not appear in their lines.
  const std::pair<Strings, std::string> cases[] = {
      {twoSeriesArguments("a.txt", "b c.txt", true, "2", false),
       "two-series a.txt 'b c.txt' --dependent --property 2"},
      {twoSeriesArguments("a.txt", "b.txt", false, "1", true), "two-series a.txt b.txt --effects"},
      {manySeriesArguments({"a", "b", "c"}, "weight", false),
       "many-series a b c --property weight"},
      {manySeriesArguments({"a", "b"}, "", true), "many-series a b --effects"},
      {ndSimilarityArguments({"a.sta", "b.sta"}), "nd-similarity a.sta b.sta"},
      {twodArguments("body.sta", 1, 3, true), "twod body.sta --x 1 --y 3 --independent"},
      {ndArguments("body.sta", true, ""), "nd body.sta --standard"},
      {ndArguments("b.sta", false, "/d/bi.sta"), "nd b.sta --components /d/bi.sta"},
      {dependenceArguments("body.sta"), "dependence body.sta"},
      {regressionArguments("body.sta", 2), "regression body.sta 2"},
      {generateArguments("weibull", "100", {{"--alpha", "10.5"}, {"--beta", "4.2"}}, "w.txt"),
       "generate --law weibull --size 100 --alpha 10.5 --beta 4.2 --out w.txt"},
      {experimentArguments("normal", "50", "20", {{"--sigma", "1"}, {"--m", "0"}}),
       "experiment --law normal --size 50 --checks 20 --sigma 1 --m 0"},
  };
  for (const auto& [arguments, line] : cases)
    EXPECT_EQ(cliCommandLine(arguments), "statorium-cli " + line);
  // Adds the prefix and a final period to the reason.
  EXPECT_EQ(notRepeatable("the sample was edited"),
            "Not repeatable from the file alone: the sample was edited.");
}

}  // namespace
}  // namespace statorium
