/*
 * Finds the upper triangular factor R of a set of columns blockwise and uses it for least squares.
 * triangularFactor cuts the N rows into blocks and factors each by Householder QR. It merges each
 * block's factor into a running R by factoring the two stacked. solveTriangular solves for the
 * coefficients by back substitution, taking R's column rhs as right-hand side. refineLeastSquares
 * improves a solution by one step from the residuals on the original columns, and
 * triangularInverse inverts R's leading q by q block. R travels as a c by c row-major vector.
 */
#include "core/leastsquares.h"

#include <Eigen/QR>
#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/errors.h"
#include "core/fpfault.h"
#include "core/parallel.h"

namespace statorium {

namespace {

using Matrix = Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic>;

// The blocks factored at the same time, merged one after the other in their order: a constant,
// so that the rounding does not depend on the number of cores.
constexpr int kWave = 4;

// The upper triangle of the factor of `m` (rows >= columns or not): min(rows, c) x c.
Matrix upperFactor(const Matrix& m) {
  const Eigen::HouseholderQR<Matrix> qr(m);
  const Eigen::Index k = std::min(m.rows(), m.cols());
  // With fewer rows than columns, k is the row count: a block of 3 rows and 5 columns gives a 3 by
  // 5 upper trapezoid.
  Matrix r = qr.matrixQR().topRows(k).triangularView<Eigen::Upper>();
  return r;
}

}  // namespace

std::vector<long double> triangularFactor(const std::vector<const long double*>& columns, int N,
                                          const Progress& progress) {
  const int c = static_cast<int>(columns.size());
  // Blocks of at least four times as many rows as columns, so that merging a block's factor
  // (c^3 products) costs little beside factoring the block (2 rows c^2).
  const int block = std::max(512, 4 * c);
  // Rounded up; with N = 0 there are no blocks, R keeps no rows and the result is all zeros.
  const int blocks = (N + block - 1) / block;
  Matrix R(0, c);
  FpScope fp;
  for (int first = 0; first < blocks; first += kWave) {
    reportProgress(progress, static_cast<double>(first) / std::max(1, blocks));
    const int count = std::min(kWave, blocks - first);
    std::vector<Matrix> factors(static_cast<size_t>(count));
    std::vector<int> faults(static_cast<size_t>(count), 0);
    const auto factor = [&](int b) {
      const int begin = (first + b) * block, end = std::min(N, begin + block);
      Matrix rows(end - begin, c);
      for (int j = 0; j < c; ++j)
        for (int l = begin; l < end; ++l) rows(l - begin, j) = columns[j][l];
      factors[b] = upperFactor(rows);
    };
    const int parts = std::min(count, partCount(static_cast<size_t>(count) * block * c * c, 1));
    runParts(parts, [&](int part, const std::atomic<bool>& stop) {
      // Floating-point flags belong to each thread, so each part records the flags of each block
      // it factors.
      clearFpFaults();
      for (int b = part; b < count; b += parts) {
        if (stop.load(std::memory_order_relaxed)) return;
        factor(b);
        faults[static_cast<size_t>(b)] = std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
      }
    });
    // Raised again in the calling thread, where fp can see them.
    for (int fault : faults) std::feraiseexcept(fault);
    // Merged in block order whichever part factored them, so the rounding is the same on any
    // number of threads. R of c rows stacked with a factor of at most c rows is factored back to
    // at most c rows.
    for (const Matrix& f : factors) {
      if (R.rows() == 0) {
        R = f;
        continue;
      }
      Matrix stacked(R.rows() + f.rows(), c);
      stacked << R, f;
      R = upperFactor(stacked);
    }
  }
  reportProgress(progress, 1);
  std::vector<long double> out(static_cast<size_t>(c) * c, 0.0L);
  // When N is below c, R has fewer than c rows and the rows past them stay zero.
  for (int i = 0; i < R.rows(); ++i)
    for (int j = i; j < c; ++j) out[static_cast<size_t>(i) * c + j] = R(i, j);
  fp.check(out);
  for (long double v : out)
    if (!std::isfinite(v)) throw FloatError(FloatError::Kind::Overflow);
  return out;
}

std::vector<long double> solveTriangular(const std::vector<long double>& R, int c, int q, int rhs,
                                         const std::vector<long double>& norms,
                                         long double relative) {
  const auto at = [&](int i, int j) { return R[static_cast<size_t>(i) * c + j]; };
  // The comparison is false for NaN too. With relative 1e-12 and a norm of 5, a diagonal of 5e-12
  // or less counts as zero.
  for (int j = 0; j < q; ++j)
    if (!(std::fabs(at(j, j)) > relative * norms[static_cast<size_t>(j)]))
      throw FloatError(FloatError::Kind::DivideByZero);
  FpScope fp;
  std::vector<long double> a(static_cast<size_t>(q));
  for (int i = q - 1; i >= 0; --i) {
    // Solves R a = column rhs over the leading q rows.
    long double s = at(i, rhs);
    for (int j = i + 1; j < q; ++j) s -= at(i, j) * a[static_cast<size_t>(j)];
    a[static_cast<size_t>(i)] = s / at(i, i);
  }
  fp.check(a);
  return a;
}

void refineLeastSquares(const std::vector<const long double*>& columns, int N,
                        const std::vector<long double>& R, std::vector<long double>& a) {
  const int c = static_cast<int>(columns.size()), q = c - 1;
  const auto at = [&](int i, int j) { return R[static_cast<size_t>(i) * c + j]; };
  FpScope fp;
  std::vector<long double> g(static_cast<size_t>(q), 0.0L);
  // g gathers X'(y - Xa) over every row, with the last column as y.
  for (int l = 0; l < N; ++l) {
    long double r = columns[q][l];
    for (int j = 0; j < q; ++j) r -= a[static_cast<size_t>(j)] * columns[j][l];
    for (int j = 0; j < q; ++j) g[static_cast<size_t>(j)] += columns[j][l] * r;
  }
  // R'z = g forward, then R d = z back.
  for (int i = 0; i < q; ++i) {
    long double s = g[static_cast<size_t>(i)];
    for (int k = 0; k < i; ++k) s -= at(k, i) * g[static_cast<size_t>(k)];
    // Solved in place: g's entries before i already hold z.
    g[static_cast<size_t>(i)] = s / at(i, i);
  }
  for (int i = q - 1; i >= 0; --i) {
    long double s = g[static_cast<size_t>(i)];
    for (int k = i + 1; k < q; ++k) s -= at(i, k) * g[static_cast<size_t>(k)];
    g[static_cast<size_t>(i)] = s / at(i, i);
  }
  fp.check(g);
  for (int i = 0; i < q; ++i) a[static_cast<size_t>(i)] += g[static_cast<size_t>(i)];
}

std::vector<long double> triangularInverse(const std::vector<long double>& R, int c, int q) {
  const auto at = [&](int i, int j) { return R[static_cast<size_t>(i) * c + j]; };
  std::vector<long double> inv(static_cast<size_t>(q) * q, 0.0L);
  FpScope fp;
  // Column by column: R inv_j = e_j, back substitution from the diagonal up.
  for (int j = 0; j < q; ++j) {
    // Upper triangular, so the diagonal of the inverse is the reciprocal of R's; entries below it
    // stay zero.
    inv[static_cast<size_t>(j) * q + j] = 1 / at(j, j);
    for (int i = j - 1; i >= 0; --i) {
      long double s = 0;
      for (int k = i + 1; k <= j; ++k) s -= at(i, k) * inv[static_cast<size_t>(k) * q + j];
      inv[static_cast<size_t>(i) * q + j] = s / at(i, i);
    }
  }
  fp.check(inv);
  return inv;
}

}  // namespace statorium
