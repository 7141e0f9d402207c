// Random series of the three laws, their files, and the check of the estimates.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "core/base/numtext.h"
#include "core/model/variants.h"
#include "core/numeric/quantiles.h"
#include "core/session/series.h"
#include "tests/core/errortext.h"
#include "tests/support/near.h"
#include "tests/support/tempdir.h"

namespace statorium {
namespace {

using test::TempDir;

struct Moments {
  long double mean = 0, deviation = 0;
};

Moments momentsOf(const std::vector<long double>& xs, long double power = 1) {
  Moments m;
  for (long double x : xs) m.mean += std::pow(x, power);
  m.mean /= xs.size();
  for (long double x : xs)
    m.deviation += (std::pow(x, power) - m.mean) * (std::pow(x, power) - m.mean);
  m.deviation = std::sqrt(m.deviation / (xs.size() - 1));
  return m;
}

// 10^5 values per seed; every bound is five standard errors wide, which a correct generator
// misses less than once in a million runs.
TEST(Series, GeneratedValuesFollowTheirLaws) {
  const int n = 100000;
  const long double root = std::sqrt(static_cast<long double>(n));
  for (uint64_t seed : {1u, 2u, 3u}) {
    TRandomSource random(seed);
    // Exponential with rate 0.5: mean 2, standard deviation 2.
    TValues e;
    ExponentialSeries(0.5, n, e, random);
    const Moments me = momentsOf(e.data());
    EXPECT_NEAR_ABS(me.mean, 2.0, 5 * 2 / root) << seed;
    EXPECT_NEAR_ABS(me.deviation, 2.0, 5 * 2 * 2 / root);
    EXPECT_GE(*std::min_element(e.data().begin(), e.data().end()), 0);
    // Normal with sigma 100.3 and m 35.2.
    TValues g;
    NormalSeries(100.3, 35.2, n, g, random);
    const Moments mg = momentsOf(g.data());
    EXPECT_NEAR_ABS(mg.mean, 35.2, 5 * 100.3 / root);
    EXPECT_NEAR_ABS(mg.deviation, 100.3, 5 * 100.3 / std::sqrt(2.0 * n));
    // Weibull with a 10.5 and b 4.2: x^b is exponential with mean a.
    TValues w;
    WeibullSeries(10.5, 4.2, n, w, random);
    const Moments mw = momentsOf(w.data(), 4.2L);
    EXPECT_NEAR_ABS(mw.mean, 10.5, 5 * 10.5 / root);
  }
}

// A drawn u of 0 would give x = 0, whose logarithm the law's fit takes; about one draw in a
// million is 0. The series is made just long enough to reach the first such draw of seed 1.
TEST(Series, WeibullSeriesHoldOnlyPositiveValues) {
  TRandomSource probe(1);
  int draws = 1;
  while (probe.nextU() != 0) ++draws;
  TRandomSource random(1);
  TValues w;
  WeibullSeries(10.5, 4.2, draws, w, random);
  EXPECT_GT(*std::min_element(w.data().begin(), w.data().end()), 0);
}

TEST(Series, TheSameSeedGivesTheSameSeries) {
  TRandomSource a(42), b(42), c(43);
  const TValues x = generateSeries(SeriesLaw::Normal, {1, 0}, 50, a);
  EXPECT_EQ(x.data(), generateSeries(SeriesLaw::Normal, {1, 0}, 50, b).data());
  EXPECT_NE(x.data(), generateSeries(SeriesLaw::Normal, {1, 0}, 50, c).data());
}

// The generators draw all their numbers first and compute the values on two threads: the
// values, and the numbers drawn, are those of drawing and computing one value after the other.
TEST(Series, ValuesAreThoseOfOneDrawAfterTheOther) {
  for (const int n : {7, 50000}) {
    SCOPED_TRACE(n);
    TRandomSource random(11), plain(11);
    const TValues normal = generateSeries(SeriesLaw::Normal, {15, 100}, n, random);
    const TValues exponential = generateSeries(SeriesLaw::Exponential, {0.3, 0}, n, random);
    ASSERT_EQ(normal.count(), n);
    ASSERT_EQ(exponential.count(), n);
    for (int i = 0; i < n; ++i) {
      long double u = plain.nextU();
      while (u == 0) u = plain.nextU();
      ASSERT_EQ(normal.data()[i], 100 + 15.0 * (u <= 0.5L ? U(u) : -U(1 - u))) << i;
    }
    const long double inverse = 1 / static_cast<long double>(0.3);
    for (int i = 0; i < n; ++i)
      ASSERT_EQ(exponential.data()[i], -std::log(1 - plain.nextU()) * inverse) << i;
    EXPECT_EQ(random.nextU(), plain.nextU());
  }
}

// A long series drawn with a progress display is drawn a chunk at a time: the values, and the
// numbers left to draw after it, are those of one call without the display; the reports rise
// to 1, and a stop at any report ends the drawing with Cancelled.
TEST(Series, ALongSeriesReportsAsItIsDrawnAndStopsWhenAsked) {
  const int n = (1 << 21) + 123;  // two whole chunks and a part
  for (const SeriesLaw law : {SeriesLaw::Exponential, SeriesLaw::Normal, SeriesLaw::Weibull}) {
    SCOPED_TRACE(static_cast<int>(law));
    const SeriesParameters p = law == SeriesLaw::Exponential ? SeriesParameters{0.3, 0}
                               : law == SeriesLaw::Normal    ? SeriesParameters{15, 100}
                                                             : SeriesParameters{10.5, 4.2};
    TRandomSource plain(21), shown(21);
    const TValues expected = generateSeries(law, p, n, plain);
    std::vector<double> reports;
    const TValues drawn = generateSeries(law, p, n, shown, [&](double done) {
      reports.push_back(done);
      return true;
    });
    ASSERT_EQ(drawn.data(), expected.data());
    EXPECT_EQ(shown.nextU(), plain.nextU());
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_EQ(reports.back(), 1.0);
    for (const int stopAt : {1, 3}) {
      TRandomSource random(21);
      int calls = 0;
      EXPECT_THROW(generateSeries(law, p, n, random, [&](double) { return ++calls < stopAt; }),
                   Cancelled);
      EXPECT_EQ(calls, stopAt);
    }
  }
}

// What lets the normal generator draw its numbers before computing: no draw it keeps has a
// quantile that fails or is not finite.
TEST(Series, EveryDrawHasAFiniteNormalQuantile) {
  for (int k = 1; k < 1000000; ++k) {
    const long double u = static_cast<long double>(k) / 1000000.0L;
    const long double q = u <= 0.5L ? U(u) : -U(1 - u);
    ASSERT_TRUE(std::isfinite(q)) << k;
  }
}

TEST(Series, SavedSeriesAreTheSampleTextFile) {
  TempDir dir;
  TValues values(std::vector<long double>{0.0L, -0.0L, 1.5L, -0.00125L, 1e-300L, -1e4000L,
                                          999999999999999.5L, 0x1p-22L, 123.456L});
  TRandomSource random(3);
  const TValues normal = generateSeries(SeriesLaw::Normal, {15, 100}, 10000, random);
  for (long double v : normal.data()) values.Add(v);
  saveSeries(values, dir.file("fast.txt"));
  values.SaveToFile(dir.file("plain.txt"));
  const auto bytes = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(bytes(dir.file("fast.txt")), bytes(dir.file("plain.txt")));
  EXPECT_EQ(bytes(dir.file("fast.txt")).substr(0, 26), "  0.00000000000000E+0000\r\n");
  saveSeries(TValues(), dir.file("empty.txt"));
  EXPECT_EQ(bytes(dir.file("empty.txt")), "");
}

TEST(Series, UniformNumbersAreMillionthsBelowOne) {
  TRandomSource random(7);
  for (int i = 0; i < 100000; ++i) {
    const long double u = random.nextU();
    ASSERT_GE(u, 0);
    ASSERT_LT(u, 1);
    ASSERT_LT(std::fabs(std::round(u * 1000000) - u * 1000000), 1e-6L);
  }
}

TEST(Series, SizeAndParameterTexts) {
  EXPECT_EQ(parseSeriesSize(" 100 "), 100);
  EXPECT_EQ(parseSeriesSize("abc"), 1);
  EXPECT_EQ(parseSeriesSize("0"), 0);
  EXPECT_EQ(parseSeriesSize("-5"), -5);
  DecimalSeparatorScope comma(',');
  const SeriesParameters ok = parseSeriesParameters(SeriesLaw::Normal, "100,3", "35,2");
  EXPECT_DOUBLE_EQ(ok.first, 100.3);
  EXPECT_DOUBLE_EQ(ok.second, 35.2);
  const SeriesParameters bad = parseSeriesParameters(SeriesLaw::Normal, "100,3", "x");
  EXPECT_EQ(bad.first, 0);
  EXPECT_EQ(bad.second, 0);
}

TEST(Series, ZeroParametersFailOrGiveZeros) {
  TRandomSource random(1);
  TValues v;
  EXPECT_EQ(test::errorText([&] { ExponentialSeries(0, 10, v, random); }),
            "Floating point division by zero");
  EXPECT_EQ(test::errorText([&] { WeibullSeries(10, 0, 10, v, random); }),
            "Floating point division by zero");
  EXPECT_TRUE(v.empty());
  NormalSeries(0, 0, 5, v, random);
  EXPECT_EQ(v.data(), std::vector<long double>(5, 0));
  TValues none;
  ExponentialSeries(0.3, 0, none, random);
  EXPECT_TRUE(none.empty());
}

// A rate or shape that divides by zero names its field, the text that is no number, and what
// to enter; the fault's text comes first, as the generators give it.
TEST(Series, AParameterThatDividesByZeroIsNamed) {
  const std::string fault = std::string(test::kDivByZero) + ": ";
  const struct {
    SeriesLaw law;
    const char *first, *second;
    std::string error;
  } cases[] = {
      {SeriesLaw::Exponential, "abc", "",
       fault + "λ \"abc\" is not a number, so every parameter counts as 0; enter a positive "
               "number for λ."},
      {SeriesLaw::Exponential, "0", "", fault + "λ is 0; enter a positive number for it."},
      {SeriesLaw::Weibull, "10.5", "x",
       fault + "β \"x\" is not a number, so every parameter counts as 0; enter a positive "
               "number for β."},
      {SeriesLaw::Weibull, "a", "4.2",
       fault + "α \"a\" is not a number, so every parameter counts as 0; enter a positive "
               "number for α."},
      {SeriesLaw::Weibull, "10.5", "0", fault + "β is 0; enter a positive number for it."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    TRandomSource random(1);
    const SeriesParameters p = parseSeriesParameters(c.law, c.first, c.second);
    EXPECT_EQ(test::errorText([&] { generateSeries(c.law, p, 10, random); }), c.error);
  }
  // The normal law divides by nothing: a text that is no number gives zeros, as before.
  TRandomSource random(1);
  const SeriesParameters zero = parseSeriesParameters(SeriesLaw::Normal, "x", "1");
  EXPECT_EQ(zero.unparsed, "σ \"x\"");
  EXPECT_EQ(generateSeries(SeriesLaw::Normal, zero, 3, random).data(),
            (std::vector<long double>{0, 0, 0}));
}

// The folders a new series path makes are reported, so that a creation that writes nothing
// (cancelled, failed) can take them away again; folders that were there, or hold a file, stay.
TEST(Series, TheFoldersOfAnUnwrittenSeriesGoAgain) {
  TempDir dir;
  const std::string root = dir.file("data");
  std::vector<std::string> created;
  const std::string path = newSeriesPath(root, "30000000", SeriesLaw::Normal, &created);
  EXPECT_EQ(created, (std::vector<std::string>{root, root + "/30000000"}));
  removeEmptyFolders(created);
  EXPECT_FALSE(std::filesystem::exists(root));
  // Where "data" is there already, only the size's folder is new; a folder with a file stays.
  const std::string kept = newSeriesPath(root, "100", SeriesLaw::Normal);
  TValues({1}).SaveToFile(kept);
  newSeriesPath(root, "200", SeriesLaw::Normal, &created);
  EXPECT_EQ(created, (std::vector<std::string>{root + "/200"}));
  removeEmptyFolders(created);
  removeEmptyFolders({root, root + "/100"});
  EXPECT_FALSE(std::filesystem::exists(root + "/200"));
  EXPECT_TRUE(std::filesystem::exists(kept));
}

TEST(Series, FilesTakeTheNextFreeCounterAndNeverReplaceOne) {
  TempDir dir;
  const std::string root = dir.file("data");
  const std::string first = newSeriesPath(root, "100", SeriesLaw::Exponential);
  EXPECT_EQ(first, root + "/100/EXP1");
  TValues({1}).SaveToFile(first);
  EXPECT_EQ(newSeriesPath(root, "100", SeriesLaw::Exponential), root + "/100/EXP2");
  EXPECT_EQ(newSeriesPath(root, "100", SeriesLaw::Normal), root + "/100/NORM1");
  EXPECT_EQ(newSeriesPath(root, " 100 ", SeriesLaw::Weibull), root + "/ 100 /WEIB1");
  EXPECT_TRUE(std::filesystem::is_directory(root + "/ 100 "));
}

TEST(Series, ASizeTextCannotLeaveTheDataFolder) {
  TempDir dir;
  const std::string root = dir.file("data");
  for (const char* text : {"../../x", "..", ".", "a/b", "  "})
    EXPECT_EQ(newSeriesPath(root, text, SeriesLaw::Normal).rfind(root + "/", 0), 0u) << text;
  EXPECT_EQ(newSeriesPath(root, "../../x", SeriesLaw::Normal), root + "/1/NORM1");
}

TEST(Series, ASizeTooLargeForACountNamesItsFolderByTheCountUsed) {
  TempDir dir;
  const std::string root = dir.file("data");
  ASSERT_EQ(parseSeriesSize("99999999999"), 1);
  EXPECT_EQ(newSeriesPath(root, "99999999999", SeriesLaw::Normal), root + "/1/NORM1");
  EXPECT_EQ(newSeriesPath(root, " -99999999999 ", SeriesLaw::Normal), root + "/1/NORM1");
  // Other texts keep naming their folders as typed.
  EXPECT_EQ(newSeriesPath(root, "2147483647", SeriesLaw::Weibull), root + "/2147483647/WEIB1");
  EXPECT_EQ(newSeriesPath(root, "abc", SeriesLaw::Weibull), root + "/abc/WEIB1");
}

TEST(Series, DataFolderBesideTheProgramOnlyWhereItWasBuiltAndMayWrite) {
  struct Case {
    bool writable, installed;
    std::string userData, expected;
  } cases[] = {
      {true, false, "/home/u/.local/share/statorium", "/opt/st/bin/data"},
      {false, false, "/home/u/.local/share/statorium", "/home/u/.local/share/statorium/data"},
      {true, true, "/home/u/.local/share/statorium", "/home/u/.local/share/statorium/data"},
      {false, true, "/home/u/.local/share/statorium", "/home/u/.local/share/statorium/data"},
      // No data location of the user's: the program's folder is all there is.
      {false, true, "", "/opt/st/bin/data"},
  };
  for (const Case& c : cases) {
    SeriesHome home{"/opt/st/bin", c.writable, c.installed, c.userData};
    EXPECT_EQ(seriesDataFolder(home), c.expected)
        << "writable " << c.writable << ", installed " << c.installed;
  }
}

TEST(Series, EvaluationLines) {
  TRandomSource random(11);
  TValues e = generateSeries(SeriesLaw::Exponential, {0.3, 0}, 1000, random);
  e.QuickSort();
  const std::vector<std::string> lines = evaluateSeries(SeriesLaw::Exponential, {0.3, 0}, e);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("L = 0.", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("L = L0: accepted ", 0), 0u) << lines[1];
  // A rate far from the generating one is rejected.
  EXPECT_EQ(evaluateSeries(SeriesLaw::Exponential, {3, 0}, e)[1].rfind("L = L0: rejected ", 0), 0u);
  TValues g = generateSeries(SeriesLaw::Normal, {100.3, 35.2}, 1000, random);
  g.QuickSort();
  const std::vector<std::string> normal = evaluateSeries(SeriesLaw::Normal, {100.3, 35.2}, g);
  ASSERT_EQ(normal.size(), 4u);
  EXPECT_EQ(normal[0].rfind("S = ", 0), 0u);
  EXPECT_EQ(normal[1].rfind("m = ", 0), 0u);
  EXPECT_EQ(normal[2].rfind("S = S0: ", 0), 0u);
  EXPECT_EQ(normal[3].rfind("m = m0: ", 0), 0u);
  EXPECT_TRUE(evaluateSeries(SeriesLaw::Normal, {1, 1}, TValues()).empty());
}

// The normal and exponential laws' checks are the exact tests: the normal law's sigma by
// sum (x - m^)^2 / sigma0^2 against chi-square of N - 1, its m by Student's t of N - 1 (R's
// t.test), the exponential law's lambda by 2 lambda0 sum x against chi-square of 2 N. The
// number of the verdict is the normal score of the test's tail probability, of the sign of
// p0 - p^. Expected values from R 4.2: pchisq, pt, qnorm.
TEST(Series, ExactParameterChecks) {
  const std::vector<long double> normal = {9.1, 11.4, 10.2, 8.7, 12.9, 10.8, 9.6, 11.1, 7.9, 10.5};
  const std::vector<long double> exponential = {0.3, 1.7, 2.2, 0.9, 4.1, 0.6, 1.3, 2.8};
  const struct {
    SeriesLaw law;
    SeriesParameters truth;
    int which;
    const char* statistic;
    long double value, p, score;
    const char* verdict;
  } cases[] = {
      {SeriesLaw::Normal,
       {2, 10},
       0,
       "X^2",
       4.774L,
       0.29290511694791721L,
       1.0517699328617027L,
       "accepted 1.052"},
      {SeriesLaw::Normal,
       {1.2, 10},
       0,
       "X^2",
       13.261111111111115L,
       0.30228562942296033L,
       -1.031544333621252L,
       "accepted -1.032"},
      {SeriesLaw::Normal,
       {2, 10},
       1,
       "t",
       -0.47760925355183637L,
       0.64431417054321849L,
       -0.46167532221997987L,
       "accepted -0.462"},
      {SeriesLaw::Exponential,
       {0.5, 0},
       0,
       "X^2",
       13.9L,
       0.7876729410411254L,
       -0.26933364814417476L,
       "accepted -0.269"},
      {SeriesLaw::Exponential,
       {1.5, 0},
       0,
       "X^2",
       41.7L,
       0.00087468501988552383L,
       3.3280107156240168L,
       "rejected 3.328"},
      // Between the median of X^2's law and its mean: the score takes the sign of p0 - p^,
      // lambda0 = 0.56 below lambda^ = 0.5755 and sigma0 = 1.48 above s = 1.4566, where the
      // side of the median gave the opposite signs.
      {SeriesLaw::Exponential,
       {0.56, 0},
       0,
       "X^2",
       15.568L,
       0.96699143178658364L,
       -0.041381912991761596L,
       "accepted -0.041"},
      {SeriesLaw::Normal,
       {1.48, 10},
       0,
       "X^2",
       8.7180423666910176L,
       0.92739586890027081L,
       0.091121726886994742L,
       "accepted 0.091"},
  };
  for (const auto& c : cases) {
    TValues values(c.law == SeriesLaw::Normal ? normal : exponential);
    values.QuickSort();
    TVariants variants;
    variants.setVariants(values);
    const LawEstimates e = estimateLawParameters(c.law, variants);
    const ParameterCheck check =
        checkLawParameter(c.law, c.which, fittedScale(c.law, c.truth), e, variants);
    SCOPED_TRACE(c.verdict);
    EXPECT_EQ(check.statistic, c.statistic);
    EXPECT_NEAR_REL(check.value, c.value, 1e-13L);
    EXPECT_NEAR_REL(check.p, c.p, 1e-13L);
    EXPECT_NEAR_REL(check.score, c.score, 1e-13L);
    EXPECT_EQ(check.verdict(), c.verdict);
    EXPECT_EQ(check.accepted, c.p >= 0.05L);
  }
}

// A series far from its reference keeps a finite score: the tail probability underflows to
// below the least long double, which bounds the score.
TEST(Series, ExactCheckOfAnImpossibleSigma) {
  TRandomSource random(4);
  TValues g = generateSeries(SeriesLaw::Normal, {2, 10}, 10000, random);
  g.QuickSort();
  TVariants variants;
  variants.setVariants(g);
  const LawEstimates e = estimateLawParameters(SeriesLaw::Normal, variants);
  const ParameterCheck check = checkLawParameter(SeriesLaw::Normal, 0, {1e-6L, 10}, e, variants);
  EXPECT_FALSE(check.accepted);
  EXPECT_EQ(check.p, 0);
  EXPECT_TRUE(std::isfinite(check.score));
  EXPECT_LT(check.score, -150);
  EXPECT_GT(check.score, -151);
  EXPECT_EQ(check.hint().rfind("X^2 = ", 0), 0u) << check.hint();
}

// The a check compares like with like: over many series of 100 values it accepts in about nine
// cases of ten (it never did when a itself was compared with the estimated alpha).
TEST(Series, WeibullScaleCheckAcceptsMostGeneratedSeries) {
  int accepted = 0;
  const int runs = 200;
  for (int seed = 1; seed <= runs; ++seed) {
    TRandomSource random(seed);
    TValues w = generateSeries(SeriesLaw::Weibull, {10.5, 4.2}, 100, random);
    w.QuickSort();
    const std::vector<std::string> lines = evaluateSeries(SeriesLaw::Weibull, {10.5, 4.2}, w);
    ASSERT_EQ(lines.size(), 4u);
    accepted += lines[2].rfind("a = a0: accepted", 0) == 0;
  }
  EXPECT_GE(accepted, runs * 8 / 10);
}

// The shape check takes the variance of the estimate, not the residual variance of the line:
// 200000 values of b = 4.2 gave the estimate 4.194 and "rejected 125.861". Now its error is
// about sqrt(1.1 / 200000) 4.2 = 0.0098, and the series is accepted.
TEST(Series, WeibullShapeCheckOfALargeSeries) {
  TRandomSource random(3);
  TValues w = generateSeries(SeriesLaw::Weibull, {10.5, 4.2}, 200000, random);
  w.QuickSort();
  TVariants v;
  v.setVariants(w);
  const LawEstimates e = estimateLawParameters(SeriesLaw::Weibull, v);
  EXPECT_NEAR_ABS(e.second, 4.2, 0.03);
  EXPECT_NEAR_ABS(std::sqrt(e.secondVariance), 0.0098, 0.0002);
  const std::vector<std::string> lines = evaluateSeries(SeriesLaw::Weibull, {10.5, 4.2}, w);
  EXPECT_EQ(lines[3].rfind("b = b0: accepted", 0), 0u) << lines[3];
  EXPECT_EQ(lines[2].rfind("a = a0: accepted", 0), 0u) << lines[2];
}

// The Weibull estimates of series of 20 values average to the truth: the plot's alpha^ runs
// 1.5% low there for beta 4.2 and its beta^ 7.5% low, which the average of an experiment's
// checks finds (its a line rejected at 12.4% instead of 5%). 4000 series give each average
// within about 0.1% (alpha) and 0.3% (beta) of its expectation.
TEST(Series, WeibullEstimatesOfTwentyValuesAreUnbiased) {
  TRandomSource random(77);
  const SeriesParameters p{10.5, 4.2};
  const LawReference truth = fittedScale(SeriesLaw::Weibull, p);
  const int runs = 4000;
  long double alpha = 0, beta = 0;
  for (int i = 0; i < runs; ++i) {
    TValues w = generateSeries(SeriesLaw::Weibull, p, 20, random);
    w.QuickSort();
    TVariants v;
    v.setVariants(w);
    const LawEstimates e = estimateLawParameters(SeriesLaw::Weibull, v);
    alpha += e.first / truth.first;
    beta += e.second / truth.second;
  }
  EXPECT_NEAR_ABS(alpha / runs, 1, 0.004);
  EXPECT_NEAR_ABS(beta / runs, 1, 0.012);
}

// The scale's bias table: linear in ln N between its sizes, 1 / N beyond, no jump anywhere.
TEST(Series, WeibullScaleBias) {
  EXPECT_EQ(weibullScaleBias(5), weibullScaleBias(10));
  EXPECT_NEAR_REL(weibullScaleBias(20), -0.0741L, 1e-18L);
  const long double between = weibullScaleBias(25);
  EXPECT_LT(between, -0.0465L);
  EXPECT_GT(between, -0.0741L);
  EXPECT_NEAR_REL(weibullScaleBias(600), -0.0009L, 1e-15L);
  for (int n = 10; n < 100000; n += n / 7 + 1) {
    EXPECT_LE(std::fabs(weibullScaleBias(n + 1) - weibullScaleBias(n)), 0.015L) << n;
    EXPECT_LE(weibullScaleBias(n), weibullScaleBias(n + 1)) << n;
  }
}

// The bias of the shape estimate: the simulated table, linear in ln N between its sizes, 1 / N
// beyond, no jump anywhere.
TEST(Series, WeibullShapeBias) {
  EXPECT_EQ(weibullShapeBias(5), weibullShapeBias(10));
  EXPECT_NEAR_REL(weibullShapeBias(100), 0.9615L, 1e-18L);
  const long double between = weibullShapeBias(122);  // ln 122 is 0.49 of the way to 150
  EXPECT_GT(between, 0.9615L);
  EXPECT_LT(between, 0.9694L);
  EXPECT_NEAR_REL(weibullShapeBias(30000), 0.9994L, 1e-18L);
  EXPECT_NEAR_REL(weibullShapeBias(60000), 0.9997L, 1e-18L);
  for (int n = 10; n < 100000; n += n / 7 + 1) {
    EXPECT_LE(std::fabs(weibullShapeBias(n + 1) - weibullShapeBias(n)), 0.002L) << n;
    EXPECT_LT(weibullShapeBias(n), 1);
  }
}

}  // namespace
}  // namespace statorium
