#pragma once
// TSampleAnalysis: the one-dimensional analysis behind the main window, free of any toolkit.
// It keeps the loaded values, the working sample, its variation series and classes and the
// chosen law, runs the steps of the refresh chain, and keeps the texts and points that the window
// shows. The window copies its controls into the inputs, calls a step, and renders the results;
// the batch program runs the same steps. A step that fails throws and leaves every result it had
// not reached as it was.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/progress.h"
#include "core/model/chartpoints.h"
#include "core/model/empiricalsteps.h"
#include "core/model/law.h"
#include "core/model/values.h"
#include "core/model/variants.h"
#include "core/numeric/power.h"

namespace statorium {

/// How abnormal values are dropped from the working sample.
enum class AbnormalMode { DontDrop, GammaDrop, IntervalDrop };

/// The items of the law choice, in order; the last one is "NOT DEFINED".
constexpr int kLawCount = 5;
constexpr int kLawNotDefined = 4;
/// The fewest values whose characteristics have their errors: the kurtosis's divides by n - 3.
constexpr int kMinCharacteristicsValues = 4;
extern const std::array<const char*, kLawCount> kLawItems;

/// Pearson's line when its merged classes leave no degree of freedom: the criterion neither
/// accepts nor rejects.
inline constexpr const char* kPearsonsUntestedText =
    "Pearson's criteria: H0: Fn(x)=F(x) cannot be tested, the classes leave no degree of "
    "freedom.";

/// The hint of Pearson's line when its merged classes leave no degree of freedom.
inline constexpr const char* kPearsonsUntestedHint =
    "Too few classes for a degree of freedom: the criterion cannot test the law.";

/// The law's curves: left edge, distribution function, right edge, density times class width.
struct LawCurves {
  std::vector<ChartPoint> left, function, right, density;
};

/// The characteristics grid: 8 rows of 5 texts; row 0 is the header.
using CharacteristicsGrid = std::array<std::array<std::string, 5>, 8>;

/// One characteristic of a variation series with its 0.05 edges and its standard error D.
struct Characteristic {
  long double left = 0, value = 0, right = 0, error = 0;
};

/// Characteristic `row` of the grid (0 the mean, 1 the standard deviation, 2 the skewness, 3 the
/// coefficient of variation, 4 the kurtosis, 5 the antikurtosis, 6 the absolute digression):
/// the mean's edges are Student's, v -+ t(0.025, N - 1) D, the deviation's chi-square's of
/// N - 1 degrees of freedom, s sqrt((N - 1) / X^2), the others v -+ 1.96 D of their
/// large-sample errors. Fails with the statistic's floating-point error.
Characteristic characteristic(const TVariants& variants, int row);

class TSampleAnalysis {
 public:
  TSampleAnalysis();
  ~TSampleAnalysis();
  TSampleAnalysis(TSampleAnalysis&&) noexcept;
  TSampleAnalysis& operator=(TSampleAnalysis&&) noexcept;

  // ---- Inputs, copied from the window's controls before a step ----
  bool setClassCount = false;        // "Set class count"
  std::string classCountText = "0";  // the class count edit; rewritten by the class step
  bool fnByClasses = false;          // "Empirical function by classes"
  bool histogramTab = true;          // the histogram tab is the active one
  long double level = 0.05L;         // significance level of the criteria
  std::string gamma1Text = "0.05", gamma2Text = "0.05";  // probability mode edits
  std::string leftText = "0", rightText = "1000";        // interval mode edits
  int lawIndex = kLawNotDefined;                         // the selected law item

  // ---- Data ----
  TValues fileData;           // the loaded values, sorted
  TValues sample;             // the working sample
  TVariants variants;         // its variation series
  TVariants classes;          // its classes
  std::unique_ptr<TLaw> law;  // the fitted law, none for "NOT DEFINED" or after a failed fit

  // ---- Results ----
  std::vector<ChartPoint> histogram;  // relative class frequencies, drawn as stairs
  // The empirical distribution function of the series drawn (variants or classes), whose steps
  // a chart asks for as it draws; none before the first one is drawn. Shared with the chart that
  // shows it, and never changed: a step that draws the function anew replaces it.
  std::shared_ptr<const TEmpiricalSteps> empirical;
  LawCurves curves;
  std::string lawParamsText = "Distribution law parameters: ";
  std::string criteria1Text = "Criterias: ";
  std::string criteria2Text = "Criterias: ";
  /// The p-values behind the two criteria's verdicts, when the fit gave them.
  std::optional<long double> kolmogorovP, pearsonP;
  /// Their statistics: Kolmogorov's (KolmogorovsStatistic) and Pearson's chi-square sum.
  long double kolmogorovLambda = 0, pearsonX2 = 0;
  /// Pearson's classes, merged, left the law no degree of freedom: the criterion cannot test
  /// it, its line says so (kPearsonsUntestedText) and there is no p-value.
  bool pearsonUntested = false;
  CharacteristicsGrid characteristicsGrid;
  bool characteristicsShown = false;  // the grid holds a computed sample
  long double chartMaximum = 1.01L;   // the left axis runs from 0 to this

  /// A new analysis without data for a load that must leave this one as it is until the new
  /// one is complete: the same inputs, and the same results where a step leaves those it does
  /// not reach as they were (the texts, the characteristics, the classes, the histogram, the
  /// law's curves and the chart scale). The empirical function is not carried over: the new
  /// analysis has none until a step draws it.
  TSampleAnalysis successor() const;
  /// The summary line of the working sample, from its variation series: "n = 5, min = 1.0000,
  /// median = 3.0000, max = 8.0000" (the characteristics' fixed form with 4 decimals, the
  /// locale's separator; the median of an even count is the mean of the two middle values);
  /// "n = 0, no values" for a sample emptied after a load, "" before any load.
  std::string summaryText() const;
  /// A new analysis for another file: the same inputs and no results, so that a step that fails
  /// on the new file leaves nothing of the old one's results in view.
  TSampleAnalysis successorForNewData() const;

  // ---- Steps ----
  /// Takes freshly read values as the file data (sorted); false, changing nothing, when empty.
  bool load(TValues values);
  /// Makes the working sample a copy of the file data with the mode applied (the edits'
  /// texts parsed, unparsable ones falling back to 0, 0 and 0, 1000), then refreshes.
  void applyAbnormalMode(AbnormalMode mode, const Progress& progress = {});
  /// The refresh chain: variation series, then (for a non-empty sample) classes, histogram,
  /// empirical function, law fit, chart scale, characteristics, and the suggested law. The
  /// share done goes to `progress` between these steps; a stop it asks for throws Cancelled,
  /// leaving the results as a failure there would (a caller that must keep them refreshes a
  /// copy). The steps below report and stop the same way.
  void refresh(const Progress& progress = {});
  /// Rethrows the error being handled, with its cause added when the variation series explains
  /// it: fewer than 4 values ("Invalid floating point operation: the sample has 2 values; the
  /// characteristics need at least 4.") or values that are all equal. Other errors, and a
  /// Cancelled, go on as they are. Call only inside a catch block.
  [[noreturn]] void rethrowWithCause() const;
  /// Class count (rewriting classCountText), classes, histogram, empirical function with the
  /// law refit, chart scale. Fails with "Class count error" when the classes cannot be formed,
  /// at once for a count above the number of values or kMaxClassCount; with NotEnoughMemory
  /// when they would not fit into the available memory.
  void classCountChanged(const Progress& progress = {});
  /// Redraws the empirical function (by classes or variants) and refits the law.
  void fnModeChanged(const Progress& progress = {});
  /// Recreates the law of lawIndex, refits it and sets the chart scale for its density.
  void lawChosen(const Progress& progress = {});
  /// Fits the law, runs both criteria, writes the three texts and the curves. A failure of the
  /// fit is reported in criteria1Text ("It is imposible to apply ...") and not thrown, except a
  /// failure to obtain memory: that one leaves no law and the texts as at the start, and is
  /// thrown.
  void updateLaw(const Progress& progress = {});
  /// Selects the suggested law (refitting when the selection changes); returns its index.
  int findLaw(const Progress& progress = {});
  /// The left axis maximum for `series` on the active tab: on the histogram tab the largest
  /// relative frequency of `series` or the law's density curve, whichever is higher, plus
  /// 0.01; on the function tab, and without classes, 1.01.
  void setChartScale(const TVariants& series);
  /// Fills the characteristics grid from the variation series: the edges of the mean are
  /// Student's, those of the standard deviation chi-square's, the others v -+ 1.96 D.
  void showCharacteristics();

  // ---- Transformations of the working sample (each leaves it unchanged when it fails) ----
  // The share of the values done goes to `progress`; a stop it asks for throws Cancelled and
  // leaves the sample unchanged too.

  /// Shifts a sample whose first value is negative so that it starts at 0.001; false when not.
  bool doPositive(const Progress& progress = {});
  /// doPositive, then the natural logarithm of every value.
  void transformLn(const Progress& progress = {});
  /// e^x of every value.
  void transformExp(const Progress& progress = {});
  /// (x - mean) / s for every value; nothing for an empty sample.
  void transformStandard(const Progress& progress = {});
  /// x raised to p (p = 0 gives 1; integer p multiplies, so negative x is allowed; otherwise
  /// e^(p ln x)).
  void transformPower(long double p, const Progress& progress = {});

  /// The suggested law index from skewness and kurtosis (without selecting it).
  int suggestedLaw() const;

  /// The hints of the two criteria's labels: "lambda = <KolmogorovsStatistic>, p = <p>" and
  /// "X^2 = <sum>, p = <p>" with four decimals; "" when the fit gave no p-value, except that
  /// Pearson's criterion without a degree of freedom says so (kPearsonsUntestedHint).
  std::string criteria1Hint() const;
  std::string criteria2Hint() const;
  /// The class count asked for by the inputs: the edit when "Set class count" is checked and it
  /// holds a positive integer, otherwise the automatic count.
  int32_t classCountToUse() const;

 private:
  void showHistogram();
  void showFn(const TVariants& series, const Progress& progress);
};

}  // namespace statorium
