#include "core/numeric/matrix.h"

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/base/errors.h"
#include "core/base/fpfault.h"
#include "core/base/largearray.h"
#include "core/base/parallel.h"

namespace statorium {

namespace {

std::string sizeText(int n, int m) {
  return std::to_string(n) + " x " + std::to_string(m);
}

[[noreturn]] void sizesDoNotFit(const char* operation, const TMatrix& x, const TMatrix& b) {
  throw Error(std::string("Matrix sizes do not fit: ") + operation + " of " +
              sizeText(x.n(), x.m()) + " and " + sizeText(b.n(), b.m()) + ".");
}

// The elements of `x` without row `row` and column `column`, as a square array.
TDeterminant minorOf(const TMatrix& x, int row, int column) {
  const int k = x.n() - 1;
  TDeterminant minor(k);
  for (int i = 0, mi = 0; i <= k; ++i) {
    if (i == row) continue;
    for (int j = 0, mj = 0; j <= k; ++j) {
      if (j == column) continue;
      minor.a(mi, mj++) = x.a(i, j);
    }
    ++mi;
  }
  return minor;
}

}  // namespace

TMatrix::TMatrix(int n2, int m2, long double v) {
  Init(n2, m2, v);
}

void TMatrix::Init(int n2, int m2, long double v) {
  if (n2 < 0) throw listIndexError(n2);
  if (m2 < 0) throw listIndexError(m2);
  m_n = n2;
  m_m = m2;
  m_a.clear();
  // A data matrix of all observations can be large.
  resizeLarge(m_a, static_cast<size_t>(n2) * m2);
  std::fill(m_a.begin(), m_a.end(), v);
}

void TMatrix::CleanUp() {
  m_n = m_m = 0;
  std::vector<long double>().swap(m_a);
}

void TMatrix::mul(const TMatrix& b, const Progress& progress) {
  if (m_m != b.m_n) sizesDoNotFit("product", *this, b);
  if (&b == this) {
    const TMatrix copy = b;  // the result replaces the operand
    mul(copy, progress);
    return;
  }
  // The product is made apart and replaces the matrix at the end, so that a stop or a fault
  // leaves it as it was.
  TMatrix product(m_n, b.m_m);
  const int inner = b.m_n;
  ProgressCounter counter(progress, m_n, std::max(1, m_n / 100));
  FpScope fp;
  // Row by row of the result with the inner index outermost: every element still adds its
  // products in the order of the inner index, and both operands are read along their rows.
  for (int i = 0; i < m_n; ++i) {
    counter.at(i);
    long double* out = &product.m_a[static_cast<size_t>(i) * product.m_m];
    const long double* xi = &m_a[static_cast<size_t>(i) * m_m];
    for (int k = 0; k < inner; ++k) {
      const long double f = xi[k];
      const long double* bk = &b.m_a[static_cast<size_t>(k) * b.m_m];
      for (int j = 0; j < product.m_m; ++j) out[j] += f * bk[j];
    }
  }
  fp.check(product.m_a);
  *this = std::move(product);
}

void TMatrix::mul(long double x) {
  FpScope fp;
  for (long double& v : m_a) v *= x;
  fp.check(m_a);
}

void TMatrix::add(const TMatrix& b) {
  if (b.m_n < m_n || b.m_m < m_m) sizesDoNotFit("sum", *this, b);
  FpScope fp;
  for (int i = 0; i < m_n; ++i)
    for (int j = 0; j < m_m; ++j) a(i, j) += b.a(i, j);
  fp.check(m_a);
}

void TMatrix::sub(const TMatrix& b) {
  if (b.m_n < m_n || b.m_m < m_m) sizesDoNotFit("difference", *this, b);
  FpScope fp;
  for (int i = 0; i < m_n; ++i)
    for (int j = 0; j < m_m; ++j) a(i, j) -= b.a(i, j);
  fp.check(m_a);
}

void TMatrix::transp() {
  const TMatrix x = std::move(*this);
  Init(x.m_m, x.m_n, 0);
  for (int i = 0; i < m_n; ++i)
    for (int j = 0; j < m_m; ++j) a(i, j) = x.a(j, i);
}

void TMatrix::requireSquare(const char* operation) const {
  if (m_n != m_m)
    throw Error(std::string("Matrix sizes do not fit: ") + operation + " of " + sizeText(m_n, m_m) +
                ", which is not square.");
}

long double TMatrix::Aij(int ii, int jj) const {
  requireSquare("cofactor");
  if (ii < 0 || ii >= m_n) throw listIndexError(ii);
  if (jj < 0 || jj >= m_m) throw listIndexError(jj);
  const long double minor = minorOf(*this, ii, jj).Eval();
  return (ii + jj) % 2 == 0 ? minor : -minor;
}

void TMatrix::reverse(const Progress& progress) {
  requireSquare("inverse");
  // The elimination n^3 / 3 products, the inverse n^3. The matrix is changed only at the end,
  // so that a stop leaves it as it was.
  m_a = TLUDecomposition(m_a, m_n, progressPart(progress, 0, 0.25))
            .inverse(progressPart(progress, 0.25, 1));
}

void TMatrix::reverseByCofactors() {
  requireSquare("inverse");
  const TMatrix x = Clone();
  const long double d = x.mydet().EvalByExpansion();
  if (d == 0) throw FloatError(FloatError::Kind::DivideByZero);
  FpScope fp;
  for (int i = 0; i < m_n; ++i) {
    for (int j = 0; j < m_n; ++j) {
      // The cofactor of (j, i): the adjugate is the transposed matrix of cofactors.
      long double cofactor = 1;
      if (m_n > 1) {
        cofactor = minorOf(x, j, i).EvalByExpansion();
        if ((i + j) % 2 != 0) cofactor = -cofactor;
      }
      a(i, j) = cofactor / d;
    }
  }
  fp.check(m_a);
}

TDeterminant TMatrix::mydet() const {
  requireSquare("determinant");
  TDeterminant d(m_n);
  for (int i = 0; i < m_n; ++i)
    for (int j = 0; j < m_n; ++j) d.a(i, j) = a(i, j);
  return d;
}

long double TMatrix::mydetEval(const Progress& progress) const {
  requireSquare("determinant");
  return TLUDecomposition(m_a, m_n, progress).determinant();
}

namespace {

// The first matrix row of each part of the cross products of p columns over `count`
// observations: part k takes rows [bounds[k], bounds[k + 1]), about an equal share of the
// p (p + 1) / 2 pairs each, part 0 at least one row; a single part when the work is too small.
std::vector<int> pairBounds(int p, int count) {
  const long long pairs = static_cast<long long>(p) * (p + 1) / 2;
  // A pair is a product and a sum per observation (see core/base/parallel.h).
  const int parts = partsFor(ParallelSite::CrossProducts, 2.0L * pairs * count, std::max(p, 1));
  std::vector<int> bounds(static_cast<size_t>(parts) + 1, p);
  bounds[0] = 0;
  long long mine = 0;
  int row = 0;
  for (int k = 1; k < parts; ++k) {
    while (row < p && parts * (mine + p - row) <= k * pairs) mine += p - row++;
    bounds[static_cast<size_t>(k)] = std::max(row, k == 1 ? 1 : bounds[static_cast<size_t>(k) - 1]);
  }
  return bounds;
}

// Told after each pair of matrix rows of a block that the rows [first, row) are done; false
// ends the block there.
using RowsDone = std::function<bool(int row)>;

// Adds to s the products of the rows [start, end) of the centred columns for the pairs (i, j)
// with first <= i < last and j >= i, the sums of a pair running over l in order. Two rows i and
// i + 1 go together against two columns at a time: four sums from four loads of extended reals.
// With thousands of columns one block is seconds of work, so `rowsDone` hears of each pair of
// rows.
void addCentredBlock(const std::vector<const long double*>& centred, int first, int last, int start,
                     int end, TMatrix& s, const RowsDone& rowsDone) {
  const int p = static_cast<int>(centred.size());
  const auto single = [&](int i, int j) {
    const long double *ci = centred[i], *cj = centred[j];
    long double a = s.a(i, j);
    for (int l = start; l < end; ++l) a += ci[l] * cj[l];
    s.a(i, j) = a;
  };
  int i = first;
  for (; i + 2 <= last; i += 2) {
    single(i, i);
    const long double *c0 = centred[i], *c1 = centred[i + 1];
    int j = i + 1;
    for (; j + 2 <= p; j += 2) {
      const long double *d0 = centred[j], *d1 = centred[j + 1];
      long double a00 = s.a(i, j), a01 = s.a(i, j + 1), a10 = s.a(i + 1, j),
                  a11 = s.a(i + 1, j + 1);
      for (int l = start; l < end; ++l) {
        const long double u0 = c0[l], u1 = c1[l];
        const long double v0 = d0[l];
        a00 += u0 * v0;
        a10 += u1 * v0;
        const long double v1 = d1[l];
        a01 += u0 * v1;
        a11 += u1 * v1;
      }
      s.a(i, j) = a00;
      s.a(i, j + 1) = a01;
      s.a(i + 1, j) = a10;
      s.a(i + 1, j + 1) = a11;
    }
    for (; j < p; ++j) {
      // Both rows against the last column: two sums side by side.
      const long double* d0 = centred[j];
      long double a0 = s.a(i, j), a1 = s.a(i + 1, j);
      for (int l = start; l < end; ++l) {
        const long double v = d0[l];
        a0 += c0[l] * v;
        a1 += c1[l] * v;
      }
      s.a(i, j) = a0;
      s.a(i + 1, j) = a1;
    }
    if (!rowsDone(i + 2)) return;
  }
  for (; i < last; ++i) {
    // A row left alone: two columns at a time.
    const long double* c0 = centred[i];
    int j = i;
    for (; j + 2 <= p; j += 2) {
      const long double *d0 = centred[j], *d1 = centred[j + 1];
      long double a0 = s.a(i, j), a1 = s.a(i, j + 1);
      for (int l = start; l < end; ++l) {
        const long double u = c0[l];
        a0 += u * d0[l];
        a1 += u * d1[l];
      }
      s.a(i, j) = a0;
      s.a(i, j + 1) = a1;
    }
    for (; j < p; ++j) single(i, j);
  }
}

// Rows of observations a block: small enough for the caches to hold every column's part.
constexpr int kPairBlock = 512;

// A thread's work on one block of observations [start, end) for its rows of the matrix.
using PairBlockAdder = std::function<void(int start, int end, const RowsDone& rowsDone)>;

// The products one observation adds to the pairs of the matrix rows [first, row) of p columns.
long long pairsOfRows(int p, int first, int row) {
  const auto upTo = [p](long long r) { return r * p - r * (r - 1) / 2; };
  return upTo(row) - upTo(first);
}

// Products of extended reals between two reports: a few hundredths of a second.
constexpr long long kProductsPerReport = 1LL << 24;

// Runs the blocks of `count` observations in order, the rows of the matrix of p columns shared
// between the parts (see pairBounds), each part with the adder that adderFor(first, last) makes
// for its rows; the sums carry over from block to block, so each still runs over the
// observations in order. Only the calling thread reports to `progress`, counting the products
// done, within blocks as well; the other parts look for its stop as often. Returns the
// floating-point faults that any part raised.
int addPairBlocks(int p, int count, const Progress& progress, TMatrix& s,
                  const std::function<PairBlockAdder(int first, int last)>& adderFor) {
  const std::vector<int> bounds = pairBounds(p, count);
  return runParts(static_cast<int>(bounds.size()) - 1, [&](const Part& part) {
    const int first = bounds[static_cast<size_t>(part.index)];
    const int last = bounds[static_cast<size_t>(part.index) + 1];
    if (first >= last) return;
    const PairBlockAdder add = adderFor(first, last);
    const long long pairs = pairsOfRows(p, first, last);
    const long long total = pairs * count;
    ProgressCounter counter(part.progress(progress), total,
                            std::clamp(total / 100, 1LL, kProductsPerReport));
    for (int start = 0; start < count && !part.stopped(); start += kPairBlock) {
      const int end = std::min(count, start + kPairBlock);
      const long long before = pairs * start;
      add(start, end, [&](int row) {
        counter.at(before + pairsOfRows(p, first, row) * (end - start));
        return !part.stopped();
      });
      counter.at(pairs * end);
    }
    fpBarrier(s.data());
  });
}

}  // namespace

TMatrix crossProducts(const std::vector<const long double*>& columns, int count,
                      const Progress& progress) {
  const int p = static_cast<int>(columns.size());
  TMatrix s(p, p);
  const int faults = addPairBlocks(p, count, progress, s, [&](int first, int last) {
    return [&columns, &s, first, last](int start, int end, const RowsDone& rowsDone) {
      addCentredBlock(columns, first, last, start, end, s, rowsDone);
    };
  });
  // The faults of all parts as the caller's own, so that they fail as a single pass would.
  FpScope fp;
  std::feraiseexcept(faults);
  for (int i = 0; i < p; ++i)
    for (int j = 0; j < i; ++j) s.a(i, j) = s.a(j, i);
  fp.check(s.data());
  return s;
}

std::optional<TMatrix> centredCrossProducts(const std::vector<const long double*>& columns,
                                            const std::vector<long double>& means, int count,
                                            const Progress& progress) {
  const int p = static_cast<int>(columns.size());
  TMatrix s(p, p);
  const int faults = addPairBlocks(p, count, progress, s, [&](int first, int last) {
    // Each block is centred into a buffer of the thread's own; only the columns from `first` on
    // take part in its pairs.
    auto buffer =
        std::make_shared<std::vector<long double>>(static_cast<size_t>(p - first) * kPairBlock);
    auto centred = std::make_shared<std::vector<const long double*>>(p, nullptr);
    for (int k = first; k < p; ++k)
      (*centred)[k] = buffer->data() + static_cast<size_t>(k - first) * kPairBlock;
    return [&columns, &means, &s, p, first, last, buffer, centred](int start, int end,
                                                                     const RowsDone& rowsDone) {
      for (int k = first; k < p; ++k) {
        long double* c = buffer->data() + static_cast<size_t>(k - first) * kPairBlock;
        const long double* x = columns[k] + start;
        const long double mean = means[k];
        for (int l = 0; l < end - start; ++l) c[l] = x[l] - mean;
      }
      // The block's columns are indexed from its first row.
      addCentredBlock(*centred, first, last, 0, end - start, s, rowsDone);
    };
  });
  if (faults != 0) return std::nullopt;
  for (int i = 0; i < p; ++i)
    for (int j = 0; j < i; ++j) s.a(i, j) = s.a(j, i);
  return s;
}

}  // namespace statorium
