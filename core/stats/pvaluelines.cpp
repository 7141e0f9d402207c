/*
 * Inserts p-value lines after the verdict lines of report texts. withPValueLines does the
 * inserting; each other function finds the verdict lines of one kind of result and hands it a list
 * of optional p-values, one slot per line. The two-series memos use fixed positions. The
 * many-series blocks use each block's end. Similarity uses the "Accepted"/"Rejected" prefixes. The
 * 2D report uses exact verdict texts. The regression uses its first line.
 */
#include "core/stats/pvaluelines.h"

#include "core/numeric/quantiles.h"

namespace statorium {

std::vector<std::string> withPValueLines(const std::vector<std::string>& lines,
                                         const std::vector<std::optional<long double>>& after) {
  std::vector<std::string> out;
  // At most one p-value line follows each line, so twice the count is the largest output.
  out.reserve(lines.size() * 2);
  for (size_t i = 0; i < lines.size(); ++i) {
    out.push_back(lines[i]);
    // Lines past the end of `after`, or with an empty slot, get nothing inserted after them.
    if (i < after.size() && after[i]) out.push_back(pValueText(*after[i]));
  }
  return out;
}

std::string criterionWithPValue(const std::string& label, const std::optional<long double>& p) {
  // With no p-value the label comes back unchanged; otherwise the p-value text follows a newline.
  return p ? label + "\n" + pValueText(*p) : label;
}

void addTwoSeriesPValues(std::vector<std::string>& uLines, std::vector<std::string>& normalLines,
                         const TwoSeriesPValues& p) {
  // The U-criterion's memo ends with its verdict, its fourth line; the normal laws' memo holds
  // the F-criterion's verdict at its fourth line and the t-criterion's at its ninth once the
  // criteria were reached.
  if (uLines.size() >= 4) uLines = withPValueLines(uLines, {{}, {}, {}, p.u});
  // If the criteria were not reached, or the memo is shorter than nine lines, it stays as it is.
  if (p.normalReached && normalLines.size() >= 9)
    normalLines = withPValueLines(normalLines, {{}, {}, {}, p.f, {}, {}, {}, {}, p.t});
}

ManySeriesLines withManySeriesPValues(ManySeriesLines lines) {
  if (lines.bartlett.size() <= 1) return lines;  // "You need ..." alone
  // One p-value goes after each block's last line, which is its verdict.
  lines.bartlett.push_back(pValueText(lines.pBartlett));
  lines.variance.push_back(pValueText(lines.pVariance));
  lines.rank.push_back(pValueText(lines.pRank));
  return lines;
}

std::vector<std::string> withSimilarityPValues(const std::vector<std::string>& lines,
                                               const std::vector<long double>& pValues) {
  // Blocks shorter than four lines are returned unchanged.
  if (lines.size() < 4) return lines;
  std::vector<std::optional<long double>> after(lines.size());
  size_t next = 0;
  // P-values are used in the order of the verdict lines. Verdicts beyond the last p-value get
  // none, and leftover p-values go unused.
  for (size_t i = 0; i < lines.size() && next < pValues.size(); ++i)
    if (lines[i].rfind("Accepted", 0) == 0 || lines[i].rfind("Rejected", 0) == 0)
      after[i] = pValues[next++];
  return withPValueLines(lines, after);
}

namespace {

// The p-value that belongs after a report line, when the line is a verdict the run reached;
// `parabolic` tells the parabolic model's block from the linear one's.
std::optional<long double> twoDPValueAfter(const std::string& line, const TwoDPValues& p,
                                           bool parabolic) {
  // rfind from position 0 matches only at the start, so this is a prefix test.
  const auto starts = [&line](const char* begin) { return line.rfind(begin, 0) == 0; };
  if (starts("R<>0 (") || starts("R=0 (")) return p.R;
  if (starts("Ro<>0 (") || starts("Ro=0 (")) return p.Ro;
  if (line == "It is normal law." || line == "It is not normal law.") return p.normal;
  if (line == "Facts are similar." || line == "Facts are not similar.") return p.similar;
  if (line == "Facts are independent." || line == "There is linear regressive dependence." ||
      line == "There is linear functional dependence.")
    return p.dependence;
  if (line == "a=0" || line == "a<>0") return p.a;
  if (line == "b=0" || line == "b<>0") return p.b;
  // The same verdict text ends both model blocks, so only `parabolic` tells which p-value it
  // takes.
  if (line == "Model is good." || line == "Model is not good.")
    return parabolic ? p.parabolicModel : p.linearModel;
  return std::nullopt;
}

}  // namespace

std::vector<std::string> withTwoDPValues(const std::vector<std::string>& lines,
                                         const TwoDPValues& p) {
  std::vector<std::optional<long double>> after(lines.size());
  bool parabolic = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    // The flag stays set once the header is seen. Given "Model is good.", "PARABOLIC MODEL:", …,
    // "Model is good.", the first takes p.linearModel and the second p.parabolicModel.
    parabolic = parabolic || lines[i] == "PARABOLIC MODEL:";
    after[i] = twoDPValueAfter(lines[i], p, parabolic);
  }
  return withPValueLines(lines, after);
}

std::vector<std::string> withRegressionPValue(const std::vector<std::string>& textResults,
                                              long double pModel) {
  // A one-slot list, so only the first line gets a p-value.
  return withPValueLines(textResults, {pModel});
}

}  // namespace statorium
