#pragma once
// The session's output document: every analysis the user sends to it from a window ("Add to
// report"), with what the window showed (texts, grids, verdicts with their p-values, charts as
// pictures), the user's note and the statorium-cli command line that prints the same texts
// again. The report is kept between runs as a small JSON file (format below) and rendered to
// HTML, PDF and OpenDocument by the windows' layer.
//
// The JSON file: one object {"format": "statorium-report", "version": 1, "entries": [...]};
// each entry an object with the string members "title", "file", "property", "time", "note",
// "command", "sha256", the array "settings" of [name, value] pairs, "texts" of
// {"caption", "lines": [...]}, "grids" of {"caption", "cells": [[...], ...]}, "verdicts" of
// {"text", "p"} and "pictures" of {"caption", "format", "base64"} and, for a chart also kept as
// drawing commands, "vector" (base64 too; optional). Members may come in any
// order; unknown members are refused, so that a file of another program is never half read.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace statorium {

/// A memo or a label block of a window: its caption and its lines as shown.
struct ReportText {
  std::string caption;
  std::vector<std::string> lines;
  bool operator==(const ReportText&) const = default;
};

/// A grid of a window: its caption and every cell, header row and column included.
struct ReportGrid {
  std::string caption;
  std::vector<std::vector<std::string>> cells;
  bool operator==(const ReportGrid&) const = default;
};

/// A verdict and the statistic behind it with its exact p-value, as the window's hint shows it
/// ("u = 1.234, p = 0.0123").
struct ReportVerdict {
  std::string text;
  std::string p;
  bool operator==(const ReportVerdict&) const = default;
};

/// A chart drawn as a picture by the windows' layer: the file format's name ("svg", "png") and
/// the file's bytes, opaque to the core.
struct ReportPicture {
  std::string caption;
  std::string format;
  std::string data;
  /// The same picture as drawing commands, for the formats that keep lines as lines (PDF):
  /// opaque bytes of the window layer ("" when there are none; the picture is then `data`).
  std::string vector;
  bool operator==(const ReportPicture&) const = default;
};

/// One analysis sent to the report.
struct ReportEntry {
  std::string title;     // the window's analysis: "One-dimensional analysis", ...
  std::string file;      // the data files analysed, one path per line
  std::string property;  // the property analysed, "" when the window takes whole files
  std::string time;      // when the entry was made, "2026-12-13 22:40:05"
  std::vector<std::pair<std::string, std::string>> settings;  // name, value as shown
  std::vector<ReportText> texts;
  std::vector<ReportGrid> grids;
  std::vector<ReportVerdict> verdicts;
  std::vector<ReportPicture> pictures;
  std::string note;     // the user's own words
  std::string command;  // the statorium-cli line, or a sentence why there is none
  std::string sha256;   // the data files' checksums as sha256sum prints them, "HASH  PATH" lines
  bool operator==(const ReportEntry&) const = default;
};

/// The document: its entries in the order the user keeps them.
class Report {
 public:
  const std::vector<ReportEntry>& entries() const { return m_entries; }
  std::size_t size() const { return m_entries.size(); }
  bool empty() const { return m_entries.empty(); }

  /// Appends `entry` at the end.
  void add(ReportEntry entry) { m_entries.push_back(std::move(entry)); }
  /// Swaps entry `index` with the one before it; false (no change) for the first or no entry.
  bool moveUp(std::size_t index);
  /// Swaps entry `index` with the one after it; false (no change) for the last or no entry.
  bool moveDown(std::size_t index);
  /// Removes entry `index`; false when there is none.
  bool remove(std::size_t index);
  /// Sets the note of entry `index`; false when there is none.
  bool setNote(std::size_t index, std::string note);
  /// Forgets every entry.
  void clear() { m_entries.clear(); }

 private:
  std::vector<ReportEntry> m_entries;
};

/// The report as the JSON text described above, UTF-8, ending in a newline.
std::string reportToJson(const Report& report);

/// The largest report file read back (pictures included), and the deepest nesting.
constexpr std::size_t kReportFileLimit = 256u * 1024 * 1024;

/// The report of a JSON text written by reportToJson. Fails with "The report "NAME" is damaged:
/// REASON." (NAME being `fileName`) for anything else: bad syntax, a member missing, of the
/// wrong kind or unknown, another format or a later version, bad base64.
Report reportFromJson(const std::string& text, const std::string& fileName);

/// Writes the report's JSON to `fileName`; an existing file is replaced only by a complete new
/// one. Fails as SafeFileWriter does.
void saveReport(const Report& report, const std::string& fileName);

/// Reads a report file. Fails with "Cannot open file ..." when it cannot be read, with the
/// damaged-report message of reportFromJson when it is not one, and when it is larger than
/// kReportFileLimit.
Report loadReport(const std::string& fileName);

/// `bytes` in base64 (RFC 4648, with padding).
std::string toBase64(const std::string& bytes);
/// The bytes of a base64 text; false (and `bytes` unspecified) for anything but valid base64.
bool fromBase64(const std::string& text, std::string& bytes);

/// `argument` as a POSIX shell reads it back as one word: unchanged when it holds only letters,
/// digits and "-_./:=,+@%", else in single quotes, a single quote inside written '\''.
/// An empty argument is ''.
std::string shellQuote(const std::string& argument);

/// "statorium-cli" followed by each argument, shell-quoted, separated by blanks.
std::string cliCommandLine(const std::vector<std::string>& arguments);

/// The sentence an entry carries instead of a command when its result cannot be repeated from
/// the file alone: "Not repeatable from the file alone: " + `why` + ".".
std::string notRepeatable(const std::string& why);

/// The entry's command with --p-values added, for an entry made while the windows show each
/// verdict's p-value: the command then prints the p-value lines the entry's texts hold. A command
/// without verdict lines (nd, compose), the experiment's (whose --p-values adds grid rows the
/// window does not show) and a text without a command stay as they are.
std::string withPValuesOption(const std::string& command);

// The command lines of the windows, from the settings they ran with. Each returns the arguments
// after "statorium-cli" (cliCommandLine turns them into the line).

/// A transformation of the main window, as `describe --transform` names it.
struct DescribeStep {
  enum class Kind { Power, Ln, Exp, Standard, Move } kind = Kind::Ln;  // Move: to positive values
  std::string argument;  // the exponent of power, with a point
};

/// What the main window's analysis ran with.
struct DescribeSettings {
  std::string file;
  std::string property;  // the property's name or its number from 1; "" for a one-column file
  std::string header;    // "yes" or "no" when the first row's reading was chosen, else ""
  std::string classes;   // the class count typed, when "Set class count" is checked, else ""
  std::string law;       // normal, exponential, uniform, weibull, none; "" for the suggestion
  std::string level;     // the significance level, "0.05"
  enum class Drop { None, Gamma, Interval } drop = Drop::None;
  std::string dropLeft, dropRight;  // the two inputs of the abnormal-value mode
  std::vector<DescribeStep> steps;  // the transformations since loading, in order
};

/// `describe FILE [--property N] [--header H] [--classes K] [--law L] --level P
/// [--drop-gamma L R | --drop-interval L R] [--transform "STEP, STEP"]`.
std::vector<std::string> describeArguments(const DescribeSettings& settings);

/// The text of a transformation chain for --transform: "power 2, ln".
std::string transformText(const std::vector<DescribeStep>& steps);

/// `two-series FIRST SECOND [--dependent] [--property N] [--effects]` (the property left out
/// when it is 1).
std::vector<std::string> twoSeriesArguments(const std::string& first, const std::string& second,
                                            bool dependent, const std::string& property,
                                            bool effects);

/// `many-series FILE... [--property N] [--effects]` (the property left out when it is 1).
std::vector<std::string> manySeriesArguments(const std::vector<std::string>& files,
                                             const std::string& property, bool effects);

/// `nd-similarity FILE...`.
std::vector<std::string> ndSimilarityArguments(const std::vector<std::string>& files);

/// `twod FILE --x I --y J [--independent]` (I and J counted from 1).
std::vector<std::string> twodArguments(const std::string& file, int x, int y, bool independent);

/// `nd FILE [--standard] [--components PATH]`: with the path the window wrote the main components
/// to, the command writes them there again (the same file) instead of refusing to replace it.
std::vector<std::string> ndArguments(const std::string& file, bool standard,
                                     const std::string& components);

/// `dependence FILE`.
std::vector<std::string> dependenceArguments(const std::string& file);

/// `regression FILE K` (K counted from 1).
std::vector<std::string> regressionArguments(const std::string& file, int property);

/// `generate --law L --size N PARAMETERS --out PATH` or `experiment --law L --size N --checks K
/// PARAMETERS`: `parameters` are the law's options with their values, ("--lambda", "2").
std::vector<std::string> generateArguments(
    const std::string& law, const std::string& size,
    const std::vector<std::pair<std::string, std::string>>& parameters, const std::string& out);
std::vector<std::string> experimentArguments(
    const std::string& law, const std::string& size, const std::string& checks,
    const std::vector<std::pair<std::string, std::string>>& parameters);

}  // namespace statorium
