#include "core/session/sampleanalysis.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/base/errors.h"
#include "core/base/fpfault.h"
#include "core/base/largearray.h"
#include "core/base/memorylimits.h"
#include "core/base/numtext.h"
#include "core/model/exponentlaw.h"
#include "core/model/normallaw.h"
#include "core/model/uniformlaw.h"
#include "core/model/weibulllaw.h"
#include "core/numeric/quantiles.h"
#include "core/stats/fitcriteria.h"
#include "core/stats/ttest.h"
#include "core/stats/verdicthint.h"

namespace statorium {

const std::array<const char*, kLawCount> kLawItems = {"Normal", "Exponential", "Uniform", "Weibull",
                                                      "NOT DEFINED"};

namespace {

std::unique_ptr<TLaw> makeLaw(int index) {
  switch (index) {
    case 0:
      return std::make_unique<TNormalLaw>();
    case 1:
      return std::make_unique<TExponentLaw>();
    case 2:
      return std::make_unique<TUniformLaw>();
    case 3:
      return std::make_unique<TWeibullsLaw>();
    default:
      return nullptr;
  }
}

long double parseOr(const std::string& text, long double fallback) {
  long double v;
  return parseLocaleNumber(text, v) ? v : fallback;
}

// A decimal integer with optional sign and surrounding blanks.
bool parseInteger(const std::string& text, long long& out) {
  size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32) --e;
  const char* first = text.data() + b;
  if (b < e && *first == '+') ++first;
  const auto [ptr, ec] = std::from_chars(first, text.data() + e, out);
  return ec == std::errc() && ptr == text.data() + e && first != text.data() + e;
}

std::string fixed4(long double v) {
  return formatFixed(v, 4);
}

// A value for drawing: extended values beyond the double range are pinned to its ends (a chart
// cannot tell them apart anyway), without raising the overflow flag.
double toChart(long double v) {
  constexpr long double kMax = std::numeric_limits<double>::max();
  if (v > kMax) return std::numeric_limits<double>::max();
  if (v < -kMax) return -std::numeric_limits<double>::max();
  return static_cast<double>(v);
}

ChartPoint chartPoint(long double x, long double y) {
  return {toChart(x), toChart(y)};
}

// Values transformed between two reports of the share done.
constexpr long long kTransformStride = 1 << 16;

// Applies `f` to every value of a copy; the sample changes only when every value succeeded.
template <class F>
void transformAll(TValues& sample, F f, const Progress& progress) {
  FpScope fp;
  std::vector<long double> out;
  resizeLarge(out, sample.data().size());
  ProgressCounter counter(progress, static_cast<long long>(out.size()), kTransformStride);
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = f(sample.data()[i]);
    fp.check();
    counter.at(static_cast<long long>(i) + 1);
  }
  sample = TValues(std::move(out));
}

struct Edges {
  long double left, right;
};

// The 0.05 edges of row r (0 the mean, 1 the standard deviation, then the others) for the value
// v with the standard error d of N values. The mean's are Student's, v -+ t(0.025, N - 1) d, and
// the deviation's come from chi-square of N - 1 degrees of freedom, s sqrt((N - 1) / X^2): the
// normal quantile 1.96 in their place covers less than 95 % of the time for small samples (92 %
// at N = 10). The other characteristics keep v -+ 1.96 d of their large-sample errors.
Edges edgesOf(int r, long double v, long double d, long double N) {
  Edges e{};
  if (r == 0) {
    const long double t = studentT(0.025L, N - 1);
    FpScope fp;
    e = {v - t * d, v + t * d};
    fp.check(e.left, e.right);
  } else if (r == 1) {
    const long double upper = XX(0.025L, static_cast<int32_t>(N - 1));
    const long double lower = XX(0.975L, static_cast<int32_t>(N - 1));
    FpScope fp;
    e = {v * std::sqrt((N - 1) / upper), v * std::sqrt((N - 1) / lower)};
    fp.check(e.left, e.right);
  } else {
    FpScope fp;
    e = {v - 1.96L * d, v + 1.96L * d};
    fp.check(e.left, e.right);
  }
  return e;
}

}  // namespace

Characteristic characteristic(const TVariants& variants, int row) {
  Characteristic c;
  switch (row) {
    case 0:
      c.value = variants.Average(&c.error);
      break;
    case 1:
      c.value = variants.AverageQuadratic(&c.error);
      break;
    case 2:
      c.value = variants.AsymetricalCoefficent(&c.error);
      break;
    case 3:
      c.value = variants.PirsonsVariation(&c.error);
      break;
    case 4:
      c.value = variants.Excess(&c.error);
      break;
    case 5:
      c.value = variants.Contrexcess(&c.error);
      break;
    case 6:
      c.value = variants.AbsoluteDigression(&c.error);
      break;
    default:
      throw listIndexError(row);
  }
  const Edges e = edgesOf(row, c.value, c.error, static_cast<long double>(variants.m_Total));
  c.left = e.left;
  c.right = e.right;
  return c;
}

TSampleAnalysis::TSampleAnalysis() = default;
TSampleAnalysis::~TSampleAnalysis() = default;
TSampleAnalysis::TSampleAnalysis(TSampleAnalysis&&) noexcept = default;
TSampleAnalysis& TSampleAnalysis::operator=(TSampleAnalysis&&) noexcept = default;

TSampleAnalysis TSampleAnalysis::successor() const {
  TSampleAnalysis next = successorForNewData();
  next.classes = classes;
  next.histogram = histogram;
  next.curves = curves;
  next.lawParamsText = lawParamsText;
  next.criteria1Text = criteria1Text;
  next.criteria2Text = criteria2Text;
  next.kolmogorovP = kolmogorovP;
  next.pearsonP = pearsonP;
  next.kolmogorovLambda = kolmogorovLambda;
  next.pearsonX2 = pearsonX2;
  next.pearsonUntested = pearsonUntested;
  next.characteristicsGrid = characteristicsGrid;
  next.characteristicsShown = characteristicsShown;
  next.chartMaximum = chartMaximum;
  return next;
}

std::string TSampleAnalysis::summaryText() const {
  const TVariantValues xs = variants.xs();
  const TVariantCounts ns = variants.ns();
  long long total = 0;
  for (int32_t n : ns) total += n;
  // Once a file is loaded the line says so when every value has been deleted.
  if (sample.empty()) return fileData.empty() ? "" : "n = 0, no values";
  if (xs.empty() || total <= 0) return "";
  // The values at the 0-based places (total - 1) / 2 and total / 2 of the ordered sample.
  const auto at = [&](long long place) {
    long long seen = 0;
    for (size_t i = 0; i < xs.size(); ++i) {
      seen += ns[i];
      if (place < seen) return xs[i];
    }
    return xs.back();
  };
  const long double low = at((total - 1) / 2), high = at(total / 2);
  // Half of each, so that two values near the largest do not overflow when added.
  const long double median = low == high ? low : low / 2 + high / 2;
  // The characteristics' fixed form, which the narrow status bar has room for.
  return "n = " + std::to_string(total) + ", min = " + fixed4(xs.front()) +
         ", median = " + fixed4(median) + ", max = " + fixed4(xs.back());
}

TSampleAnalysis TSampleAnalysis::successorForNewData() const {
  TSampleAnalysis next;
  next.setClassCount = setClassCount;
  next.classCountText = classCountText;
  next.fnByClasses = fnByClasses;
  next.histogramTab = histogramTab;
  next.level = level;
  next.gamma1Text = gamma1Text;
  next.gamma2Text = gamma2Text;
  next.leftText = leftText;
  next.rightText = rightText;
  next.lawIndex = lawIndex;
  return next;
}

bool TSampleAnalysis::load(TValues values) {
  if (values.empty()) return false;
  values.QuickSort();
  fileData = std::move(values);
  return true;
}

void TSampleAnalysis::applyAbnormalMode(AbnormalMode mode, const Progress& progress) {
  sample = fileData.Clone();
  if (mode == AbnormalMode::IntervalDrop)
    sample.dropAbnormalsOutOfInterval(parseOr(leftText, 0), parseOr(rightText, 1000));
  // The refresh builds the variation series; the probability mode needs it before that.
  if (mode == AbnormalMode::GammaDrop && !sample.empty()) {
    variants.setVariants(sample);
    variants.dropAbnormals(parseOr(gamma1Text, 0), parseOr(gamma2Text, 0));
    if (variants.count() == 0)
      sample.Clear();
    else
      sample.dropAbnormalsOutOfInterval(variants.xs().front(), variants.xs().back());
  }
  constexpr double kCopy = 0.1;
  reportProgress(progress, kCopy);
  refresh(progressPart(progress, kCopy, 1));
}

void TSampleAnalysis::refresh(const Progress& progress) {
  // The shares of the steps as a sample of many distinct values takes them: the variation
  // series, the classes with the first law fit, the characteristics, the suggested law's fit.
  // The working sample keeps its positions, so a power may leave it out of order; the series
  // counts equal neighbours and wants them sorted. A sorted sample is taken as it is.
  const std::vector<long double>& values = sample.data();
  if (sample.knownSorted() || std::is_sorted(values.begin(), values.end())) {
    variants.setVariants(sample);
  } else {
    TValues sorted = sample.Clone();
    sorted.QuickSort();
    variants.setVariants(sorted);
  }
  reportProgress(progress, 0.2);
  if (sample.empty()) return;
  try {
    if (variants.m_Total > 0) {
      classCountChanged(progressPart(progress, 0.2, 0.55));
      reportProgress(progress, 0.55);
      showCharacteristics();
      reportProgress(progress, 0.65);
    }
    findLaw(progressPart(progress, 0.65, 1));
  } catch (...) {
    rethrowWithCause();
  }
  reportProgress(progress, 1);
}

void TSampleAnalysis::rethrowWithCause() const {
  // The characteristics' errors divide by n - 1, n - 2 and n - 3, and the classes need a
  // spread: the faults of such a sample say only how it failed, the cause is told here.
  std::string cause;
  const long long n = variants.m_Total;
  if (n > 0 && n < kMinCharacteristicsValues) {
    cause = "the sample has " + std::to_string(n) + (n == 1 ? " value" : " values") +
            "; the characteristics need at least " + std::to_string(kMinCharacteristicsValues) +
            ".";
  } else if (n > 0 && variants.count() == 1) {
    cause = "all " + std::to_string(n) + " values are " + formatGeneral(variants.xs().front()) +
            "; the characteristics and the classes need values that differ.";
  }
  try {
    throw;
  } catch (const Cancelled&) {
    throw;
  } catch (const FloatError& e) {
    if (cause.empty()) throw;
    clearFpFaults();
    throw FloatError(e.kind(), cause);
  } catch (const Error& e) {
    if (cause.empty()) throw;
    throw explained(e.what(), cause);
  }
}

int32_t TSampleAnalysis::classCountToUse() const {
  const int32_t automatic = TVariants::calcClassCount(variants.m_Total);
  long long k = automatic;
  if (setClassCount && !parseInteger(classCountText, k)) k = automatic;
  if (k <= 0 || k > std::numeric_limits<int32_t>::max()) k = automatic;
  return static_cast<int32_t>(k);
}

void TSampleAnalysis::classCountChanged(const Progress& progress) {
  const int32_t k = classCountToUse();
  classCountText = std::to_string(k);
  // A typed count the values cannot fill is refused before a class is made: a hundred million
  // classes of ten values would take gigabytes and seconds only to fail the same way.
  if (k > variants.m_Total || k > kMaxClassCount) throw classCountError();
  requireMemory(classesBytes(k));
  classes.setClasses(variants, k);
  showHistogram();
  fnModeChanged(progress);
  setChartScale(classes);
}

void TSampleAnalysis::showHistogram() {
  if (classes.m_Total <= 0) return;
  FpScope fp;
  std::vector<ChartPoint> points;
  points.reserve(classes.count() + 1);
  const long double total = classes.m_Total;
  for (int i = 0; i < classes.count(); ++i)
    points.push_back(chartPoint(classes.xs()[i], classes.ns()[i] / total));
  // The closing point's right edge can overflow for values at the end of the extended range.
  const long double end = classes.xs().back() + classes.m_Width;
  fp.check(end);
  points.push_back(chartPoint(end, classes.ns().back() / total));
  histogram = std::move(points);
}

void TSampleAnalysis::fnModeChanged(const Progress& progress) {
  showFn(fnByClasses ? classes : variants, progress);
}

void TSampleAnalysis::showFn(const TVariants& series, const Progress& progress) {
  // The steps are made as a chart draws them; here only the end of the last one is checked.
  if (series.m_Total > 0) empirical = std::make_shared<const TEmpiricalSteps>(series);
  // A pass over the frequencies, next to the law's fit that passes over every variant several
  // times.
  constexpr double kDrawn = 0.05;
  reportProgress(progress, kDrawn);
  lawChosen(progressPart(progress, kDrawn, 1));
}

void TSampleAnalysis::lawChosen(const Progress& progress) {
  law = makeLaw(lawIndex);
  updateLaw(progress);
  // Another law's density reaches another height.
  setChartScale(classes);
}

void TSampleAnalysis::updateLaw(const Progress& progress) {
  const std::string levelText = formatGeneral(level);
  curves = LawCurves();
  kolmogorovP.reset();
  pearsonP.reset();
  pearsonUntested = false;
  if (!law || variants.m_Total <= 0 || variants.count() == 0) {
    lawParamsText = "Law was not selected";
    return;
  }
  const std::string item = kLawItems[lawIndex];
  auto verdict = [&](bool accepted) {
    return accepted ? "H0: Fn(x)=F(x) is accepted (" + levelText + ")"
                    : "H0: Fn(x)=F(x) is rejected, significance level is equal to " + levelText;
  };
  try {
    FpScope fp;
    // The parameters and Kolmogorov's criterion each pass over every variant; Pearson's
    // criterion and the curves take no time beside them.
    law->evaluateParams(variants, progressPart(progress, 0, 0.3));
    fp.check();
    reportProgress(progress, 0.3);
    // The criterion accepts when the level is at most its p-value; the statistic behind it is
    // for the label's hint.
    const KolmogorovsResult kolmogorov =
        KolmogorovsTest(variants, *law, progressPart(progress, 0.3, 0.95));
    fp.check();
    const long double pK = kolmogorov.pValue;
    const long double lambda = kolmogorov.statistic;
    reportProgress(progress, 0.95);
    criteria1Text = "Kolmogorov's criteria: " + verdict(level <= pK) + ".";
    kolmogorovP = pK;
    kolmogorovLambda = lambda;
    bool untested = false;
    try {
      const PearsonsSum sum = PearsonsMergedSum(classes, *law);
      pearsonX2 = sum.statistic;
      untested = sum.degrees <= 0;
      if (!untested) pearsonP = chiSquareUpper(sum.statistic, sum.degrees);
    } catch (const std::exception&) {
      rethrowIfOutOfMemory();
      clearFpFaults();  // a rejection without a statistic: no p-value
    }
    // Classes that leave no degree of freedom cannot reject the law, which is not the same as
    // accepting it: the line says that the law went untested.
    criteria2Text =
        untested ? kPearsonsUntestedText
                 : "Pearson's criteria: " + verdict(PearsonsCheck(classes, *law, level)) + ".";
    clearFpFaults();  // the criterion catches its own failures
    pearsonUntested = untested;

    const long double x0 = variants.xs().front();
    const long double step = (variants.xs().back() - x0) / 200;
    const long double width = classes.m_Width;
    for (int i = 0; i <= 200; ++i) {
      const long double x = x0 + i * step;
      curves.left.push_back(chartPoint(x, finiteOrThrow(law->Fleft(x))));
      curves.function.push_back(chartPoint(x, finiteOrThrow(law->F(x))));
      curves.right.push_back(chartPoint(x, finiteOrThrow(law->Fright(x))));
      curves.density.push_back(chartPoint(x, finiteOrThrow(law->ff(x) * width)));
    }
    lawParamsText = item + " law parameters: " + law->paramsToString();
  } catch (const Cancelled&) {
    throw;  // a stop is no failure of the fit
  } catch (const std::exception&) {
    clearFpFaults();
    try {
      rethrowIfOutOfMemory();
    } catch (...) {
      // Memory that ran out says nothing of the data: no verdict on the law stays shown, and
      // the failure goes on to its own message.
      lawParamsText = "Distribution law parameters: ";
      criteria1Text = criteria2Text = "Criterias: ";
      kolmogorovP.reset();
      pearsonP.reset();
      pearsonUntested = false;
      curves = LawCurves();
      law.reset();
      throw;
    }
    criteria1Text = "It is imposible to apply " + item + " law to this data";
    criteria2Text.clear();
    kolmogorovP.reset();
    pearsonP.reset();
    pearsonUntested = false;
    law.reset();
  }
}

std::string TSampleAnalysis::criteria1Hint() const {
  return kolmogorovP ? verdictHint({"lambda", kolmogorovLambda, *kolmogorovP}, 4) : "";
}

std::string TSampleAnalysis::criteria2Hint() const {
  if (pearsonUntested && !criteria2Text.empty()) return kPearsonsUntestedHint;
  return pearsonP ? verdictHint({"X^2", pearsonX2, *pearsonP}, 4) : "";
}

int TSampleAnalysis::suggestedLaw() const {
  long double dE = 0, dA = 0;
  const long double e = variants.Excess(&dE);
  const long double a = variants.AsymetricalCoefficent(&dA);
  if (tTest(a, 0, dA) && tTest(e, 0, dE)) return 0;
  if (tTest(a, 2, dA) && tTest(e, 6, dE)) return 1;
  if (tTest(a, 0, dA) && tTest(e, -1.2L, dE)) return 2;
  return kLawNotDefined;
}

int TSampleAnalysis::findLaw(const Progress& progress) {
  const int suggestion = suggestedLaw();
  if (suggestion != lawIndex) {
    lawIndex = suggestion;
    lawChosen(progress);
  }
  return suggestion;
}

void TSampleAnalysis::setChartScale(const TVariants& series) {
  if (!histogramTab || series.count() == 0) {
    chartMaximum = 1.01L;
    return;
  }
  // The fitted density shares the histogram's axis; its peak may stand above the bars.
  long double top = series.getMax();
  for (const ChartPoint& p : curves.density)
    if (std::isfinite(p.y) && p.y > top) top = p.y;
  chartMaximum = top + 0.01L;
}

void TSampleAnalysis::showCharacteristics() {
  static const char* const captions[7] = {
      "Average",  "Standard Deviation", "Skewness",           "Coefficient of variation",
      "Kurtosis", "Antikurtosis",       "Absolute digression"};
  CharacteristicsGrid grid;
  grid[0] = {"", "Left edge (0.05)", "Value", "Right edge (0.05)", "Quadratic Average of values"};
  const long double average = variants.Average();
  const bool zeroMean = std::fabs(average) <= 1e-9L;
  for (int r = 0; r < 7; ++r) {
    // The coefficient of variation divides by the mean: no row for a zero mean.
    if (r == 3 && zeroMean) continue;
    const Characteristic c = characteristic(variants, r);
    grid[r + 1] = {captions[r], fixed4(finiteOrThrow(c.left)), fixed4(finiteOrThrow(c.value)),
                   fixed4(finiteOrThrow(c.right)), fixed4(finiteOrThrow(c.error))};
  }
  characteristicsGrid = grid;
  characteristicsShown = true;
}

bool TSampleAnalysis::doPositive(const Progress& progress) {
  if (sample.empty() || !(sample.data().front() < 0)) return false;
  const long double shift = sample.data().front() - 0.001L;
  transformAll(
      sample, [shift](long double x) { return x - shift; }, progress);
  return true;
}

void TSampleAnalysis::transformLn(const Progress& progress) {
  TValues before = sample.Clone();
  // The shift, when there is one, is a subtraction per value; the logarithms take longer.
  constexpr double kShifted = 0.2;
  try {
    doPositive(progressPart(progress, 0, kShifted));
    transformAll(
        sample,
        [](long double x) {
          // The logarithm of zero counts as an invalid operation, like that of a negative number.
          if (!(x > 0)) throw FloatError(FloatError::Kind::Invalid);
          return std::log(x);
        },
        progressPart(progress, kShifted, 1));
  } catch (...) {
    sample = std::move(before);
    throw;
  }
}

void TSampleAnalysis::transformExp(const Progress& progress) {
  transformAll(
      sample, [](long double x) { return std::exp(x); }, progress);
}

void TSampleAnalysis::transformStandard(const Progress& progress) {
  if (sample.empty()) return;
  TValues copy = sample.Clone();
  reportProgress(progress, 0.1);
  copy.MakeStandard();
  reportProgress(progress, 1);
  sample = std::move(copy);
}

void TSampleAnalysis::transformPower(long double p, const Progress& progress) {
  transformAll(
      sample, [p](long double x) { return powerOf(x, p); }, progress);
}

}  // namespace statorium
