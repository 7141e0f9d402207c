#pragma once
// TVariants: a variation series (distinct values with their frequencies) or a classified series
// (equal-width classes, each represented by its lower boundary).

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "core/model/values.h"

namespace statorium {

/// One variant or class: its value (a class's lower boundary) and its frequency.
struct TVariant : TValue {
  int32_t n = 0;
};

/// The tolerance of class membership.
constexpr long double prog_precision = 1e-6L;

/// A read-only random-access sequence given by an accessor's operator[]: the variants' values
/// and frequencies as TVariants hands them out.
template <class View, class T>
class TVariantIterator {
 public:
  using iterator_category = std::random_access_iterator_tag;
  using value_type = T;
  using difference_type = std::ptrdiff_t;
  using pointer = void;
  using reference = T;

  TVariantIterator() = default;
  TVariantIterator(const View* view, size_t i) : m_view(view), m_i(i) {}
  T operator*() const { return (*m_view)[m_i]; }
  T operator[](difference_type k) const { return (*m_view)[m_i + k]; }
  TVariantIterator& operator++() { return ++m_i, *this; }
  TVariantIterator& operator--() { return --m_i, *this; }
  TVariantIterator operator++(int) { return {m_view, m_i++}; }
  TVariantIterator operator--(int) { return {m_view, m_i--}; }
  TVariantIterator& operator+=(difference_type k) { return m_i += k, *this; }
  TVariantIterator& operator-=(difference_type k) { return m_i -= k, *this; }
  friend TVariantIterator operator+(TVariantIterator a, difference_type k) { return a += k; }
  friend TVariantIterator operator+(difference_type k, TVariantIterator a) { return a += k; }
  friend TVariantIterator operator-(TVariantIterator a, difference_type k) { return a -= k; }
  friend difference_type operator-(const TVariantIterator& a, const TVariantIterator& b) {
    return static_cast<difference_type>(a.m_i) - static_cast<difference_type>(b.m_i);
  }
  friend bool operator==(const TVariantIterator& a, const TVariantIterator& b) {
    return a.m_i == b.m_i;
  }
  friend auto operator<=>(const TVariantIterator& a, const TVariantIterator& b) {
    return a.m_i <=> b.m_i;
  }

 private:
  const View* m_view = nullptr;
  size_t m_i = 0;
};

/// The values of a series' variants in order: an array of their own, or the distinct values of
/// a sample with repeated values read in the sample's array at the start of each run of equal
/// values. A view, valid while its series is neither changed nor destroyed.
class TVariantValues {
 public:
  using const_iterator = TVariantIterator<TVariantValues, long double>;
  using iterator = const_iterator;
  using value_type = long double;

  TVariantValues() = default;
  /// Variant i is x[starts[i]], or x[i] without starts.
  TVariantValues(const long double* x, const int32_t* starts, size_t size)
      : m_x(x), m_starts(starts), m_size(size) {}
  size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  long double operator[](size_t i) const { return m_starts ? m_x[m_starts[i]] : m_x[i]; }
  long double front() const { return (*this)[0]; }
  long double back() const { return (*this)[m_size - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, m_size}; }
  /// The values as one array; null when they are read through the runs' starts.
  const long double* data() const { return m_starts ? nullptr : m_x; }
  /// The values [first, first + n) as one array: the series' own, or `buffer` (room for n)
  /// filled with them.
  const long double* block(size_t first, size_t n, long double* buffer) const;
  operator std::vector<long double>() const { return {begin(), end()}; }
  friend bool operator==(const TVariantValues& a, const std::vector<long double>& b) {
    return a.size() == b.size() && std::equal(b.begin(), b.end(), a.begin());
  }

 private:
  const long double* m_x = nullptr;
  const int32_t* m_starts = nullptr;
  size_t m_size = 0;
};

/// The frequencies of a series' variants in order: an array of their own, the lengths of the
/// runs of equal values of a sample (the differences of the runs' starts), or 1 each. A view,
/// valid while its series is neither changed nor destroyed.
class TVariantCounts {
 public:
  using const_iterator = TVariantIterator<TVariantCounts, int32_t>;
  using iterator = const_iterator;
  using value_type = int32_t;

  TVariantCounts() = default;
  /// Frequency i is counts[i], else starts[i + 1] - starts[i], else 1.
  TVariantCounts(const int32_t* counts, const int32_t* starts, size_t size)
      : m_counts(counts), m_starts(starts), m_size(size) {}
  size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  int32_t operator[](size_t i) const {
    return m_counts ? m_counts[i] : m_starts ? m_starts[i + 1] - m_starts[i] : 1;
  }
  int32_t front() const { return (*this)[0]; }
  int32_t back() const { return (*this)[m_size - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, m_size}; }
  /// The frequencies as one array; null when they are not stored one by one.
  const int32_t* data() const { return m_counts; }
  /// Whether every frequency is 1 without being stored (a series of distinct values).
  bool onesUnstored() const { return !m_counts && !m_starts; }
  operator std::vector<int32_t>() const { return {begin(), end()}; }
  friend bool operator==(const TVariantCounts& a, const std::vector<int32_t>& b) {
    return a.size() == b.size() && std::equal(b.begin(), b.end(), a.begin());
  }

 private:
  const int32_t* m_counts = nullptr;
  const int32_t* m_starts = nullptr;
  size_t m_size = 0;
};

/// Variants in increasing order of x. The values are an array of their own or read in the
/// sample's array (see setVariants), the frequencies an array of their own, the lengths of the
/// sample's runs of equal values or 1 each; the characteristics divide by m_Total.
class TVariants {
 public:
  /// Class width; 0.01 for a variation series.
  long double m_Width = 0;
  /// N, the number of observations the series stands for.
  int32_t m_Total = 0;

  int count() const { return m_starts ? static_cast<int>(m_starts->size()) - 1 : m_values.count(); }
  /// The variants' values and frequencies; views valid until the series changes.
  TVariantValues xs() const {
    return {m_values.data().data(), m_starts ? m_starts->data() : nullptr,
            static_cast<size_t>(count())};
  }
  TVariantCounts ns() const {
    return {m_counts ? m_counts->data() : nullptr, m_starts ? m_starts->data() : nullptr,
            static_cast<size_t>(count())};
  }

  /// Builds the variation series of a sorted sample (adjacent equal values merge). A sample of
  /// distinct values lends the series its array, and the frequencies are 1 each unstored; the
  /// series of a sample with repeated values keeps the starts of the sample's runs of equal
  /// values (4 bytes a variant) and reads its values in the sample's array, unless the sample's
  /// array is its own and few enough of its values differ for a copy of them to take less.
  /// An empty sample only sets m_Total to 0 and keeps the previous variants.
  void setVariants(const TValues& fileData);
  /// The class count for n observations: trunc(n^0.3333) above 100, else trunc(sqrt(n)),
  /// made odd below 40.
  static int32_t calcClassCount(int32_t n);
  /// Builds classCount classes of equal width from a variation series. Fails with
  /// "Class count error" when the range is too narrow for that many classes, and with a
  /// floating-point error for classCount 0.
  void setClasses(const TVariants& variants, int32_t classCount);
  /// The largest relative frequency; 0 for an empty series.
  long double getMax() const;
  /// Trims rare variants at both ends while the dropped share stays strictly below gamma.
  void dropAbnormals(long double gamma1, long double gamma2);
  /// Empirical distribution function (right-continuous). N = 0: invalid operation.
  long double Fn(long double x) const;

  /// Mean; D: s / sqrt(N).
  long double Average(long double* D = nullptr) const;
  /// Standard deviation with N-1; D: s / sqrt(2N).
  long double AverageQuadratic(long double* D = nullptr) const;
  /// Skewness with the small-sample correction; D: its standard error in a normal sample,
  /// sqrt(6N(N - 1) / ((N - 2)(N + 1)(N + 3))). Fewer than 3 values fail with a floating-point
  /// error.
  long double AsymetricalCoefficent(long double* D = nullptr) const;
  /// Coefficient of variation v = s / mean; D: |v| sqrt(2v^2 + 1) / sqrt(2N).
  long double PirsonsVariation(long double* D = nullptr) const;
  /// Kurtosis excess with the small-sample correction; D: its standard error in a normal
  /// sample, sqrt(24N(N - 1)^2 / ((N - 3)(N - 2)(N + 3)(N + 5))). Fewer than 4 values fail with
  /// a floating-point error.
  long double Excess(long double* D = nullptr) const;
  /// 1 / sqrt(|excess|); D receives its error sqrt(|e| / 29N) |e^2 - 1|^(3/4), never negative.
  long double Contrexcess(long double* D = nullptr) const;
  /// Mean absolute deviation relative to s, corrected for small samples.
  long double AbsoluteDigression(long double* D = nullptr) const;

  /// Accessors; an index outside 0..count-1 fails with "List index out of bounds (%d)".
  long double getAtX(int i) const;
  void setAtX(int i, long double v);
  int32_t getAtN(int i) const;
  TVariant getAt(int i) const;

 private:
  void checkIndex(int i) const;
  void invalidate() {
    m_cumulative.clear();
    m_orderKnown = false;
    m_moments = Moments();
  }
  /// Sum over i of n_i * (x_i - mean)^power for the powers 2 to 4, of n_i * |x_i - mean| for
  /// power 1.
  long double centralSum(long double mean, int power) const;

  // The variants' values, or the sample whose runs m_starts gives; a series of distinct values
  // shares the sample's array.
  TValues m_values;
  // Where each run of equal values starts in m_values, and one past the last run's end: variant
  // i is m_values[starts[i]] and its frequency starts[i + 1] - starts[i]. Null when the
  // variants are m_values itself. Never changed, shared by copies.
  std::shared_ptr<const std::vector<int32_t>> m_starts;
  // The frequencies, when stored one by one (classes, a series copied from its sample, one
  // changed by setAtX); null for 1 each or the runs' lengths. Copies of a series share them too
  // until one changes.
  std::shared_ptr<std::vector<int32_t>> m_counts;
  /// The frequencies for changing in place, copied first when shared.
  std::vector<int32_t>& editCounts();
  /// Fresh frequencies of their own, empty, and the values an array of their own.
  std::vector<int32_t>& newCounts();
  /// Makes the values and the frequencies arrays of their own (for a change of one variant).
  void storeOneByOne();
  // Running sums of the stored frequencies for Fn, built on first use after a change (the runs'
  // starts and frequencies of 1 need none), and whether the variants are in increasing order
  // (then Fn may search instead of scanning); m_ascending holds when m_orderKnown does.
  mutable std::vector<int64_t> m_cumulative;
  mutable bool m_orderKnown = false;
  // The mean, deviation and excess of the present variants, kept once computed: the
  // characteristics build on one another, and each pass over a million variants counts. They
  // belong to the total they were computed with, since m_Total is open to callers.
  struct Moments {
    int32_t total = -1;
    bool haveMean = false, haveDeviation = false, haveExcess = false, haveSums = false;
    long double mean = 0, deviation = 0, excess = 0;
    // Sums over i of n_i (x_i - mean)^2, ^3, ^4 and n_i |x_i - mean|, taken in one pass.
    long double sum2 = 0, sum3 = 0, sum4 = 0, sumAbs = 0;
  };
  const Moments& moments() const;
  mutable Moments m_moments;
  mutable bool m_ascending = true;
};

}  // namespace statorium
