#include "core/stats/fitcriteria.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "core/base/errors.h"
#include "core/base/fpfault.h"
#include "core/base/memorylimits.h"
#include "core/base/parallel.h"
#include "core/model/exponentlaw.h"
#include "core/model/fittedlaws.h"
#include "core/model/normallaw.h"
#include "core/model/uniformlaw.h"
#include "core/model/weibulllaw.h"
#include "core/numeric/quantiles.h"

namespace statorium {

namespace {

// The distance of the series from the law, the largest |F - Fn| on either side of each step of
// Fn (KolmogorovsDistance, EdfDistance).
struct Distances {
  long double edf = -1;
};

// The distance over the variants [begin, end), `before` observations preceding them, step by
// step. Between blocks it reports to `counter` when given and ends early when `stop` is set.
Distances distancesOver(const TVariants& variants, const TLaw& law, bool running, size_t begin,
                        size_t end, long long before, ProgressCounter* counter,
                        const std::atomic<bool>& stop) {
  const TVariantValues xs = variants.xs();
  const TVariantCounts ns = variants.ns();
  const long double total = variants.m_Total;
  long double cumulative = static_cast<long double>(before);
  Distances d;
  // The law's F is taken a block at a time, so that its fault checks run once per block.
  constexpr size_t kBlock = 4096;
  long double fs[kBlock];
  // Values read through the runs' starts of a sample are gathered a block at a time.
  std::vector<long double> gathered(xs.data() ? 0 : kBlock);
  for (size_t k = begin; k < end; ++k) {
    const size_t inBlock = (k - begin) % kBlock;
    if (inBlock == 0) {
      if (counter) counter->at(static_cast<long long>(k - begin));
      if (stop) return d;
      const size_t n = std::min(kBlock, end - k);
      law.Fvalues(xs.block(k, n, gathered.data()), n, fs);
    }
    const long double below = cumulative / total;
    cumulative += ns[k];
    const long double e = running ? cumulative / total : variants.Fn(xs[k]);
    const long double fk = fs[inBlock];
    // Fn just below the variant: the share before it.
    const long double edfBelow = running ? below : e - ns[k] / total;
    d.edf = std::max({d.edf, std::fabs(fk - e), std::fabs(fk - edfBelow)});
  }
  return d;
}

// The variants of a long series are looked at in blocks of this many.
constexpr size_t kSkipBlock = 64;

// The distances over the variants [begin, end) of a series of distinct ascending variants,
// without F at every variant: F is taken at the last variant of every block first, and the
// distances at those variants are a first largest. Over a block F runs between its values at
// the blocks' ends (less the law's slack) and Fn between the shares before and after the block,
// so no distance within the block can exceed the larger of the two differences of those ranges;
// a block where that bound stays below the largest distances found so far is passed over, every
// other one is taken step by step. The largest distances are those of the step-by-step pass:
// no distance that could exceed them is left out.
Distances distancesByBlocks(const TVariants& variants, const TLaw& law, long double slack,
                            size_t begin, size_t end, long long before, ProgressCounter* counter,
                            const std::atomic<bool>& stop) {
  const TVariantValues xs = variants.xs();
  const TVariantCounts ns = variants.ns();
  const long double total = variants.m_Total;
  // Block b holds the variants (last[b - 1], last[b]]; block 0 starts at `begin`.
  std::vector<size_t> last;
  for (size_t k = begin + kSkipBlock - 1; k < end; k += kSkipBlock) last.push_back(k);
  if (last.empty() || last.back() != end - 1) last.push_back(end - 1);
  const size_t blocks = last.size();
  // F and the observations up to and including the last variant of every block.
  std::vector<long double> lastX(blocks), lastF(blocks);
  std::vector<long long> through(blocks);
  for (size_t b = 0; b < blocks; ++b) lastX[b] = xs[last[b]];
  constexpr size_t kBlock = 4096;
  for (size_t b = 0; b < blocks; b += kBlock) {
    if (stop) return {};
    law.Fvalues(lastX.data() + b, std::min(kBlock, blocks - b), lastF.data() + b);
  }
  long long sum = before;
  for (size_t b = 0, k = begin; b < blocks; ++b) {
    for (; k <= last[b]; ++k) sum += ns[k];
    through[b] = sum;
  }
  long double previousF = 0;  // F at the variant before `begin`
  if (begin > 0) {
    const long double xBefore = xs[begin - 1];
    law.Fvalues(&xBefore, 1, &previousF);
  }

  // The distances at the blocks' last variants, which the step-by-step pass takes too.
  Distances d;
  for (size_t b = 0; b < blocks; ++b) {
    const long double e = static_cast<long double>(through[b]) / total;
    const long double below = static_cast<long double>(through[b] - ns[last[b]]) / total;
    d.edf = std::max({d.edf, std::fabs(lastF[b] - e), std::fabs(lastF[b] - below)});
  }

  long double fs[kSkipBlock], gathered[kSkipBlock];
  for (size_t b = 0; b < blocks; ++b) {
    const size_t first = b == 0 ? begin : last[b - 1] + 1;
    if (counter && b % 128 == 0) counter->at(static_cast<long long>(first - begin));
    if (stop) return d;
    // F before the block: at the previous block's last variant, or before `begin`.
    const bool hasPrevious = b > 0 || begin > 0;
    const long double fBefore = b > 0 ? lastF[b - 1] : previousF;
    const long long countBefore = b > 0 ? through[b - 1] : before;
    // F within the block stays above F before it and below F at its end, each by twice the
    // slack; without a variant before, the block is taken step by step.
    const long double lowF = std::min(fBefore, lastF[b]) - 2 * slack;
    const long double highF = lastF[b] + 2 * slack;
    const long double lowE = static_cast<long double>(countBefore) / total;
    const long double highE = static_cast<long double>(through[b]) / total;
    const long double bound = std::max(highF - lowE, highE - lowF);
    if (hasPrevious && bound < d.edf) continue;
    const size_t count = last[b] + 1 - first;
    law.Fvalues(xs.block(first, count, gathered), count, fs);
    long double cumulative = static_cast<long double>(countBefore);
    for (size_t i = 0; i < count; ++i) {
      const long double below = cumulative / total;
      cumulative += ns[first + i];
      const long double e = cumulative / total;
      const long double fk = fs[i];
      d.edf = std::max({d.edf, std::fabs(fk - e), std::fabs(fk - below)});
    }
  }
  return d;
}

Distances distances(const TVariants& variants, const TLaw& law, const Progress& progress) {
  const TVariantValues xs = variants.xs();
  const TVariantCounts ns = variants.ns();
  // In a series of distinct ascending variants Fn at variant k is the running share of the
  // frequencies up to k, which spares a search per variant; any other series asks Fn.
  const bool running = variants.m_Total > 0 &&
                       std::adjacent_find(xs.begin(), xs.end(), std::greater_equal<>()) == xs.end();
  // The running shares split the variants into parts that the cores take at once: each part
  // starts from the count of the observations before it, and the largest distance of all parts
  // is the one of the whole. Fn searches shared running sums, so it stays on one core.
  // A variant's law function is some ten steps (see core/base/parallel.h).
  const int parts =
      running ? partsFor(ParallelSite::FitDistances, 10.0L * static_cast<long double>(xs.size()))
              : 1;
  // A long series of a law whose F keeps to a nondecreasing function is passed over by blocks.
  const long double slack = law.monotoneSlack();
  const bool byBlocks = running && slack >= 0 && xs.size() >= 16 * kSkipBlock;
  std::vector<Distances> found(static_cast<size_t>(parts));
  std::vector<long long> before(static_cast<size_t>(parts), 0);
  for (int p = 1; p < parts; ++p) {
    long long sum = before[static_cast<size_t>(p) - 1];
    for (size_t k = partBegin(xs.size(), p - 1, parts); k < partBegin(xs.size(), p, parts); ++k)
      sum += ns[k];
    before[static_cast<size_t>(p)] = sum;
  }
  const size_t firstPart = partBegin(xs.size(), 1, parts);
  runParts(parts, [&](const Part& part) {
    const int p = part.index;
    const std::atomic<bool>& stop = part.stop;
    const size_t begin = part.begin(xs.size()), end = part.end(xs.size());
    // The first part reports for all, the parts running alike; as often as one pass over all
    // the variants would.
    std::optional<ProgressCounter> counter;
    if (p == 0) counter.emplace(progress, static_cast<long long>(firstPart), 16 * 4096 / parts);
    ProgressCounter* reports = counter ? &*counter : nullptr;
    const long long preceding = before[static_cast<size_t>(p)];
    found[static_cast<size_t>(p)] =
        byBlocks ? distancesByBlocks(variants, law, slack, begin, end, preceding, reports, stop)
                 : distancesOver(variants, law, running, begin, end, preceding, reports, stop);
  });
  Distances d;
  for (const Distances& part : found) d.edf = std::max(d.edf, part.edf);
  return d;
}

}  // namespace

std::optional<FittedLaw> fittedLawOf(const TLaw& law) {
  if (dynamic_cast<const TExponentLaw*>(&law)) return FittedLaw::Exponential;
  if (dynamic_cast<const TUniformLaw*>(&law)) return FittedLaw::Uniform;
  if (dynamic_cast<const TWeibullsLaw*>(&law)) return FittedLaw::Weibull;
  return std::nullopt;
}

long double KolmogorovsDistance(const TVariants& variants, const TLaw& law,
                                const Progress& progress) {
  return distances(variants, law, progress).edf;
}

long double EdfDistance(const TVariants& variants, const TLaw& law, const Progress& progress) {
  return distances(variants, law, progress).edf;
}

long double KolmogorovsProbability(long double lambda, int32_t N) {
  FpScope fp;
  const long double n = N;
  const long double sqrtN = std::sqrt(n);
  const long double l2 = lambda * lambda;
  long double sum = 0;
  for (int k = 1; k <= 4; ++k) {
    const long double s = k % 2 == 0 ? 1 : -1;
    const long double k2 = k * k;
    const long double k3 = k2 * k;
    const long double k4 = k2 * k2;
    const long double f1 = k2 - (1 - s) / 2;
    const long double f2 = 5 * k2 + 22 - 7.5L * (1 - s);
    const long double B =
        1 - 2 * k3 / (3 * sqrtN) - (8 * k4 * l2 + k2 * l2 * (f1 - 4 * (f1 + 3))) / (18 * n) +
        (k2 * lambda / (27 * n * sqrtN)) * (f2 / 5 - 4 * k2 * l2 * (f2 + 45) / 15 + 8 * k4 * l2);
    sum += s * std::exp(-2 * k2 * l2) * B;
  }
  return finiteOrThrow(-2 * sum);
}

long double LillieforsProbability(long double dMax, int32_t N) {
  if (N < 5) throw FloatError(FloatError::Kind::Invalid);
  FpScope fp;
  const long double n = N;
  const long double sqrtN = std::sqrt(n);
  // Dallal and Wilkinson's fit, for probabilities up to 0.1.
  const long double nd = std::min(n, 100.0L);
  const long double kd = n > 100 ? dMax * std::pow(n / 100, 0.49L) : dMax;
  long double p =
      std::exp(-7.01256L * kd * kd * (nd + 2.78019L) + 2.99587L * kd * std::sqrt(nd + 2.78019L) -
               0.122119L + 0.974598L / std::sqrt(nd) + 1.67997L / nd);
  if (p > 0.1L) {
    // Stephens' modified distance, its probability by pieces of a polynomial.
    const long double k = dMax * (sqrtN - 0.01L + 0.85L / sqrtN);
    const long double k2 = k * k, k3 = k2 * k, k4 = k2 * k2;
    if (k <= 0.302L)
      p = 1;
    else if (k <= 0.5L)
      p = 2.76773L - 19.828315L * k + 80.709644L * k2 - 138.55152L * k3 + 81.218052L * k4;
    else if (k <= 0.9L)
      p = -4.901232L + 40.662806L * k - 97.490286L * k2 + 94.029866L * k3 - 32.355711L * k4;
    else if (k <= 1.31L)
      p = 6.198765L - 19.558097L * k + 23.186922L * k2 - 12.234627L * k3 + 2.423045L * k4;
    else
      p = 0;
  }
  fp.check(p);
  return std::clamp(finiteOrThrow(p), 0.0L, 1.0L);
}

namespace {

long double statisticOf(const Distances& d, const TVariants& variants) {
  FpScope fp;
  return finiteOrThrow(std::sqrt(static_cast<long double>(variants.m_Total)) * d.edf);
}

long double pValueOf(const Distances& d, const TVariants& variants, const TLaw& law) {
  const int32_t n = variants.m_Total;
  if (dynamic_cast<const TNormalLaw*>(&law) && n >= 5) return LillieforsProbability(d.edf, n);
  const long double lambda = statisticOf(d, variants);
  if (const std::optional<FittedLaw> fitted = fittedLawOf(law); fitted && n >= kFittedLeast)
    return FittedDistanceProbability(*fitted, lambda, n);
  // Four terms of the series cannot describe the distribution for small lambda: the terms then
  // cancel and the probability comes out near 0, rejecting the closest fits. Below 0.3 the true
  // probability exceeds 0.9999, above every level that can be chosen, so such a fit is accepted.
  if (lambda < kKolmogorovSeriesFloor) return 1;
  return std::clamp(KolmogorovsProbability(lambda, n), 0.0L, 1.0L);
}

}  // namespace

long double KolmogorovsPValue(const TVariants& variants, const TLaw& law,
                              const Progress& progress) {
  return pValueOf(distances(variants, law, progress), variants, law);
}

long double KolmogorovsStatistic(const TVariants& variants, const TLaw& law,
                                 const Progress& progress) {
  return statisticOf(distances(variants, law, progress), variants);
}

KolmogorovsResult KolmogorovsTest(const TVariants& variants, const TLaw& law,
                                  const Progress& progress) {
  const Distances d = distances(variants, law, progress);
  KolmogorovsResult r;
  r.pValue = pValueOf(d, variants, law);
  r.statistic = statisticOf(d, variants);
  return r;
}

bool KolmogorovsCheck(const TVariants& variants, const TLaw& law, long double alpha,
                      const Progress& progress) {
  return alpha <= KolmogorovsPValue(variants, law, progress);
}

namespace {

// The family of a law as a change of its variable: F(t(x)) for the parameters w of t runs over
// the law's family, w = 0 giving the law itself. Shift and scale span the normal and uniform
// laws, scale the exponential law, and scale and power of x / r the Weibull law.
enum class Family { Fixed, Scale, ShiftScale, PowerScale };

Family familyOf(const TLaw& law) {
  if (dynamic_cast<const TNormalLaw*>(&law) || dynamic_cast<const TUniformLaw*>(&law))
    return Family::ShiftScale;
  if (dynamic_cast<const TExponentLaw*>(&law)) return Family::Scale;
  if (dynamic_cast<const TWeibullsLaw*>(&law)) return Family::PowerScale;
  return Family::Fixed;
}

int parameterCount(Family family) {
  return family == Family::Fixed ? 0 : family == Family::Scale ? 1 : 2;
}

// Nelder and Mead's simplex search for the least of f over `dim` (1 or 2) coordinates from the
// origin with first steps `step` (J. A. Nelder, R. Mead, "A simplex method for function
// minimization", The Computer Journal 7, 1965). Returns the least value found.
long double simplexMinimum(const std::function<long double(const long double*)>& f, int dim,
                           const long double* step) {
  struct Vertex {
    long double w[2] = {0, 0};
    long double value = 0;
  };
  std::vector<Vertex> v(static_cast<size_t>(dim) + 1);
  for (int i = 1; i <= dim; ++i) v[i].w[i - 1] = step[i - 1];
  for (Vertex& x : v) x.value = f(x.w);
  auto at = [&](const Vertex& from, const long double* to, long double t) {
    Vertex r;
    for (int j = 0; j < dim; ++j) r.w[j] = to[j] + t * (from.w[j] - to[j]);
    r.value = f(r.w);
    return r;
  };
  for (int iteration = 0; iteration < 400; ++iteration) {
    std::sort(v.begin(), v.end(),
              [](const Vertex& a, const Vertex& b) { return a.value < b.value; });
    if (v.back().value - v.front().value <= 1e-12L * (1 + std::fabs(v.front().value))) break;
    long double centre[2] = {0, 0};
    for (int i = 0; i < dim; ++i)
      for (int j = 0; j < dim; ++j) centre[j] += v[i].w[j] / dim;
    Vertex& worst = v.back();
    const Vertex reflected = at(worst, centre, -1);
    if (reflected.value < v.front().value) {
      const Vertex expanded = at(worst, centre, -2);
      worst = expanded.value < reflected.value ? expanded : reflected;
    } else if (reflected.value < v[dim - 1].value) {
      worst = reflected;
    } else {
      const Vertex contracted =
          reflected.value < worst.value ? at(worst, centre, -0.5L) : at(worst, centre, 0.5L);
      if (contracted.value < std::min(worst.value, reflected.value)) {
        worst = contracted;
      } else {
        for (int i = 1; i <= dim; ++i) v[i] = at(v[i], v[0].w, 0.5L);
      }
    }
  }
  long double least = v[0].value;
  for (const Vertex& x : v) least = std::min(least, x.value);
  return least;
}

}  // namespace

PearsonsSum PearsonsMergedSum(const TVariants& classes, const TLaw& law) {
  const TVariantValues xs = classes.xs();
  const TVariantCounts ns = classes.ns();
  const size_t k = xs.size();
  // The law below the inner boundaries x_1 .. x_(K-1); the outer ends are open.
  std::vector<long double> fs(k);
  for (size_t i = 1; i < k; ++i) fs[i] = law.F(xs[i]);
  FpScope fp;
  const long double N = classes.m_Total;
  auto below = [&](size_t i) { return i == 0 ? 0.0L : fs[i]; };         // F at class i's lower end
  auto upTo = [&](size_t i) { return i + 1 == k ? 1.0L : fs[i + 1]; };  // F at its upper end
  // The merged classes as [first, last] class indexes, chosen by the law as fitted: adjacent
  // classes joined from the left until each expects at least `least`, a short rest joined to
  // the class before.
  const auto mergeTo = [&](long double least) {
    std::vector<std::pair<size_t, size_t>> merged;
    size_t first = 0;
    for (size_t i = 0; i < k; ++i) {
      // An expected frequency of exactly `least` may come out a rounding below it.
      if ((upTo(i) - below(first)) * N >= least * (1 - 1e-15L)) {
        merged.emplace_back(first, i);
        first = i + 1;
      }
    }
    if (first < k) {
      if (merged.empty())
        merged.emplace_back(first, k - 1);
      else
        merged.back().second = k - 1;
    }
    return merged;
  };
  std::vector<std::pair<size_t, size_t>> merged = mergeTo(kPearsonsLeastExpected);
  // A small sample whose classes so merged leave no degree of freedom keeps more of them: each
  // expecting at least kPearsonsLeastExpectedOfFew, the sum still close to its chi-square law.
  if (static_cast<int32_t>(merged.size()) - 1 - law.paramCount() <= 0)
    merged = mergeTo(kPearsonsLeastExpectedOfFew);
  fp.check();
  std::vector<long double> observed, bounds;  // bounds: the inner ends of the merged classes
  for (const auto& [from, to] : merged) {
    long double n = 0;
    for (size_t i = from; i <= to; ++i) n += ns[i];
    observed.push_back(n);
    if (to + 1 < k) bounds.push_back(xs[to + 1]);
  }

  // The sum for the law F(t(x)), t changed by the parameters w; +infinity where the law fails
  // or expects nothing in a class.
  const Family family = familyOf(law);
  const long double centre = (xs.empty() ? 0 : xs.front() + xs.back()) / 2;
  const long double width = classes.m_Width > 0 ? classes.m_Width : 1;
  const long double reference = xs.empty() || xs.front() <= 0 ? 1 : centre;
  auto chiSquare = [&](const long double* w) -> long double {
    constexpr long double kNone = std::numeric_limits<long double>::max();
    try {
      FpScope inner;
      long double previous = 0, x2 = 0;
      for (size_t j = 0; j < observed.size(); ++j) {
        long double next = 1;
        if (j < bounds.size()) {
          long double t = bounds[j];
          switch (family) {
            case Family::Fixed:
              break;
            case Family::Scale:
              t *= std::exp(-w[0]);
              break;
            case Family::ShiftScale:
              t = centre + (t - centre - w[0] * width) * std::exp(-w[1]);
              break;
            case Family::PowerScale:
              if (t > 0)
                t = reference * std::exp((std::log(t / reference) - w[0]) * std::exp(w[1]));
              break;
          }
          inner.check(t);
          next = law.F(t);
        }
        const long double e = (next - previous) * N;
        if (!(e > 0)) return kNone;
        const long double d = observed[j] - e;
        x2 += d * d / e;
        previous = next;
      }
      inner.check(x2);
      return x2;
    } catch (const Error&) {
      clearFpFaults();
      return kNone;
    }
  };

  PearsonsSum sum;
  sum.classes = static_cast<int32_t>(merged.size());
  sum.degrees = sum.classes - 1 - law.paramCount();
  const long double origin[2] = {0, 0};
  // Pearson's sum with the parameters estimated from the merged classes themselves, by the
  // least sum (Fisher's minimum chi-square): only then does it follow chi-square of
  // classes - 1 - paramCount degrees of freedom. Estimates from the ungrouped values make the
  // sum larger (H. Chernoff, E. L. Lehmann, Ann. Math. Statist. 25, 1954), and the
  // approximate estimates of the uniform and Weibull laws larger still.
  const int dim = parameterCount(family);
  const long double steps[2] = {family == Family::ShiftScale ? 0.5L : 0.1L, 0.1L};
  long double least = chiSquare(origin);
  if (sum.degrees > 0 && dim > 0) least = std::min(least, simplexMinimum(chiSquare, dim, steps));
  if (least == std::numeric_limits<long double>::max()) throw FloatError(FloatError::Kind::Invalid);
  sum.statistic = least;
  return sum;
}

long double PearsonsStatistic(const TVariants& classes, const TLaw& law) {
  return PearsonsMergedSum(classes, law).statistic;
}

long double PearsonsPValue(const TVariants& classes, const TLaw& law) {
  const PearsonsSum sum = PearsonsMergedSum(classes, law);
  if (sum.degrees <= 0) throw FloatError(FloatError::Kind::Invalid);
  return chiSquareUpper(sum.statistic, sum.degrees);
}

bool PearsonsCheck(const TVariants& classes, const TLaw& law, long double alpha) {
  try {
    const PearsonsSum sum = PearsonsMergedSum(classes, law);
    // Without a degree of freedom the classes leave the law nothing to disagree with: the
    // criterion cannot reject it.
    if (sum.degrees <= 0) return true;
    return sum.statistic <= XX(alpha, sum.degrees);
  } catch (const std::exception&) {
    rethrowIfOutOfMemory();  // no verdict on the law
    return false;
  }
}

}  // namespace statorium
