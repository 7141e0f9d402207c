#pragma once
// The verdicts' texts with their exact p-values: each verdict line followed by a line
// "p = 0.1234" (pValueText), the form the batch program prints with --p-values and the windows
// show when the user asks for p-values. One place decides, for every kind of result, which line
// is a verdict and which p-value belongs after it, so that the two never differ.

#include <optional>
#include <string>
#include <vector>

#include "core/stats/dependence.h"
#include "core/stats/manyseries.h"
#include "core/stats/ndsimilarity.h"
#include "core/stats/twodanalysis.h"
#include "core/stats/twoseries.h"

namespace statorium {

/// `lines` with pValueText(after[i]) inserted after line i wherever after[i] holds a value;
/// `after` may be shorter than `lines`.
std::vector<std::string> withPValueLines(const std::vector<std::string>& lines,
                                         const std::vector<std::optional<long double>>& after);

/// The main window's criterion label with its p-value on a second line, when it has one.
std::string criterionWithPValue(const std::string& label, const std::optional<long double>& p);

/// The two-series check's memos: the U-criterion's verdict (the fourth line of `uLines`), the F-
/// and t-criteria's (the fourth and ninth of `normalLines`). Memos a failure left short keep what they hold.
void addTwoSeriesPValues(std::vector<std::string>& uLines, std::vector<std::string>& normalLines,
                         const TwoSeriesPValues& p);

/// The many-series check's three blocks, each verdict (its block's last line) followed by its
/// p-value; the "You need ..." line of too few series has none.
ManySeriesLines withManySeriesPValues(ManySeriesLines lines);

/// A block of the statobject similarity check with the p-values after its verdicts (the lines
/// beginning "Accepted" or "Rejected"), in order; the one-line block of too few statobjects
/// stays as it is.
std::vector<std::string> withSimilarityPValues(const std::vector<std::string>& lines,
                                               const std::vector<long double>& pValues);

/// The two-dimensional analysis's report with the p-value after each verdict the run reached.
std::vector<std::string> withTwoDPValues(const std::vector<std::string>& lines,
                                         const TwoDPValues& p);

/// The regression's "Results" with the model's p-value after its verdict, the first line.
std::vector<std::string> withRegressionPValue(const std::vector<std::string>& textResults,
                                              long double pModel);

}  // namespace statorium
