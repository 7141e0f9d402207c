#include "tests/calibration/cases.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>

#include "core/base/errors.h"
#include "core/base/fpfault.h"
#include "core/base/numtext.h"
#include "core/base/randomsource.h"
#include "core/model/correlationtable.h"
#include "core/model/exponentlaw.h"
#include "core/model/normallaw.h"
#include "core/model/statsobject.h"
#include "core/model/uniformlaw.h"
#include "core/model/variants.h"
#include "core/model/weibulllaw.h"
#include "core/session/experiment.h"
#include "core/session/series.h"
#include "core/stats/dependence.h"
#include "core/stats/fitcriteria.h"
#include "core/stats/linearregression.h"
#include "core/stats/manyseries.h"
#include "core/stats/ndsimilarity.h"
#include "core/stats/ttest.h"
#include "core/stats/twodanalysis.h"
#include "core/stats/twoseries.h"

namespace statorium::calibration {

namespace {

using Engine = std::mt19937_64;
using Xs = std::vector<long double>;

// A verdict on one sample of size n drawn from the engine: true when it rejects. A test that
// cannot be applied to the sample throws NotApplicable, and the sample is not counted.
struct NotApplicable {};
using Verdict = std::function<bool(Engine&, int)>;

struct Case {
  std::string test, data;
  bool null;
  Verdict rejects;
  int largestSize;  // the case runs at the sizes up to this one
};

// R's textbook test for the data of a case (scripts/calibrate-r.R), or "" when it has none.
std::string rTestOf(const std::string& test) {
  static const struct {
    const char *part, *r;
  } kTests[] = {{"Kolmogorov, normal", "ks.norm"},
                {"Kolmogorov, exponential", "ks.exp"},
                {"U-criterion", "wilcox"},
                {"Two series: F-criterion", "var"},
                {"t-criterion, independent", "welch"},
                {"t-criterion, paired", "paired"},
                {"Bartlett", "bartlett"},
                {"analysis of variance", "anova"},
                {"H-criterion", "kruskal"},
                {"R <> 0", "cor"},
                {"Pair correlation", "cor"}};
  for (const auto& t : kTests)
    if (test.find(t.part) != std::string::npos && test.find("pair table") == std::string::npos)
      return t.r;
  return "";
}

// The largest size whose samples are dumped for R: 2000 samples of 100 pairs are some 10 MB of
// text per case.
constexpr int kLargestDumped = 100;

// While a sample is dumped for R, every vector drawn for it is kept here.
std::vector<Xs>* drawn = nullptr;

Xs draw(Engine& e, int n, const std::function<double(Engine&)>& one) {
  Xs x(static_cast<size_t>(n));
  for (long double& v : x) v = one(e);
  if (drawn) drawn->push_back(x);
  return x;
}

std::function<double(Engine&)> normal(double m, double s) {
  return [m, s](Engine& e) { return std::normal_distribution<double>(m, s)(e); };
}
std::function<double(Engine&)> exponential(double rate) {
  return [rate](Engine& e) { return std::exponential_distribution<double>(rate)(e); };
}
std::function<double(Engine&)> uniform(double a, double b) {
  return [a, b](Engine& e) { return std::uniform_real_distribution<double>(a, b)(e); };
}
std::function<double(Engine&)> gammaOf(double shape) {
  return [shape](Engine& e) { return std::gamma_distribution<double>(shape, 1)(e); };
}
std::function<double(Engine&)> weibull(double shape, double scale) {
  return [shape, scale](Engine& e) { return std::weibull_distribution<double>(shape, scale)(e); };
}

// Pairs of standard normal values with correlation rho, scaled and shifted.
void normalPairs(Engine& e, int n, double rho, Xs& x, Xs& y) {
  x.resize(static_cast<size_t>(n));
  y.resize(static_cast<size_t>(n));
  std::normal_distribution<double> z;
  for (int i = 0; i < n; ++i) {
    const double a = z(e), b = z(e);
    x[i] = 10 + 2 * a;
    y[i] = 10 + 2 * (rho * a + std::sqrt(1 - rho * rho) * b);
  }
  if (drawn) {
    drawn->push_back(x);
    drawn->push_back(y);
  }
}

TVariants variationSeries(Xs x) {
  std::sort(x.begin(), x.end());
  TVariants v;
  v.setVariants(TValues(std::move(x)));
  return v;
}

// The main window's fit of a law and its two criteria at 0.05: a fit that fails is a rejection
// ("It is imposible to apply ..."), as it is in the window.
template <class Law>
Verdict kolmogorov(std::function<double(Engine&)> law) {
  return [law](Engine& e, int n) {
    const TVariants v = variationSeries(draw(e, n, law));
    try {
      Law fit;
      fit.evaluateParams(v);
      return !KolmogorovsCheck(v, fit, 0.05L);
    } catch (const Error&) {
      clearFpFaults();
      return true;
    }
  };
}

template <class Law>
Verdict pearson(std::function<double(Engine&)> law) {
  return [law](Engine& e, int n) {
    const TVariants v = variationSeries(draw(e, n, law));
    try {
      Law fit;
      fit.evaluateParams(v);
      TVariants classes;
      classes.setClasses(v, TVariants::calcClassCount(v.m_Total));
      // Classes that merge into too few for a degree of freedom leave the criterion nothing
      // to measure: the window accepts such a sample untested, the calibration leaves it out.
      if (PearsonsMergedSum(classes, fit).degrees <= 0) throw NotApplicable();
      return !PearsonsCheck(classes, fit, 0.05L);
    } catch (const Error&) {
      clearFpFaults();
      return true;
    }
  };
}

bool startsWith(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

// The two-series check; `line` picks the verdict: 0 the U-criterion, 1 F, 2 t.
Verdict twoSeries(int line, bool dependent, double shift, double spread) {
  return [=](Engine& e, int n) {
    Xs x, y;
    if (dependent) {
      normalPairs(e, n, 0.5, x, y);
      for (long double& v : y) v += shift;
    } else {
      x = draw(e, n, normal(10, 2));
      y = draw(e, n, normal(10 + shift, 2 * spread));
    }
    std::vector<std::string> u, normalLines;
    TwoSeriesCheck(TValues(x), TValues(y), dependent, u, normalLines);
    const std::string& verdict = line == 0 ? u[3] : line == 1 ? normalLines[3] : normalLines[8];
    return startsWith(verdict, "Rejected");
  };
}

// Three series of n values; `which` picks Bartlett's criterion (0), the analysis of
// variance (1) or the H-criterion (2).
Verdict manySeries(int which, double thirdShift, double thirdSpread) {
  return [=](Engine& e, int n) {
    const std::vector<TValues> series = {
        TValues(draw(e, n, normal(10, 2))), TValues(draw(e, n, normal(10, 2))),
        TValues(draw(e, n, normal(10 + thirdShift, 2 * thirdSpread)))};
    const ManySeriesLines lines = ManySeriesCheck(series);
    const std::vector<std::string>& block = which == 0   ? lines.bartlett
                                            : which == 1 ? lines.variance
                                                         : lines.rank;
    return startsWith(block[3], "Rejected");
  };
}

// The two-dimensional report's verdict line `index` on n pairs made by `pairs`; `rejected`
// says which text of it rejects.
Verdict twoD(std::function<void(Engine&, int, Xs&, Xs&)> pairs, size_t index,
             std::function<bool(const std::string&)> rejected) {
  return [=](Engine& e, int n) {
    Xs x, y;
    pairs(e, n, x, y);
    T2DAnalysis a;
    TwoDimensionalAnalysis(TValues(x), TValues(y), false, a);
    return rejected(a.lines.at(index));
  };
}

std::function<void(Engine&, int, Xs&, Xs&)> correlated(double rho) {
  return [rho](Engine& e, int n, Xs& x, Xs& y) { normalPairs(e, n, rho, x, y); };
}

std::function<void(Engine&, int, Xs&, Xs&)> independentPairs(std::function<double(Engine&)> law) {
  return [law](Engine& e, int n, Xs& x, Xs& y) {
    x = draw(e, n, law);
    y = draw(e, n, law);
  };
}

bool important(const std::string& line) {
  return line.find(" - important") != std::string::npos;
}

// A series of the program's own generator (the series creation and the experiment), its
// parameters estimated, parameter `which` (0 or 1) tested against the truth.
Verdict parameterCheck(SeriesLaw law, SeriesParameters p, int which) {
  return [=](Engine& e, int n) {
    TRandomSource random(e());
    TValues series = generateSeries(law, p, n, random);
    series.QuickSort();
    TVariants v;
    v.setVariants(series);
    const LawEstimates est = estimateLawParameters(law, v);
    const LawReference truth = fittedScale(law, p);
    return !checkLawParameter(law, which, truth, est, v).accepted;
  };
}

// The experiment's pair table: two series of the law compared by the U-criterion.
Verdict pairMatch() {
  return [](Engine& e, int n) {
    TRandomSource random(e());
    const SeriesParameters p{2, 10};
    TValues a = generateSeries(SeriesLaw::Normal, p, n, random);
    TValues b = generateSeries(SeriesLaw::Normal, p, n, random);
    a.QuickSort();
    b.QuickSort();
    return startsWith(pairMatchCell(a.data(), b.data()), "-(");
  };
}

// The experiment's result line of parameter `which` (0 sigma or a, 1 m or b) after ten checks
// of series of size n of the law (normal unless said).
Verdict experimentAverage(int which, SeriesLaw law = SeriesLaw::Normal,
                          SeriesParameters parameters = {2, 10}) {
  return [which, law, parameters](Engine& e, int n) {
    TRandomSource random(e());
    ExperimentPlan plan;
    plan.law = law;
    plan.parameters = parameters;
    plan.size = n;
    plan.checks = 10;
    TExperiment experiment(plan, random);
    for (int i = 0; i < plan.checks; ++i) experiment.runCheck();
    return experiment.results().at(which).find("rejected") != std::string::npos;
  };
}

// Two statobjects of n observations of three correlated normal properties each, from the
// same law; `block` picks the covariance verdict (0), the mean verdict (1) or the first two
// statobjects' block of "Normal law check results" (2).
Verdict ndSimilarity(int block) {
  return [block](Engine& e, int n) {
    std::vector<TStatsObject> objects(2);
    for (TStatsObject& o : objects) {
      Xs x, y;
      normalPairs(e, n, 0.5, x, y);
      Xs z = draw(e, n, normal(3, 1));
      for (int i = 0; i < n; ++i) z[i] += 0.3L * x[i];
      o.addValues(TValues(x));
      o.addValues(TValues(y));
      o.addValues(TValues(z));
    }
    NSimilarityResults r;
    NSimilarityCheck(objects, r);
    const std::string& verdict = block == 0   ? r.textResults.at(3)
                                 : block == 1 ? r.textResults.at(8)
                                              : r.normalResults.at(3);
    return startsWith(verdict, "Rejected");
  };
}

Verdict pairCorrelation(double rho) {
  return [rho](Engine& e, int n) {
    Xs x, y;
    normalPairs(e, n, rho, x, y);
    return PairCorrelation(TValues(x), TValues(y)) != 0;
  };
}

// ---- Property dependence and the regressions' model checks ----------------------------------

// A statobject of n observations of three normal properties with the correlations r12, r13, r23
// (a Cholesky factor of their matrix applied to independent normal numbers), each property
// shifted by `mean`.
TStatsObject threeCorrelated(Engine& e, int n, double r12, double r13, double r23,
                             double mean = 10) {
  const double l21 = r12, l22 = std::sqrt(1 - r12 * r12);
  const double l31 = r13, l32 = (r23 - r13 * r12) / l22;
  const double l33 = std::sqrt(1 - l31 * l31 - l32 * l32);
  std::normal_distribution<double> z;
  Xs x1(static_cast<size_t>(n)), x2(static_cast<size_t>(n)), x3(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double a = z(e), b = z(e), c = z(e);
    x1[i] = mean + a;
    x2[i] = mean + l21 * a + l22 * b;
    x3[i] = mean + l31 * a + l32 * b + l33 * c;
  }
  TStatsObject obj;
  obj.addValues(TValues(std::move(x1)));
  obj.addValues(TValues(std::move(x2)));
  obj.addValues(TValues(std::move(x3)));
  return obj;
}

// "Evaluate": the partial correlation of #1 and #3 (#2 held) shown as not 0.
Verdict partialCorrelation(double r12, double r13, double r23) {
  return [=](Engine& e, int n) {
    const PropertyDependence d =
        PartialAndMultipleCorrelations(threeCorrelated(e, n, r12, r13, r23));
    return d.gPR.cell(1, 3) != reportNumber(0);
  };
}

// "Evaluate": the multiple correlation of #3 with #1 and #2 shown as not 0.
Verdict multipleCorrelation(double r13) {
  return [=](Engine& e, int n) {
    const PropertyDependence d = PartialAndMultipleCorrelations(threeCorrelated(e, n, 0.5, r13, 0));
    return d.gMR.cell(2, 1) != reportNumber(0);
  };
}

// The regression window's model check for #3 on #1 and #2 (no constant term): #3 of mean 0 and
// independent of the others is the null hypothesis of that model; "important" rejects it. The
// window runs it after a multiple correlation shown as not 0; here it runs on every sample.
Verdict regressionModel(double r13) {
  return [=](Engine& e, int n) {
    TStatsObject obj = threeCorrelated(e, n, 0.5, r13, 0, 0);
    Xs x1 = obj.Prop(0).data(), x2 = obj.Prop(1).data();
    for (long double& v : x1) v += 10;
    for (long double& v : x2) v += 5;
    TStatsObject shifted;
    shifted.addValues(TValues(std::move(x1)));
    shifted.addValues(TValues(std::move(x2)));
    shifted.addValues(obj.Prop(2));
    const TRegression r = RegressionOnOtherProperties(shifted, 2, "0.5000");
    return startsWith(r.textResults.at(0), "Regression is important");
  };
}

// The two-dimensional report's "LINEAR MODEL:" check on every sample (the report reaches it only
// after a dependence found): "Model is good." says the line explains the variance of y.
Verdict linearModel(double rho) {
  return [=](Engine& e, int n) {
    Xs x, y;
    normalPairs(e, n, rho, x, y);
    T2DAnalysis a;
    TwoDimensionalAnalysis(TValues(x), TValues(y), false, a);
    std::vector<std::string> lines;
    LinearRegression line;
    LinearRegressionStep(TValues(x), TValues(y), a.estimates, lines, line);
    return lines.back() == "Model is good.";
  };
}

// The report's "PARABOLIC MODEL:" check, its last line.
Verdict parabolicModel(std::function<void(Engine&, int, Xs&, Xs&)> pairs) {
  return [=](Engine& e, int n) {
    Xs x, y;
    pairs(e, n, x, y);
    T2DAnalysis a;
    TwoDimensionalAnalysis(TValues(x), TValues(y), false, a);
    return a.lines.back() == "Model is good.";
  };
}

// y = x^2 / 4 + normal noise over standard normal x: a curve that no straight line shows.
void parabolaPairs(Engine& e, int n, Xs& x, Xs& y) {
  std::normal_distribution<double> z;
  x.resize(static_cast<size_t>(n));
  y.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    x[i] = z(e);
    y[i] = 0.25 * x[i] * x[i] + z(e);
  }
}

std::vector<Case> dependenceCases() {
  const int all = 1 << 30;
  return {
      {"Multi-dimensional: partial correlation #1-#3", "rho12 .6, rho23 .5, rho13 .3 (partial 0)",
       true, partialCorrelation(0.6, 0.3, 0.5), all},
      {"Multi-dimensional: partial correlation #1-#3", "alternative: rho13 .5 (partial .29)", false,
       partialCorrelation(0.6, 0.5, 0.5), 1000},
      {"Multi-dimensional: multiple correlation #3", "#3 independent of #1, #2 (rho12 .5)", true,
       multipleCorrelation(0), all},
      {"Regression on the other properties: model check", "#3 of mean 0 independent of #1, #2",
       true, regressionModel(0), all},
      {"Two-dimensional: linear model check", "independent normal pairs", true, linearModel(0),
       all},
      {"Two-dimensional: parabolic model check", "independent normal pairs", true,
       parabolicModel(correlated(0)), all},
      {"Two-dimensional: parabolic model check", "alternative: y = x^2 / 4 + normal noise", false,
       parabolicModel(parabolaPairs), 1000},
  };
}

std::vector<Case> cases() {
  const int all = 1 << 30;
  const auto notNormal = [](const std::string& l) { return l == "It is not normal law."; };
  const auto notSimilar = [](const std::string& l) { return l == "Facts are not similar."; };
  return {
      {"Kolmogorov, normal law (m, sigma estimated)", "normal(10, 2)", true,
       kolmogorov<TNormalLaw>(normal(10, 2)), all},
      {"Kolmogorov, exponential law (lambda estimated)", "exponential(0.5)", true,
       kolmogorov<TExponentLaw>(exponential(0.5)), all},
      {"Kolmogorov, uniform law (a, b estimated)", "uniform(2, 5)", true,
       kolmogorov<TUniformLaw>(uniform(2, 5)), all},
      {"Kolmogorov, Weibull law (alpha, beta estimated)", "Weibull(beta 4.2, alpha 2)", true,
       kolmogorov<TWeibullsLaw>(weibull(4.2, 2)), all},
      {"Kolmogorov, normal law (m, sigma estimated)", "alternative: uniform(2, 5)", false,
       kolmogorov<TNormalLaw>(uniform(2, 5)), 1000},
      {"Pearson, normal law", "normal(10, 2)", true, pearson<TNormalLaw>(normal(10, 2)), all},
      {"Pearson, exponential law", "exponential(0.5)", true,
       pearson<TExponentLaw>(exponential(0.5)), all},
      {"Pearson, uniform law", "uniform(2, 5)", true, pearson<TUniformLaw>(uniform(2, 5)), all},
      {"Pearson, Weibull law", "Weibull(beta 4.2, alpha 2)", true,
       pearson<TWeibullsLaw>(weibull(4.2, 2)), all},
      {"Two series: U-criterion", "two normal(10, 2)", true, twoSeries(0, false, 0, 1), all},
      {"Two series: U-criterion", "alternative: second shifted by 0.25 sigma", false,
       twoSeries(0, false, 0.5, 1), 1000},
      {"Two series: F-criterion", "two normal(10, 2)", true, twoSeries(1, false, 0, 1), all},
      {"Two series: F-criterion", "alternative: second sigma 1.5 times", false,
       twoSeries(1, false, 0, 1.5), 1000},
      {"Two series: t-criterion, independent", "two normal(10, 2)", true, twoSeries(2, false, 0, 1),
       all},
      {"Two series: t-criterion, independent", "normal(10, 2) and normal(10, 4)", true,
       twoSeries(2, false, 0, 2), all},
      {"Two series: t-criterion, independent", "alternative: second shifted by 0.25 sigma", false,
       twoSeries(2, false, 0.5, 1), 1000},
      {"Two series: t-criterion, paired", "normal pairs, correlation 0.5", true,
       twoSeries(2, true, 0, 1), all},
      {"Many series: Bartlett's criterion", "three normal(10, 2)", true, manySeries(0, 0, 1), all},
      {"Many series: Bartlett's criterion", "alternative: third sigma 1.5 times", false,
       manySeries(0, 0, 1.5), 1000},
      {"Many series: analysis of variance", "three normal(10, 2)", true, manySeries(1, 0, 1), all},
      {"Many series: analysis of variance", "alternative: third shifted by 0.25 sigma", false,
       manySeries(1, 0.5, 1), 1000},
      {"Many series: H-criterion", "three normal(10, 2)", true, manySeries(2, 0, 1), all},
      {"Two-dimensional: R <> 0", "independent normal pairs", true,
       twoD(correlated(0), 6, important), all},
      {"Two-dimensional: R <> 0", "alternative: correlation 0.3", false,
       twoD(correlated(0.3), 6, important), 1000},
      {"Two-dimensional: Ro <> 0", "independent normal pairs", true,
       twoD(correlated(0), 8, important), all},
      {"Two-dimensional: normal law check", "normal pairs, correlation 0.6", true,
       twoD(correlated(0.6), 13, notNormal), all},
      {"Two-dimensional: normal law check", "alternative: uniform x uniform", false,
       twoD(independentPairs(uniform(0, 1)), 13, notNormal), 1000},
      {"Two-dimensional: normal law check", "alternative: exponential x exponential", false,
       twoD(independentPairs(exponential(1)), 13, notNormal), 1000},
      {"Two-dimensional: similarity", "normal pairs, correlation 0.5, equal laws", true,
       twoD(correlated(0.5), 18, notSimilar), all},
      {"Pair correlation kept (multi-dimensional)", "independent normal pairs", true,
       pairCorrelation(0), all},
      {"Series check: exponential lambda = lambda0", "program's generator, lambda 0.5", true,
       parameterCheck(SeriesLaw::Exponential, {0.5, 0}, 0), all},
      {"Series check: normal sigma = sigma0", "program's generator, sigma 2, m 10", true,
       parameterCheck(SeriesLaw::Normal, {2, 10}, 0), all},
      {"Series check: normal m = m0", "program's generator, sigma 2, m 10", true,
       parameterCheck(SeriesLaw::Normal, {2, 10}, 1), all},
      {"Series check: Weibull a = a0", "program's generator, a 10.5, b 4.2", true,
       parameterCheck(SeriesLaw::Weibull, {10.5, 4.2}, 0), all},
      {"Series check: Weibull b = b0", "program's generator, a 10.5, b 4.2", true,
       parameterCheck(SeriesLaw::Weibull, {10.5, 4.2}, 1), all},
      {"Experiment pair table: U-criterion", "two series of the program's normal generator", true,
       pairMatch(), all},
      {"Multi-dimensional similarity: covariances", "two statobjects of 3 normal properties", true,
       ndSimilarity(0), all},
      {"Multi-dimensional similarity: means", "two statobjects of 3 normal properties", true,
       ndSimilarity(1), all},
      {"Multi-dimensional similarity: normal law check results",
       "two statobjects of 3 normal properties", true, ndSimilarity(2), all},
      // Last, so that the cases before keep their seeds.
      {"Pearson, normal law", "alternative: uniform(2, 5)", false,
       pearson<TNormalLaw>(uniform(2, 5)), 1000},
      {"Experiment average: sigma = sigma0", "10 series of the program's generator, sigma 2", true,
       experimentAverage(0), 1000},
      {"Experiment average: m = m0", "10 series of the program's generator, sigma 2, m 10", true,
       experimentAverage(1), 1000},
      // Kolmogorov's criterion by the law of the distance from a fitted law, and the Weibull
      // averages with both estimates' bias corrected.
      {"Kolmogorov, exponential law (lambda estimated)", "alternative: gamma(2)", false,
       kolmogorov<TExponentLaw>(gammaOf(2)), 1000},
      {"Experiment average: Weibull a = a0", "10 series of the program's generator, a 10.5, b 4.2",
       true, experimentAverage(0, SeriesLaw::Weibull, {10.5, 4.2}), 1000},
      {"Experiment average: Weibull b = b0", "10 series of the program's generator, a 10.5, b 4.2",
       true, experimentAverage(1, SeriesLaw::Weibull, {10.5, 4.2}), 1000},
  };
}

// Every case: the cases above, then the dependence cases (appended, so that the earlier cases
// keep their seeds).
std::vector<Case> allCases() {
  std::vector<Case> all = cases();
  for (Case& c : dependenceCases()) all.push_back(std::move(c));
  return all;
}

}  // namespace

std::vector<Result> runAll(const Options& options) {
  std::vector<Result> out;
  const std::vector<Case> all = allCases();
  for (size_t c = 0; c < all.size(); ++c) {
    const Case& k = all[c];
    if (!options.only.empty() && k.test.find(options.only) == std::string::npos) continue;
    for (const int n : options.sizes) {
      if (n > k.largestSize) continue;
      // Each case and size draws from its own seed.
      Engine engine(options.seed * 1000003u + c * 1009u + static_cast<uint64_t>(n));
      Result r{k.test, k.data, k.null, n, 0, options.samples};
      const std::string rTest = rTestOf(k.test);
      std::FILE* dump = nullptr;
      if (!options.dumpDir.empty() && !rTest.empty() && n <= kLargestDumped) {
        const std::string path =
            options.dumpDir + "/" + std::to_string(c) + "_" + std::to_string(n) + ".txt";
        dump = std::fopen(path.c_str(), "w");
        if (dump)
          std::fprintf(dump, "%s\n%s\n%s\n%d\n", rTest.c_str(), k.test.c_str(), k.data.c_str(), n);
      }
      std::vector<Xs> vectors;
      drawn = dump ? &vectors : nullptr;
      for (int s = 0; s < options.samples; ++s) {
        vectors.clear();
        bool rejected;
        try {
          rejected = k.rejects(engine, n);
        } catch (const NotApplicable&) {
          clearFpFaults();
          --r.samples;
          rejected = false;
        } catch (const Error&) {
          clearFpFaults();
          rejected = true;  // a failure gives no acceptance
        }
        r.rejected += rejected;
        // One line per sample: its vectors separated by ";", the values by ",".
        for (size_t v = 0; dump && v < vectors.size(); ++v) {
          for (size_t i = 0; i < vectors[v].size(); ++i)
            std::fprintf(dump, i ? ",%.17Lg" : "%.17Lg", vectors[v][i]);
          std::fputs(v + 1 < vectors.size() ? ";" : "\n", dump);
        }
      }
      drawn = nullptr;
      if (dump) std::fclose(dump);
      out.push_back(r);
    }
  }
  return out;
}

Interval wilson(int k, int n) {
  const double z = 1.959963984540054, p = static_cast<double>(k) / n;
  const double centre = (p + z * z / (2.0 * n)) / (1 + z * z / n);
  const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4.0 * n * n)) / (1 + z * z / n);
  return {centre - half, centre + half};
}

}  // namespace statorium::calibration
