#include "core/model/variants.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstring>

#include "core/base/errors.h"
#include "core/base/fpfault.h"
#include "core/base/largearray.h"
#include "core/base/parallel.h"

namespace statorium {

const long double* TVariantValues::block(size_t first, size_t n, long double* buffer) const {
  if (!m_starts) return m_x + first;
  for (size_t i = 0; i < n; ++i) buffer[i] = m_x[m_starts[first + i]];
  return buffer;
}

std::vector<int32_t>& TVariants::editCounts() {
  if (m_counts.use_count() > 1) m_counts = std::make_shared<std::vector<int32_t>>(*m_counts);
  return *m_counts;
}

std::vector<int32_t>& TVariants::newCounts() {
  m_values.Clear();
  m_starts.reset();
  m_counts = std::make_shared<std::vector<int32_t>>();
  return *m_counts;
}

void TVariants::storeOneByOne() {
  if (m_counts && !m_starts) return;
  const TVariantValues values = xs();
  const TVariantCounts counts = ns();
  std::vector<long double> x;
  resizeLarge(x, values.size());
  std::copy(values.begin(), values.end(), x.begin());
  auto n = std::make_shared<std::vector<int32_t>>();
  resizeLarge(*n, counts.size());
  std::copy(counts.begin(), counts.end(), n->begin());
  m_values = TValues(std::move(x));
  m_starts.reset();
  m_counts = std::move(n);
}

void TVariants::checkIndex(int i) const {
  if (i < 0 || i >= count()) throw listIndexError(i);
}

long double TVariants::getAtX(int i) const {
  checkIndex(i);
  return xs()[i];
}

void TVariants::setAtX(int i, long double v) {
  checkIndex(i);
  // A variant read through the runs' starts would change the sample's value itself.
  if (m_starts) storeOneByOne();
  m_values.edit()[i] = v;
  invalidate();
}

int32_t TVariants::getAtN(int i) const {
  checkIndex(i);
  return ns()[i];
}

TVariant TVariants::getAt(int i) const {
  checkIndex(i);
  TVariant v;
  v.x = xs()[i];
  v.n = ns()[i];
  return v;
}

namespace {

// Equality of two finite extended values by their 80-bit patterns, which the integer unit
// compares faster than the floating-point unit; the two zeros are equal as numbers.
inline bool sameValue(const long double& a, const long double& b) {
  uint64_t ma, mb;
  uint16_t ea, eb;
  std::memcpy(&ma, &a, 8);
  std::memcpy(&mb, &b, 8);
  std::memcpy(&ea, reinterpret_cast<const char*>(&a) + 8, 2);
  std::memcpy(&eb, reinterpret_cast<const char*>(&b) + 8, 2);
  if (ma == mb && ea == eb) return true;
  return ma == 0 && mb == 0 && ((ea | eb) & 0x7FFF) == 0;  // +0 and -0
}

}  // namespace

void TVariants::setVariants(const TValues& fileData) {
  const std::vector<long double>& data = fileData.data();
  m_Total = static_cast<int32_t>(data.size());
  if (m_Total == 0) return;
  invalidate();
  m_Width = 0.01L;
  // Counting the variants first sizes the arrays once, without regrowing them.
  size_t distinct = 1;
  for (size_t i = 1; i < data.size(); ++i) distinct += !sameValue(data[i], data[i - 1]);
  if (distinct == data.size()) {
    // Distinct values (as measurements mostly are) are their own variants, once each.
    m_values = fileData;
    m_starts.reset();
    m_counts.reset();
    return;
  }
  // The runs' starts take 4 bytes a variant over the sample's array, a copy of the values and
  // their frequencies 20. The array stays anyway while another sample shares it (the file
  // data and the working sample do); a sorted copy made for the series alone is better copied
  // from when at most half of its values differ, and freed.
  if (fileData.arrayShared() || distinct > data.size() / 2) {
    auto starts = std::make_shared<std::vector<int32_t>>();
    resizeLarge(*starts, distinct + 1);
    int32_t* s = starts->data();
    size_t k = 0;
    s[0] = 0;
    for (size_t i = 1; i < data.size(); ++i)
      if (!sameValue(data[i], data[i - 1])) s[++k] = static_cast<int32_t>(i);
    s[distinct] = m_Total;
    m_values = fileData;
    m_counts.reset();
    m_starts = std::move(starts);
    return;
  }
  std::vector<long double> x;
  resizeLarge(x, distinct);
  std::vector<int32_t> own;
  resizeLarge(own, distinct);
  size_t k = 0;
  x[0] = data[0];
  own[0] = 1;
  for (size_t i = 1; i < data.size(); ++i) {
    if (sameValue(data[i], data[i - 1])) {
      ++own[k];
    } else {
      ++k;
      x[k] = data[i];
      own[k] = 1;
    }
  }
  newCounts() = std::move(own);
  m_values = TValues(std::move(x));
}

int32_t TVariants::calcClassCount(int32_t n) {
  int32_t m;
  if (n > 100)
    m = static_cast<int32_t>(std::pow(static_cast<long double>(n), 0.3333L));
  else
    m = static_cast<int32_t>(std::sqrt(static_cast<long double>(n)));
  if (n < 40 && m % 2 == 0) ++m;
  return m;
}

void TVariants::setClasses(const TVariants& variants, int32_t classCount) {
  if (&variants == this) {
    // Classes of this very series: emptying the list below would lose the source.
    const TVariants source = variants;
    setClasses(source, classCount);
    return;
  }
  m_Total = variants.m_Total;
  if (m_Total <= 0) return;
  std::vector<int32_t>& counts = newCounts();
  std::vector<long double>& out = m_values.edit();
  invalidate();
  const TVariantValues xs = variants.xs();
  const TVariantCounts ns = variants.ns();
  const long double first = xs.front();
  FpScope fp;
  m_Width = (xs.back() - first) / static_cast<long double>(classCount);
  fp.check(m_Width);
  const long double w = m_Width;
  long double classX = first;
  int32_t classN = ns.front();
  for (size_t i = 1; i < xs.size(); ++i) {
    const long double v = xs[i];
    const int32_t f = ns[i];
    if (v <= classX + w + prog_precision) {
      classN += f;
      continue;
    }
    while (!(v <= classX + w + prog_precision)) {
      out.push_back(classX);
      counts.push_back(classN);
      // More classes than asked can only end in the count error; stop before building them.
      if (static_cast<int64_t>(out.size()) >= static_cast<int64_t>(classCount)) {
        fp.check();
        throw classCountError();
      }
      classX = first + static_cast<long double>(out.size()) * w;
      classN = 0;
    }
    classN = f;
  }
  out.push_back(classX);
  counts.push_back(classN);
  fp.check();
  if (count() != classCount) throw classCountError();
}

long double TVariants::getMax() const {
  const TVariantCounts counts = ns();
  if (m_Total <= 0) return 0;
  int32_t most = 0;
  if (counts.data())
    most = counts.empty() ? 0 : *std::max_element(counts.data(), counts.data() + counts.size());
  else
    for (size_t i = 0; i < counts.size(); ++i) most = std::max(most, counts[i]);
  return static_cast<long double>(most) / static_cast<long double>(m_Total);
}

void TVariants::dropAbnormals(long double gamma1, long double gamma2) {
  if (m_Total <= 0) return;
  const TVariantCounts counts = ns();
  const size_t size = counts.size();
  int64_t dropped = 0;
  size_t front = 0;
  while (front < size && gamma1 > static_cast<long double>(dropped + counts[front]) / m_Total) {
    dropped += counts[front];
    ++front;
  }
  m_Total -= static_cast<int32_t>(dropped);
  invalidate();
  size_t back = size;
  if (front < size) {
    dropped = 0;
    while (back > front &&
           gamma2 > static_cast<long double>(dropped + counts[back - 1]) / m_Total) {
      dropped += counts[back - 1];
      --back;
    }
    m_Total -= static_cast<int32_t>(dropped);
  }
  // The array is changed only when variants go, so that a shared one stays shared otherwise.
  if (front == 0 && back == size) return;
  if (m_starts) {
    // The runs kept are read in the same array: only their starts are taken.
    const auto first = m_starts->begin() + static_cast<long>(front);
    m_starts = std::make_shared<const std::vector<int32_t>>(first, first + (back - front + 1));
    invalidate();
    return;
  }
  std::vector<long double>& x = m_values.edit();
  x.erase(x.begin() + static_cast<long>(back), x.end());
  x.erase(x.begin(), x.begin() + static_cast<long>(front));
  if (m_counts) {
    std::vector<int32_t>& kept = editCounts();
    kept.erase(kept.begin() + static_cast<long>(back), kept.end());
    kept.erase(kept.begin(), kept.begin() + static_cast<long>(front));
  }
  invalidate();
}

long double TVariants::Fn(long double x) const {
  const TVariantValues values = xs();
  if (m_counts && m_cumulative.size() != m_counts->size()) {
    const std::vector<int32_t>& counts = *m_counts;
    m_cumulative.resize(counts.size());
    int64_t s = 0;
    for (size_t i = 0; i < counts.size(); ++i) m_cumulative[i] = s += counts[i];
  }
  if (!m_orderKnown) {
    m_ascending = (!m_starts && m_values.knownSorted()) ||
                  std::is_sorted(values.begin(), values.end());
    m_orderKnown = true;
  }
  // The variants counted are those from the first up to the first one above x. A binary search
  // finds it only in an ordered list; an unsorted one (built from an unsorted sample, or after
  // setAtX) is scanned.
  const auto above = [x](long double xi) { return x < xi; };
  const size_t upto = (m_ascending ? std::upper_bound(values.begin(), values.end(), x)
                                   : std::find_if(values.begin(), values.end(), above)) -
                      values.begin();
  // The observations up to the variant: the running sums, the runs' starts, or one a variant.
  const int64_t through = upto == 0  ? 0
                          : m_counts ? m_cumulative[upto - 1]
                          : m_starts ? int64_t{(*m_starts)[upto]} - (*m_starts)[0]
                                     : static_cast<int64_t>(upto);
  const long double s = static_cast<long double>(through);
  // An empty series divides 0 by 0. Tested directly: Fn runs once per variant in the criteria,
  // and clearing and reading the status flags each time would cost more than the search.
  if (m_Total == 0)
    throw FloatError(s == 0 ? FloatError::Kind::Invalid : FloatError::Kind::DivideByZero);
  return s / static_cast<long double>(m_Total);
}

namespace {

// Whether every frequency is 1, as in the series of a sample of distinct values: its sums may
// then leave out the products by the frequencies, which change nothing.
bool allOnes(const TVariantCounts& counts) {
  if (counts.onesUnstored()) return true;
  int32_t differ = 0;
  for (size_t i = 0; i < counts.size(); ++i) differ |= counts[i] ^ 1;
  return differ == 0;
}

long double powerSum(long double sum2, long double sum3, long double sum4, long double sumAbs,
                     int power) {
  switch (power) {
    case 1:
      return sumAbs;
    case 2:
      return sum2;
    case 3:
      return sum3;
    default:
      return sum4;
  }
}

}  // namespace

long double TVariants::centralSum(long double mean, int power) const {
  const TVariantCounts counts = ns();
  const TVariantValues values = xs();
  const bool ofTheMean = moments().haveMean && m_moments.mean == mean;
  if (ofTheMean && m_moments.haveSums)
    return powerSum(m_moments.sum2, m_moments.sum3, m_moments.sum4, m_moments.sumAbs, power);
  if (ofTheMean) {
    // The sums about the mean of the series are taken together, each as a pass of its own would
    // take it (the same products, added in the same order). Where a higher power overflows,
    // the power asked for is taken alone, so that it fails only where it overflows itself.
    fexcept_t flags;
    fegetexceptflag(&flags, FE_ALL_EXCEPT);
    long double sum2 = 0, sum3 = 0, sum4 = 0, sumAbs = 0;
    if (values.data() && allOnes(counts)) {
      // Each frequency 1: the products equal the powers exactly. Two sums a pass keep every
      // value in the processor's eight extended registers (with four, one goes to memory and
      // back at every value), and the two passes run on two cores where there are two: each
      // sum is still added in order, so it is the same to the last bit.
      // Some ten steps a value (see core/base/parallel.h), in at most two parts.
      const int parts = partsFor(ParallelSite::CentralSums,
                                 10.0L * static_cast<long double>(values.size()), 2);
      runParts(parts, [&](const Part& p) {
        const int part = p.index;
        const long double* x = values.data();
        const size_t n = values.size();
        const long double m = mean;
        // Summed in locals: sums held by reference would go to memory at every value.
        long double a = 0, b = 0;
        if (part == 0 || parts == 1) {
          for (size_t i = 0; i < n; ++i) {
            const long double d = x[i] - m;
            const long double d2 = d * d;
            a += d2;
            b += d2 * d * d;
          }
          sum2 = a;
          sum4 = b;
        }
        if (part == 1 || parts == 1) {
          a = 0;
          b = 0;
          for (size_t i = 0; i < n; ++i) {
            const long double d = x[i] - m;
            a += d * d * d;
            b += std::fabs(d);
          }
          sum3 = a;
          sumAbs = b;
        }
      });
    } else {
      for (size_t i = 0; i < values.size(); ++i) {
        const long double d = values[i] - mean;
        const long double d2 = d * d, d3 = d2 * d, d4 = d3 * d;
        sum2 += counts[i] * d2;
        sum3 += counts[i] * d3;
        sum4 += counts[i] * d4;
        sumAbs += counts[i] * std::fabs(d);
      }
    }
    fpBarrier(sum2, sum3, sum4, sumAbs);
    fesetexceptflag(&flags, FE_ALL_EXCEPT);
    if (std::isfinite(sum2) && std::isfinite(sum3) && std::isfinite(sum4) &&
        std::isfinite(sumAbs)) {
      m_moments.sum2 = sum2;
      m_moments.sum3 = sum3;
      m_moments.sum4 = sum4;
      m_moments.sumAbs = sumAbs;
      m_moments.haveSums = true;
      return powerSum(sum2, sum3, sum4, sumAbs, power);
    }
  }
  long double sum = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    const long double d = values[i] - mean;
    if (power == 1) {
      sum += counts[i] * std::fabs(d);
      continue;
    }
    long double p = d;
    for (int k = 1; k < power; ++k) p *= d;
    sum += counts[i] * p;
  }
  return sum;
}

const TVariants::Moments& TVariants::moments() const {
  if (m_moments.total != m_Total) {
    m_moments = Moments();
    m_moments.total = m_Total;
  }
  return m_moments;
}

long double TVariants::Average(long double* D) const {
  const TVariantCounts counts = ns();
  if (moments().haveMean) {
    if (D) {
      FpScope fp;
      *D = AverageQuadratic() / std::sqrt(static_cast<long double>(m_Total));
      fp.check(*D);
    }
    return m_moments.mean;
  }
  FpScope fp;
  long double sum = 0;
  bool allEqual = true;
  const TVariantValues values = xs();
  if (allOnes(counts)) {
    for (size_t i = 0; i < values.size(); ++i) {
      sum += values[i];  // the same sum, exactly
      allEqual = allEqual && values[i] == values.front();
    }
  } else {
    for (size_t i = 0; i < values.size(); ++i) {
      sum += counts[i] * values[i];
      allEqual = allEqual && values[i] == values.front();
    }
  }
  const long double N = m_Total;
  long double mean = sum / N;
  fp.check(mean);
  // n * x / N is rounded twice: the mean of a single value is that value itself, so that its
  // deviation is exactly 0 (see TValues::Average).
  if (allEqual && !xs().empty()) mean = xs().front();
  m_moments.mean = mean;
  m_moments.haveMean = true;
  if (D) {
    *D = AverageQuadratic() / std::sqrt(N);
    fp.check(*D);
  }
  return mean;
}

long double TVariants::AverageQuadratic(long double* D) const {
  const long double mean = Average();
  FpScope fp;
  const long double N = m_Total;
  long double s;
  if (moments().haveDeviation) {
    s = m_moments.deviation;
  } else {
    s = std::sqrt(centralSum(mean, 2) / (N - 1));
    fp.check(s);
    m_moments.deviation = s;
    m_moments.haveDeviation = true;
  }
  if (D) {
    *D = s / std::sqrt(2 * N);
    fp.check(*D);
  }
  return s;
}

long double TVariants::AsymetricalCoefficent(long double* D) const {
  const long double mean = Average();
  const long double s = AverageQuadratic();
  FpScope fp;
  const long double N = m_Total;
  const long double a = centralSum(mean, 3) * std::sqrt(N * (N - 1)) / ((N - 2) * N * s * s * s);
  fp.check(a);
  if (D) {
    // The skewness's standard error in a normal sample of N, sqrt(6N(N - 1) / ((N - 2)(N + 1)
    // (N + 3))) (Joanes and Gill 1998, "Comparing measures of sample skewness and kurtosis",
    // the error statistics packages print). The 24-based expression of the kurtosis stood here
    // and made the edges twice as wide: they held the skewness of normal samples 99.8 % of the
    // time, not 95 %.
    *D = std::sqrt(6 * N * (N - 1) / ((N - 2) * (N + 1) * (N + 3)));
    fp.check(*D);
  }
  return a;
}

long double TVariants::Excess(long double* D) const {
  const long double mean = Average();
  const long double s = AverageQuadratic();
  FpScope fp;
  const long double N = m_Total;
  long double e;
  if (moments().haveExcess) {
    e = m_moments.excess;
  } else {
    const long double s2 = s * s;
    const long double g = (centralSum(mean, 4) / N) / (s2 * s2);
    e = (N * N - 1) / ((N - 2) * (N - 3)) * (g - 3 + 6 / (N + 1));
    fp.check(e);
    m_moments.excess = e;
    m_moments.haveExcess = true;
  }
  if (D) {
    // The kurtosis's standard error in a normal sample of N, sqrt(24N(N - 1)^2 / ((N - 3)
    // (N - 2)(N + 3)(N + 5))) (Joanes and Gill 1998). The 6-based expression of the skewness
    // stood here and held the kurtosis of normal samples 68 % of the time; the approximation
    // 24/N (1 - 225/(15N + 124)) is no better below some 50 values (at N = 7 it gives 0.25
    // for 1.59).
    *D = std::sqrt(24 * N * (N - 1) * (N - 1) / ((N - 3) * (N - 2) * (N + 3) * (N + 5)));
    fp.check(*D);
  }
  return e;
}

long double TVariants::Contrexcess(long double* D) const {
  const long double e = Excess();
  FpScope fp;
  const long double N = m_Total;
  const long double c = 1 / std::sqrt(std::fabs(e));
  fp.check(c);
  if (D) {
    // The antikurtosis's error sqrt(|e| / 29N) |e^2 - 1|^(3/4). (The expression v sqrt(2v^2 + 1)
    // / sqrt(2N) stood here with the excess for v: it is the coefficient of variation's.)
    *D = std::sqrt(std::fabs(e) / (29 * N)) * std::pow(std::fabs(e * e - 1), 0.75L);
    fp.check(*D);
  }
  return c;
}

long double TVariants::PirsonsVariation(long double* D) const {
  const long double mean = Average();
  const long double s = AverageQuadratic();
  FpScope fp;
  const long double v = s / mean;
  fp.check(v);
  if (D) {
    // The coefficient's standard error of a normal sample, |v| sqrt(2v^2 + 1) / sqrt(2N) (its
    // size whatever the sign of the mean, so that the edges keep their order). (The
    // antikurtosis's expression stood here: it held the true coefficient 54 to 72 % of the
    // time.)
    FpScope fpD;
    const long double N = m_Total;
    *D = std::fabs(v) * std::sqrt(2 * v * v + 1) / std::sqrt(2 * N);
    fpD.check(*D);
  }
  return v;
}

long double TVariants::AbsoluteDigression(long double* D) const {
  const long double mean = Average();
  const long double s = AverageQuadratic();
  FpScope fp;
  const long double N = m_Total;
  const long double sum = centralSum(mean, 1);
  // The constant is 2 / 3.1415926 as the method defines it, not 2 / pi.
  const long double a =
      sum * std::sqrt(2 / 3.1415926L) * (1 + 2 / (8 * N - 9)) / (s * std::sqrt(N * (N - 1)));
  fp.check(a);
  if (D) {
    *D = std::sqrt((0.04507L - 0.079L / N) / N);
    fp.check(*D);
  }
  return a;
}

}  // namespace statorium
