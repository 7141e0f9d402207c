#pragma once
// Random series of the exponential, normal and Weibull laws, their files under the program's
// folder, and the check of the parameters estimated back from them.

#include <optional>
#include <string>
#include <vector>

#include "core/base/progress.h"
#include "core/base/randomsource.h"
#include "core/model/values.h"
#include "core/model/variants.h"

namespace statorium {

/// Appends n values x = -ln(1 - u) / L (rate L); nothing for n <= 0. L = 0 fails.
void ExponentialSeries(double L, int n, TValues& values, TRandomSource& random);
/// Appends n values x = m + s U(u), U the normal quantile (for u above 1/2 as -U(1 - u), its
/// mirror). A drawn u of 0, whose quantile does not exist, is drawn again.
void NormalSeries(double s, double m, int n, TValues& values, TRandomSource& random);
/// Appends n values x = (-a ln(1 - u))^(1/b), so that F(x) = 1 - exp(-x^b / a). A drawn u of
/// 0, which would give x = 0, outside the values the law's fit accepts, is drawn again.
/// b = 0 fails.
void WeibullSeries(double a, double b, int n, TValues& values, TRandomSource& random);

/// Writes the sample text file of `values` byte for byte as TValues::SaveToFile does (one
/// " " + formatFileField line per value, CR LF), its fields made by writeFileField, which is
/// many times faster for a long series. Fails as SaveToFile.
void saveSeries(const TValues& values, const std::string& fileName);

enum class SeriesLaw { Exponential = 0, Normal = 1, Weibull = 2 };

/// The law's parameters as the window asks them: lambda; sigma and m; a and b.
struct SeriesParameters {
  double first = 0;
  double second = 0;
  /// The field and text of the parameter that is not a number ("λ \"abc\""), when one is not;
  /// every parameter is then 0.
  std::string unparsed;
};

/// The file name prefix of a law: "EXP", "NORM", "WEIB".
const char* seriesPrefix(SeriesLaw law);

/// The series size typed as text: a decimal integer with blanks around it, 1 when it is not one.
int parseSeriesSize(const std::string& text);

/// Parses the law's parameters from their texts (locale decimal separator); when any of them is
/// not a number, all become 0.
SeriesParameters parseSeriesParameters(SeriesLaw law, const std::string& first,
                                       const std::string& second);

/// Generates n values of the law; a parameter that is not finite fails with the floating-point
/// error it stands for (an infinity: "Floating point overflow"). The division by zero of a rate
/// λ or a shape β of 0 names the parameter, the text that did not parse, and what to enter. A
/// long series reports its progress to `progress` as it is drawn and stops with Cancelled when
/// asked; the values drawn are the same with or without it.
TValues generateSeries(SeriesLaw law, const SeriesParameters& p, int n, TRandomSource& random,
                       const Progress& progress = {});

/// N Var(beta^) / beta^2 and N beta^2 Var(alpha^) / alpha^2 of the Weibull law's estimates by
/// the probability plot, simulated (see estimateLawParameters).
constexpr long double kWeibullShapeVariance = 1.1L;
constexpr long double kWeibullScaleVariance = 1.2L;

/// E(beta^ / beta) of the Weibull law's shape estimated by the probability plot from N values,
/// simulated (0.93 up to 30 values, 0.992 at 1000, 0.998 at 10000).
long double weibullShapeBias(int32_t N);

/// E(beta ln(alpha^ / alpha)) of the Weibull law's scale estimated by the probability plot from
/// N values, simulated (-0.156 at 10 values, -0.074 at 20, -0.011 at 100, falling as 1 / N
/// from 300 on).
long double weibullScaleBias(int32_t N);

/// The estimates of a law's parameters from a variation series, each with its variance: lambda;
/// sigma and m, as the law's fit gives them; for the Weibull law beta / weibullShapeBias(N) and
/// alpha / e^((c + 1.2 / (2 N beta)) / beta), c = weibullScaleBias(N) and beta the corrected
/// shape, with the variances of these estimators, 1.2 alpha^2 / (beta^2 N) (beta the fit's)
/// and 1.1 beta^2 / (N bias^2) (simulated: the fit's own are those of the residuals of its
/// line). Fails as the law's fit.
struct LawEstimates {
  long double first = 0, firstVariance = 0;
  long double second = 0, secondVariance = 0;
};
LawEstimates estimateLawParameters(SeriesLaw law, const TVariants& variants);

/// The generator's parameters in the scale the fit estimates them: the same, except that the
/// Weibull generator's a, which divides x^b, becomes the law's alpha = a^(1/b). b = 0 fails.
struct LawReference {
  long double first = 0, second = 0;
};
LawReference fittedScale(SeriesLaw law, const SeriesParameters& p);

/// The check of one estimated parameter against the value the series was drawn with, at the
/// level 0.05, two-sided. Its number is a standard normal score, accepted within +-1.96: for
/// the Weibull law (p0 - p^) / sqrt(D), D the estimate's simulated variance; where the law gives
/// the estimate an exact law, the normal score of the exact test, the z whose tail probability
/// is the exact one, of the same sign as p0 - p^: for the normal law's sigma
/// X^2 = sum (x - m^)^2 / sigma0^2 against chi-square of N - 1 degrees of freedom, for its m
/// t = (m0 - m^) sqrt(N) / s against Student's t of N - 1, for the exponential law's lambda
/// X^2 = 2 lambda0 sum x against chi-square of 2 N.
struct ParameterCheck {
  bool accepted = true;
  long double score = 0;  ///< the number the verdict shows
  long double p = 1;      ///< the exact two-sided p-value (normal for the Weibull law)
  std::string statistic;  ///< the test's own statistic: "X^2", "t"
  long double value = 0;  ///< and its value
  /// "accepted 0.512" or "rejected -2.347": the word and the score with 3 decimals.
  std::string verdict() const;
  /// "X^2 = 15.234, p = 0.7621": the test's own statistic and its p-value (verdictHint).
  std::string hint() const;
};

/// The check of an exact test with the statistic `name` = `value`, whose law puts probability
/// `lower` below the value and `upper` above it: two-sided at 0.05, its score the size of the
/// normal score of those tails with the sign of `sign`, that of p0 - p^ (the median of a
/// chi-square statistic is not where the estimate meets p0).
ParameterCheck exactCheck(const char* name, long double value, long double lower, long double upper,
                          int sign);

/// Checks parameter `which` (0 the first, 1 the second) of the estimates `e` made from
/// `variants` against `truth`. Fails with a floating-point error for a series of one value or
/// without spread, as the law's fit does.
ParameterCheck checkLawParameter(SeriesLaw law, int which, const LawReference& truth,
                                 const LawEstimates& e, const TVariants& variants);

/// Where the program stands and where its user may keep data, for seriesDataFolder.
struct SeriesHome {
  std::string programFolder;           // the folder of the program file
  bool programFolderWritable = false;  // series files can be created there
  bool installed = false;              // installed for the desktop rather than run where built
  std::string userDataFolder;          // the user's own data folder for the program
};

/// The folder under which series files go: "data" beside the program where it was built and
/// may write, otherwise "data" in the user's data folder, with the same sub-folders and names.
std::string seriesDataFolder(const SeriesHome& home);

/// The path of a new series file: <dataRoot>/<size as typed>/<prefix><k> with the smallest k
/// that names no existing file; the folders are created. A size text that could leave the data
/// folder (a separator, ".", "..", nothing but blanks), or a whole number too large to be the
/// count, names its folder by the count used instead.
/// Fails with "I/O error %d" when a folder cannot be created. `created`, when given, receives
/// the folders this call created, outermost first.
std::string newSeriesPath(const std::string& dataRoot, const std::string& sizeText, SeriesLaw law,
                          std::vector<std::string>* created = nullptr);

/// Removes those of `folders` (outermost first, as newSeriesPath gives them) that are empty, the
/// innermost first: what a creation that wrote nothing leaves behind. Never fails.
void removeEmptyFolders(const std::vector<std::string>& folders);

/// The evaluation lines of a generated series (sorted values): each estimate with 3 decimals
/// and, for each parameter, "<p> = <p>0: accepted|rejected <t>". The Weibull law's a is
/// compared in the law's own scale, a^(1/b) against the estimated alpha. `pValues`, when given,
/// receives one entry per line: the check's two-sided p-value, none for an estimate.
/// `verdictHints`, when given, receives one hint per line: tTestHint (the statistic and its
/// p-value) for a check, "" for an estimate.
std::vector<std::string> evaluateSeries(SeriesLaw law, const SeriesParameters& p,
                                        const TValues& sorted,
                                        std::vector<std::optional<long double>>* pValues = nullptr,
                                        std::vector<std::string>* verdictHints = nullptr);

/// Writes `values` to `fileName` as saveSeries does and returns evaluateSeries of them sorted
/// (pValues as there). A series of some thousands of values is sorted and evaluated in a copy
/// while the file is written; a longer one is sorted in place afterwards, so as not to hold two
/// copies of it: `values` may be left sorted. A failure to write is reported before one of the
/// evaluation, as when the evaluation came after it.
std::vector<std::string> saveAndEvaluateSeries(SeriesLaw law, const SeriesParameters& p,
                                               TValues& values, const std::string& fileName,
                                               std::vector<std::optional<long double>>* pValues);

/// The hints of the evaluation lines, one per line of evaluateSeries, "" for a line without
/// one: the Weibull law's "a = a0: " line names the value it compares with, a0 = a^(1/b), which
/// the window shows nowhere else. Fails as fittedScale.
std::vector<std::string> evaluationHints(SeriesLaw law, const SeriesParameters& p);

}  // namespace statorium
