#include "core/session/series.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "core/base/errors.h"
#include "core/base/exactformat.h"
#include "core/base/fpfault.h"
#include "core/base/largearray.h"
#include "core/base/numtext.h"
#include "core/base/parallel.h"
#include "core/io/safefile.h"
#include "core/model/exponentlaw.h"
#include "core/model/normallaw.h"
#include "core/model/variants.h"
#include "core/model/weibulllaw.h"
#include "core/numeric/quantiles.h"
#include "core/session/sampleanalysis.h"
#include "core/stats/ttest.h"
#include "core/stats/verdicthint.h"

namespace statorium {

namespace {

template <class F>
void appendValues(int n, TValues& values, F next) {
  if (n <= 0) return;
  std::vector<long double> out;
  reserveLarge(out, static_cast<size_t>(n));
  FpScope fp;
  for (int i = 0; i < n; ++i) {
    out.push_back(next());
    fp.check();
  }
  for (long double v : out) values.Add(finiteOrThrow(v));
}

// Draws n uniform numbers, each 0 drawn again when `redrawZero`, in the order the generators
// draw them; kept as their millionths (TRandomSource::uniformOf gives the number).
std::vector<int32_t> drawUniform(int n, TRandomSource& random, bool redrawZero) {
  std::vector<int32_t> k;
  resizeLarge(k, static_cast<size_t>(n));
  for (int32_t& x : k) {
    x = random.nextMillionth();
    while (redrawZero && x == 0) x = random.nextMillionth();
  }
  return k;
}

// appendValues of f(u[i]) for draws made beforehand, the values shared between the cores.
// Only for a law whose values cannot fault once its parameters are finite (a fault in the
// middle would otherwise leave fewer numbers drawn than were drawn here): then the values and
// the numbers drawn are those of appendValues. A fault all the same is reported by
// appendValues itself, repeated on the same draws.
template <class F>
void appendDrawn(const std::vector<int32_t>& drawn, TValues& values, F f) {
  const size_t n = drawn.size();
  const auto u = [&](size_t i) { return TRandomSource::uniformOf(drawn[i]); };
  if (n == 0) return;
  std::vector<long double> out;
  resizeLarge(out, n);
  // Blocks of values, each part taking the next when it is done with one, so that a thread
  // the system holds back leaves more of them to the others. A value of the law's function is
  // some twenty steps (see core/base/parallel.h).
  constexpr long double kStepsPerValue = 20;
  const int parts =
      partsFor(ParallelSite::DrawnValues, kStepsPerValue * static_cast<long double>(n));
  std::vector<char> sound(static_cast<size_t>(parts), 1);
  int faults = 0;
  try {
    faults = runBlocks(parts, n, kStepsPerValue, {}, [&](const Part& part, size_t first,
                                                          size_t end) {
      for (size_t i = first; i < end; ++i) out[i] = f(u(i));
      for (size_t i = first; i < end; ++i)
        if (!std::isfinite(out[i])) sound[static_cast<size_t>(part.index)] = 0;
      fpBarrier(out);
    });
  } catch (const std::exception&) {
    faults = -1;  // told again by the one pass below
  }
  if (faults != 0 || std::find(sound.begin(), sound.end(), 0) != sound.end()) {
    size_t i = 0;
    appendValues(static_cast<int>(n), values, [&] { return f(u(i++)); });
    return;
  }
  if (values.empty()) {
    values = TValues(std::move(out));
  } else {
    for (long double v : out) values.Add(v);
  }
}

std::string trimmed(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32) --e;
  return text.substr(b, e - b);
}

std::string fixed3(long double v) {
  return formatFixed(v, 3);
}

// The sum of squared deviations from the mean, summed as deviations.
long double sumOfSquares(const TVariants& variants, long double mean) {
  const TVariantValues xs = variants.xs();
  const TVariantCounts ns = variants.ns();
  long double sum = 0;
  for (size_t i = 0; i < xs.size(); ++i) sum += ns[i] * (xs[i] - mean) * (xs[i] - mean);
  return sum;
}

}  // namespace

ParameterCheck exactCheck(const char* name, long double value, long double lower, long double upper,
                          int sign) {
  ParameterCheck c;
  c.statistic = name;
  c.value = value;
  c.p = std::min(1.0L, 2 * std::min(lower, upper));
  c.score = (sign < 0 ? -1 : 1) * std::fabs(normalScore(lower, upper));
  c.accepted = c.p >= 0.05L;
  return c;
}

void ExponentialSeries(double L, int n, TValues& values, TRandomSource& random) {
  if (n <= 0) return;
  FpScope fp;
  const long double inverse = 1 / static_cast<long double>(L);
  fp.check(inverse);
  // -ln(1 - u) / L is finite for every u drawn (1 - u >= 10^-6) and finite 1 / L.
  appendDrawn(drawUniform(n, random, false), values,
              [&](long double u) { return -std::log(1 - u) * inverse; });
}

void NormalSeries(double s, double m, int n, TValues& values, TRandomSource& random) {
  if (n <= 0) return;
  // U(0) is infinite: such a draw, one in a million, is simply drawn again. Every other draw
  // has a finite quantile, so that m + s U(u) is finite for finite s and m.
  appendDrawn(drawUniform(n, random, true), values, [&](long double u) {
    // The lower half mirrors the upper one, so that u near 1 keeps its digits in 1 - u.
    return m + s * (u <= 0.5L ? U(u) : -U(1 - u));
  });
}

void WeibullSeries(double a, double b, int n, TValues& values, TRandomSource& random) {
  if (n <= 0) return;
  FpScope fp;
  const long double power = 1 / static_cast<long double>(b);
  fp.check(power);
  appendValues(n, values, [&] {
    long double u = random.nextU();
    // u = 0 gives x = 0, a value the law takes with probability 0 and whose logarithm its fit
    // needs: one draw in a million, so most experiments of 10^6 values would fail. Drawn again.
    while (u == 0) u = random.nextU();
    return powerOf(-a * std::log(1 - u), power);
  });
}

void saveSeries(const TValues& values, const std::string& fileName) {
  SafeFileWriter out(fileName);
  constexpr size_t kLine = kFileFieldLength + 3;
  constexpr size_t kLines = 4096;
  std::vector<char> block(kLine * kLines);
  const std::vector<long double>& x = values.data();
  for (size_t start = 0; start < x.size(); start += kLines) {
    const size_t count = std::min(kLines, x.size() - start);
    char* p = block.data();
    for (size_t i = 0; i < count; ++i, p += kLine) {
      p[0] = ' ';
      writeFileField(x[start + i], p + 1);
      p[kLine - 2] = '\r';
      p[kLine - 1] = '\n';
    }
    out.write(block.data(), count * kLine);
  }
  out.commit();
}

const char* seriesPrefix(SeriesLaw law) {
  switch (law) {
    case SeriesLaw::Exponential:
      return "EXP";
    case SeriesLaw::Normal:
      return "NORM";
    case SeriesLaw::Weibull:
      return "WEIB";
  }
  return "EXP";
}

namespace {

// A whole number too large for a count: the series gets the count of an unparsable size, and
// a folder named by the digits would promise values the file does not hold.
bool integerOutOfRange(const std::string& t) {
  size_t i = !t.empty() && (t[0] == '+' || t[0] == '-') ? 1 : 0;
  if (i == t.size()) return false;
  for (size_t k = i; k < t.size(); ++k)
    if (t[k] < '0' || t[k] > '9') return false;
  int n = 0;
  return std::from_chars(t.data() + i, t.data() + t.size(), n).ec == std::errc::result_out_of_range;
}

}  // namespace

std::string seriesDataFolder(const SeriesHome& home) {
  namespace fs = std::filesystem;
  // Without a data folder of the user's the program's own is the only place there is.
  const bool besideProgram =
      (home.programFolderWritable && !home.installed) || home.userDataFolder.empty();
  return (fs::path(besideProgram ? home.programFolder : home.userDataFolder) / "data").string();
}

int parseSeriesSize(const std::string& text) {
  const std::string t = trimmed(text);
  int n = 0;
  const char* first = t.data();
  if (!t.empty() && t[0] == '+') ++first;
  const auto [ptr, ec] = std::from_chars(first, t.data() + t.size(), n);
  if (ec != std::errc() || ptr != t.data() + t.size() || first == t.data() + t.size()) return 1;
  return n;
}

SeriesParameters parseSeriesParameters(SeriesLaw law, const std::string& first,
                                       const std::string& second) {
  long double a = 0, b = 0;
  const bool two = law != SeriesLaw::Exponential;
  static const char* const kNames[3][2] = {{"λ", ""}, {"σ", "m"}, {"α", "β"}};
  const char* const* names = kNames[static_cast<int>(law)];
  SeriesParameters none;
  if (!parseLocaleNumber(first, a)) {
    none.unparsed = std::string(names[0]) + " \"" + first + "\"";
    return none;
  }
  if (two && !parseLocaleNumber(second, b)) {
    none.unparsed = std::string(names[1]) + " \"" + second + "\"";
    return none;
  }
  return {static_cast<double>(a), two ? static_cast<double>(b) : 0.0, {}};
}

TValues generateSeries(SeriesLaw law, const SeriesParameters& p, int n, TRandomSource& random,
                       const Progress& progress) {
  // A parameter typed beyond the range of the 64-bit reals arrives as an infinity, which would
  // make a series of zeros rather than one of the law: it is the overflow it came from.
  for (const double v : {p.first, p.second})
    if (!std::isfinite(v))
      throw FloatError(std::isnan(v) ? FloatError::Kind::Invalid : FloatError::Kind::Overflow);
  const auto append = [&](int count, TValues& values) {
    switch (law) {
      case SeriesLaw::Exponential:
        ExponentialSeries(p.first, count, values, random);
        break;
      case SeriesLaw::Normal:
        NormalSeries(p.first, p.second, count, values, random);
        break;
      case SeriesLaw::Weibull:
        WeibullSeries(p.first, p.second, count, values, random);
        break;
    }
  };
  TValues values;
  try {
    // A series of a typed size may take minutes: it is drawn a chunk at a time, with a report
    // (and a chance to stop) after each. Every generator draws its numbers in order, one or more
    // a value, so the chunks draw exactly what one call would and make the same values.
    constexpr int kChunk = 1 << 20;
    if (!progress || n <= kChunk) {
      append(n, values);
      reportProgress(progress, 1);
    } else {
      std::vector<long double> all;
      reserveLarge(all, static_cast<size_t>(n));
      for (int done = 0; done < n;) {
        const int count = std::min(kChunk, n - done);
        TValues chunk;
        append(count, chunk);
        all.insert(all.end(), chunk.data().begin(), chunk.data().end());
        done += count;
        reportProgress(progress, static_cast<double>(done) / n);
      }
      values = TValues(std::move(all));
    }
  } catch (const FloatError& e) {
    // The rate and the shape divide: a 0 there, typed or standing in for a text that is no
    // number, is named with what to enter.
    const bool rate = law == SeriesLaw::Exponential && p.first == 0;
    const bool shape = law == SeriesLaw::Weibull && p.second == 0;
    if (e.kind() != FloatError::Kind::DivideByZero || !(rate || shape)) throw;
    const std::string what = rate ? "λ" : "β";
    // The parameter that did not parse is the one to mend, whichever of them divides.
    if (!p.unparsed.empty())
      throw FloatError(e.kind(), p.unparsed + " is not a number, so every parameter counts as 0; "
                                              "enter a positive number for " +
                                     p.unparsed.substr(0, p.unparsed.find(' ')) + ".");
    throw FloatError(e.kind(), what + " is 0; enter a positive number for it.");
  }
  return values;
}

std::string newSeriesPath(const std::string& dataRoot, const std::string& sizeText, SeriesLaw law,
                          std::vector<std::string>* created) {
  namespace fs = std::filesystem;
  std::string folder = sizeText;
  const std::string t = trimmed(sizeText);
  if (folder.find('/') != std::string::npos || folder.find('\\') != std::string::npos ||
      t.empty() || t == "." || t == ".." || integerOutOfRange(t))
    folder = std::to_string(parseSeriesSize(sizeText));
  const fs::path dir = fs::path(dataRoot) / folder;
  std::error_code ec;
  if (created) {
    std::vector<std::string> missing;
    for (fs::path p = dir; !p.empty() && !fs::exists(fs::symlink_status(p, ec));
         p = p.parent_path()) {
      missing.insert(missing.begin(), p.string());
      if (p == p.parent_path()) break;
    }
    *created = std::move(missing);
  }
  fs::create_directories(dir, ec);
  if (ec) throw ioError(ec.value());
  const std::string prefix = seriesPrefix(law);
  for (long long k = 1;; ++k) {
    const fs::path candidate = dir / (prefix + std::to_string(k));
    if (!fs::exists(fs::symlink_status(candidate))) return candidate.string();
  }
}

void removeEmptyFolders(const std::vector<std::string>& folders) {
  std::error_code ec;
  for (auto it = folders.rbegin(); it != folders.rend(); ++it)
    if (std::filesystem::is_empty(*it, ec) && !ec) std::filesystem::remove(*it, ec);
}

long double weibullShapeBias(int32_t N) {
  // E(beta^ / beta), simulated with 40000 series of up to 100 values, 4000000 values in all
  // above, from the program's own generator; linear in ln N between the sizes.
  static const struct {
    long double n, mean;
  } kTable[] = {{10, 0.9318L},   {15, 0.9249L},   {20, 0.9244L},   {30, 0.9321L},
                {50, 0.9475L},   {70, 0.9539L},   {100, 0.9615L},  {150, 0.9694L},
                {200, 0.9742L},  {300, 0.9801L},  {500, 0.9853L},  {700, 0.9891L},
                {1000, 0.9921L}, {2000, 0.9945L}, {5000, 0.9975L}, {10000, 0.9983L},
                {30000, 0.9994L}};
  constexpr size_t kSizes = sizeof(kTable) / sizeof(kTable[0]);
  const long double n = N;
  if (n <= kTable[0].n) return kTable[0].mean;
  // Beyond the table the bias falls as 1 / N.
  if (n >= kTable[kSizes - 1].n)
    return 1 - (1 - kTable[kSizes - 1].mean) * kTable[kSizes - 1].n / n;
  size_t i = 1;
  while (kTable[i].n < n) ++i;
  const long double t = std::log(n / kTable[i - 1].n) / std::log(kTable[i].n / kTable[i - 1].n);
  return kTable[i - 1].mean + t * (kTable[i].mean - kTable[i - 1].mean);
}

long double weibullScaleBias(int32_t N) {
  // E(beta ln(alpha^ / alpha)), simulated with 40000 series of up to 100 values, 4000000 values
  // in all above, from the program's own generator (bench/weibullbias.cpp); linear in ln N
  // between the sizes. Its standard error is about 0.0005 from 300 values on, where it is
  // already that small.
  static const struct {
    long double n, mean;
  } kTable[] = {{10, -0.1556L}, {15, -0.0993L},  {20, -0.0741L},  {30, -0.0465L},  {50, -0.0275L},
                {70, -0.0159L}, {100, -0.0106L}, {150, -0.0049L}, {200, -0.0029L}, {300, -0.0018L}};
  constexpr size_t kSizes = sizeof(kTable) / sizeof(kTable[0]);
  const long double n = N;
  if (n <= kTable[0].n) return kTable[0].mean;
  // Beyond the table the bias falls as 1 / N.
  if (n >= kTable[kSizes - 1].n) return kTable[kSizes - 1].mean * kTable[kSizes - 1].n / n;
  size_t i = 1;
  while (kTable[i].n < n) ++i;
  const long double t = std::log(n / kTable[i - 1].n) / std::log(kTable[i].n / kTable[i - 1].n);
  return kTable[i - 1].mean + t * (kTable[i].mean - kTable[i - 1].mean);
}

LawEstimates estimateLawParameters(SeriesLaw law, const TVariants& variants) {
  switch (law) {
    case SeriesLaw::Exponential: {
      TExponentLaw fit;
      fit.evaluateParams(variants);
      return {fit.Lambda, fit.DLambda, 0, 0};
    }
    case SeriesLaw::Normal: {
      TNormalLaw fit;
      fit.evaluateParams(variants);
      return {fit.Sigma, fit.DSigma, fit.m, fit.Dm};
    }
    case SeriesLaw::Weibull: {
      TWeibullsLaw fit;
      fit.evaluateParams(variants);
      // The fit's Dalpha and Dbeta are residual variances of the line through the probability
      // plot, whose points are neither independent nor equally scattered: far too small, they
      // rejected b = b0 in three series of four drawn with that very b. The estimates of the
      // plot are scale-free: beta^ / beta and beta ln(alpha^ / alpha) have laws of their own
      // that depend on N alone, whose variances, simulated from 10 to 30000 values (4000 series
      // each up to 1000 values), are 1.1 / N and 1.2 / N within a few percent at every size.
      // beta^ is biased low, by 7% up to 30 values and 0.2% at 10000 (weibullShapeBias):
      // beta^ / bias is the estimate checked and reported.
      // Its variance is that of beta^ divided by the bias squared.
      // alpha^ = alpha e^(W / beta), W = beta ln(alpha^ / alpha) of mean c = weibullScaleBias(N)
      // (-0.074 at 20 values) and variance v = 1.2 / N, so that E alpha^ is about
      // alpha e^(c / beta + v / (2 beta^2)): 1.5% low at 20 values for beta 4.2, which an
      // experiment's average of many checks finds. alpha^ divided by that factor, with the
      // corrected beta, is the estimate checked and reported.
      const long double bias = weibullShapeBias(variants.m_Total);
      FpScope fp;
      const long double N = variants.m_Total;
      const long double beta = fit.beta / bias;
      const long double dBeta = kWeibullShapeVariance * beta * beta / (N * bias * bias);
      const long double spread = kWeibullScaleVariance / N;
      const long double alpha =
          fit.alpha / std::exp((weibullScaleBias(variants.m_Total) + spread / (2 * beta)) / beta);
      const long double dAlpha = kWeibullScaleVariance * alpha * alpha / (fit.beta * fit.beta * N);
      fp.check(beta, alpha, dAlpha, dBeta);
      return {alpha, dAlpha, beta, dBeta};
    }
  }
  return {};
}

std::string ParameterCheck::verdict() const {
  return std::string(accepted ? "accepted" : "rejected") + " " + fixed3(finiteOrThrow(score));
}

std::string ParameterCheck::hint() const {
  return verdictHint({statistic, value, p});
}

ParameterCheck checkLawParameter(SeriesLaw law, int which, const LawReference& truth,
                                 const LawEstimates& e, const TVariants& variants) {
  const long double N = variants.m_Total;
  const long double p0 = which == 0 ? truth.first : truth.second;
  switch (law) {
    case SeriesLaw::Exponential: {
      // 2 lambda sum x follows chi-square of 2 N degrees of freedom.
      const long double mean = variants.Average();
      FpScope fp;
      const long double x2 = 2 * p0 * N * mean;
      fp.check(x2);
      // The score's sign is that of lambda0 - lambda^, not of X^2 against its median (below
      // its mean 2 N): X^2 just above the median may still come from lambda^ above lambda0.
      return exactCheck("X^2", x2, chiSquareLower(x2, 2 * N), chiSquareUpper(x2, 2 * N),
                        p0 >= e.first ? +1 : -1);
    }
    case SeriesLaw::Normal: {
      const long double mean = variants.Average();
      FpScope fp;
      const long double squares = sumOfSquares(variants, mean);
      fp.check(squares);
      if (which == 0) {
        // sum (x - m^)^2 / sigma^2 follows chi-square of N - 1 degrees of freedom; the score
        // takes the sign of sigma0 - sigma^.
        const long double x2 = squares / (p0 * p0);
        fp.check(x2);
        return exactCheck("X^2", x2, chiSquareLower(x2, N - 1), chiSquareUpper(x2, N - 1),
                          p0 >= e.first ? +1 : -1);
      }
      // (m - m^) sqrt(N) / s follows Student's t of N - 1 degrees of freedom.
      const long double t = (p0 - mean) / std::sqrt(squares / (N - 1) / N);
      fp.check(t);
      return exactCheck("t", finiteOrThrow(t), studentUpper(-t, N - 1), studentUpper(t, N - 1),
                        t >= 0 ? +1 : -1);
    }
    case SeriesLaw::Weibull:
      break;
  }
  // The Weibull law's estimates by the probability plot: their simulated variances, normal.
  const long double estimate = which == 0 ? e.first : e.second;
  const long double variance = which == 0 ? e.firstVariance : e.secondVariance;
  ParameterCheck c;
  c.accepted = tTest(p0, estimate, variance);
  c.p = tTestPValue(p0, estimate, variance);
  FpScope fp;
  c.score = (p0 - estimate) / std::sqrt(variance);
  fp.check(c.score);
  c.statistic = "t";
  c.value = c.score;
  return c;
}

LawReference fittedScale(SeriesLaw law, const SeriesParameters& p) {
  if (law != SeriesLaw::Weibull) return {p.first, p.second};
  // The generator's a divides x^b; the law's alpha scales x, so alpha = a^(1/b).
  FpScope fp;
  const long double alpha = powerOf(p.first, 1 / static_cast<long double>(p.second));
  fp.check(alpha);
  return {finiteOrThrow(alpha), p.second};
}

std::vector<std::string> saveAndEvaluateSeries(SeriesLaw law, const SeriesParameters& p,
                                               TValues& values, const std::string& fileName,
                                               std::vector<std::optional<long double>>* pValues) {
  // Up to this many values the series is sorted in a copy while the file is written.
  constexpr int kOverlapLimit = 1 << 18;
  // Writing a value's text is some fifty steps (see core/base/parallel.h).
  const int parts = values.count() <= kOverlapLimit
                        ? partsFor(ParallelSite::SeriesFileAndCheck,
                                   50.0L * static_cast<long double>(values.count()), 2)
                        : 1;
  if (parts == 1) {
    saveSeries(values, fileName);
    if (!values.empty()) values.QuickSort();
    return evaluateSeries(law, p, values, pValues);
  }
  std::vector<std::string> lines;
  runParts(parts, [&](const Part& part) {
    if (part.index == 0) {
      saveSeries(values, fileName);
      return;
    }
    TValues sorted = values.Clone();
    if (!sorted.empty()) sorted.QuickSort();
    lines = evaluateSeries(law, p, sorted, pValues);
  });
  return lines;
}

std::vector<std::string> evaluateSeries(SeriesLaw law, const SeriesParameters& p,
                                        const TValues& sorted,
                                        std::vector<std::optional<long double>>* pValues,
                                        std::vector<std::string>* verdictHints) {
  TVariants variants;
  variants.setVariants(sorted);
  std::vector<std::string> lines;
  if (pValues) pValues->clear();
  if (verdictHints) verdictHints->clear();
  if (variants.m_Total <= 0) return lines;
  const LawEstimates e = estimateLawParameters(law, variants);
  // The p-values line up with the lines: none for an estimate, one for a check.
  const auto estimate = [&](const std::string& line) {
    lines.push_back(line);
    if (pValues) pValues->push_back(std::nullopt);
    if (verdictHints) verdictHints->emplace_back();
  };
  const LawReference truth = fittedScale(law, p);
  const auto check = [&](const std::string& prefix, int which) {
    const ParameterCheck c = checkLawParameter(law, which, truth, e, variants);
    lines.push_back(prefix + c.verdict());
    if (pValues) pValues->push_back(c.p);
    if (verdictHints) verdictHints->push_back(c.hint());
  };
  switch (law) {
    case SeriesLaw::Exponential:
      estimate("L = " + fixed3(e.first));
      check("L = L0: ", 0);
      break;
    case SeriesLaw::Normal:
      estimate("S = " + fixed3(e.first));
      estimate("m = " + fixed3(e.second));
      check("S = S0: ", 0);
      check("m = m0: ", 1);
      break;
    case SeriesLaw::Weibull: {
      estimate("a = " + fixed3(e.first));
      estimate("b = " + fixed3(e.second));
      check("a = a0: ", 0);
      check("b = b0: ", 1);
      break;
    }
  }
  return lines;
}

std::vector<std::string> evaluationHints(SeriesLaw law, const SeriesParameters& p) {
  switch (law) {
    case SeriesLaw::Exponential:
      return {"", ""};
    case SeriesLaw::Normal:
      return {"", "", "", ""};
    case SeriesLaw::Weibull: {
      const long double a0 = fittedScale(law, p).first;
      return {"", "",
              "a0 = a^(1/b) = " + fixed3(a0) +
                  ": the scale of F(x) = 1 - exp(-(x/a0)^b), which the estimate a estimates",
              ""};
    }
  }
  return {};
}

}  // namespace statorium
