#include "core/numeric/eigenpairs.h"

#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "core/base/errors.h"
#include "core/base/fpfault.h"

namespace statorium {

namespace {

using Eigen::Index;
using Matrix = Eigen::MatrixXd;
using Vector = Eigen::VectorXd;

// Components whose magnitudes differ by less than this share of the largest are taken as equal
// when the leading one is chosen: far above the rounding of a computed eigenvector, far below
// any difference that a four-decimal grid shows.
constexpr double kLeadingTolerance = 1e-9;

// The shares of the work, as measured at 500 to 2000 properties: the reduction to tridiagonal
// form, then the forming of its orthogonal matrix; the QR iterations, which turn that matrix
// into the eigenvectors, take the rest.
constexpr double kReduced = 0.15;
constexpr double kFormed = 0.3;

// The reflections HouseholderSequence applies together when it forms its matrix.
constexpr Index kReflectionBlock = 48;

// SelfAdjointEigenSolver's limit: 30 QR steps per row on average.
constexpr Index kMaxIterations = 30;

// The first component within kLeadingTolerance of the largest magnitude.
int leadingComponent(const double* v, int n) {
  double largest = 0;
  for (int k = 0; k < n; ++k) largest = std::max(largest, std::fabs(v[k]));
  for (int k = 0; k < n; ++k)
    if (std::fabs(v[k]) >= largest * (1 - kLeadingTolerance)) return k;
  return 0;
}

// The tridiagonal matrix (diag, sub) of a, with q the orthogonal matrix that reduces a to it:
// the steps of Eigen's Tridiagonalization (tridiagonalization_inplace, then the blocked forming
// of its HouseholderSequence), run a column, then a block of reflections, at a time with a
// report after each, so that a matrix of thousands of rows stops when asked within a fraction of
// a second instead of holding the caller for seconds in one library call. The arithmetic is the
// library's, step for step. Returns the scale by which a was divided.
double reduce(const std::vector<double>& a, int n, Vector& diag, Vector& sub, Matrix& q,
              const Progress& progress) {
  // The lower triangle, mapped to [-1, 1] against overflow and underflow; it then holds the
  // Householder vectors below its subdiagonal.
  Matrix packed = Matrix::Zero(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= i; ++j) packed(i, j) = a[static_cast<size_t>(i) * n + j];
  double scale = packed.cwiseAbs().maxCoeff();
  if (scale == 0) scale = 1;
  packed /= scale;

  // Column i costs about (n - i)^2: the work done is counted so.
  const auto squares = [](long long k) { return k * (k + 1) * (2 * k + 1) / 6; };
  const long long columnsWork = squares(n - 1);
  ProgressCounter columns(progressPart(progress, 0, kReduced), columnsWork,
                          std::max(1LL, columnsWork / 1000));
  Vector hCoeffs(n - 1);
  for (Index i = 0; i < n - 1; ++i) {
    const Index rest = n - i - 1;
    double beta;
    double h;
    packed.col(i).tail(rest).makeHouseholderInPlace(h, beta);
    packed.col(i).coeffRef(i + 1) = 1;
    hCoeffs.tail(rest).noalias() =
        packed.bottomRightCorner(rest, rest).selfadjointView<Eigen::Lower>() *
        (h * packed.col(i).tail(rest));
    hCoeffs.tail(rest) += (h * -0.5 * hCoeffs.tail(rest).dot(packed.col(i).tail(rest))) *
                          packed.col(i).tail(rest);
    packed.bottomRightCorner(rest, rest)
        .selfadjointView<Eigen::Lower>()
        .rankUpdate(packed.col(i).tail(rest), hCoeffs.tail(rest), -1);
    packed.col(i).coeffRef(i + 1) = beta;
    hCoeffs.coeffRef(i) = h;
    columns.at(columnsWork - squares(rest - 1));
  }
  reportProgress(progress, kReduced);
  diag = packed.diagonal();
  sub = packed.diagonal<-1>();

  // q = H_0 H_1 ... H_(n-2), the reflections stored in the columns of `packed` from row 1 down.
  const Index length = n - 1;
  if (length <= kReflectionBlock) {
    q = Eigen::HouseholderSequence<Matrix, Vector>(packed, hCoeffs).setLength(length).setShift(1);
  } else {
    // The library's blocks, from the last reflections to the first, each applied to the corner
    // of q it changes; a block costs about its corner's rows squared.
    const Index block = length < 2 * kReflectionBlock ? (length + 1) / 2 : kReflectionBlock;
    long long formWork = 0;
    for (Index i = 0; i < length; i += block) {
      const long long rows = n - 1 - std::max<Index>(0, length - i - block);
      formWork += rows * rows;
    }
    ProgressCounter blocks(progressPart(progress, kReduced, kFormed), formWork, 1);
    long long done = 0;
    q.setIdentity(n, n);
    for (Index i = 0; i < length; i += block) {
      const Index end = length - i;
      const Index k = std::max<Index>(0, end - block);
      const Index rows = n - 1 - k;
      Eigen::Block<Matrix> vectors(packed, k + 1, k, rows, end - k);
      Eigen::Block<Matrix> corner(q, k + 1, k + 1, rows, rows);
      Eigen::internal::apply_block_householder_on_the_left(corner, vectors,
                                                           hCoeffs.segment(k, end - k), true);
      blocks.at(done += static_cast<long long>(rows) * rows);
    }
  }
  reportProgress(progress, kFormed);
  return scale;
}

// SelfAdjointEigenSolver's QR iterations (computeFromTridiagonal_impl) with reports between the
// steps: the library runs them in one call, which at 2000 rows takes seconds. Each step applies
// its rotations to q, which ends holding the eigenvectors in its columns and diag the
// eigenvalues. Returns false when the steps ran out.
bool iterate(Vector& diag, Vector& sub, Matrix& q, const Progress& progress) {
  const Index n = diag.size();
  const double considerAsZero = std::numeric_limits<double>::min();
  const double precisionInv = 1 / std::numeric_limits<double>::epsilon();
  // The eigenvalues are split off from the end; a step costs rotations along the part not yet
  // split off, so the work left goes as the square of its length.
  const long long work = static_cast<long long>(n - 1) * (n - 1);
  const Progress part = progressPart(progress, kFormed, 1);
  ProgressCounter counter(part, work, std::max(1LL, work / 200));
  // Besides, a report once the steps since the last one have made this many rotations of q's
  // rows (some 10^7 operations), whether or not an eigenvalue was split off meanwhile.
  const long long rotationsPerReport = std::max<long long>(1, (1 << 21) / n);
  long long rotations = 0;
  Index end = n - 1, start = 0, iter = 0;
  while (end > 0) {
    for (Index i = start; i < end; ++i) {
      if (std::abs(sub[i]) < considerAsZero) {
        sub[i] = 0;
      } else {
        // |sub[i]| <= epsilon sqrt(|diag[i]| + |diag[i + 1]|), scaled against underflow.
        const double scaled = precisionInv * sub[i];
        if (scaled * scaled <= std::abs(diag[i]) + std::abs(diag[i + 1])) sub[i] = 0;
      }
    }
    while (end > 0 && sub[end - 1] == 0) --end;
    if (end <= 0) break;
    if (++iter > kMaxIterations * n) return false;
    start = end - 1;
    while (start > 0 && sub[start - 1] != 0) --start;
    Eigen::internal::tridiagonal_qr_step<Eigen::ColMajor>(diag.data(), sub.data(), start, end,
                                                          q.data(), n);
    const long long done = work - static_cast<long long>(end) * end;
    rotations += end - start;
    if (rotations >= rotationsPerReport) {
      rotations = 0;
      reportProgress(part, static_cast<double>(done) / work);
    }
    counter.at(done);
  }
  return true;
}

}  // namespace

EigenPairs symmetricEigenPairs(const std::vector<double>& a, int n, const Progress& progress) {
  if (n < 0) throw listIndexError(n);
  if (a.size() != static_cast<size_t>(n) * n)
    throw listIndexError(static_cast<long long>(a.size()));
  for (double x : a)
    if (!std::isfinite(x)) throw FloatError(FloatError::Kind::Invalid);
  EigenPairs out;
  out.converged = true;
  if (n == 1) {
    out.values = {a[0]};
    out.vectors = {{1.0}};
  }
  if (n <= 1) {
    reportProgress(progress, 1);
    return out;
  }

  FpScope fp;
  Vector diag, sub;
  Matrix q;
  const double scale = reduce(a, n, diag, sub, q, progress);
  out.converged = iterate(diag, sub, q, progress);
  diag *= scale;

  std::vector<int> lead(n);
  for (int j = 0; j < n; ++j) lead[j] = leadingComponent(&q(0, j), n);
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](int x, int y) {
    if (diag[x] != diag[y]) return diag[x] > diag[y];
    if (lead[x] != lead[y]) return lead[x] < lead[y];
    return x < y;
  });
  out.values.resize(n);
  out.vectors.assign(n, std::vector<double>(n));
  for (int i = 0; i < n; ++i) {
    const int j = order[i];
    out.values[i] = diag[j];
    const double sign = q(lead[j], j) < 0 ? -1 : 1;
    for (int k = 0; k < n; ++k) out.vectors[i][k] = sign * q(k, j);
  }
  fp.check(out.values, out.vectors);
  for (double v : out.values)
    if (!std::isfinite(v)) throw FloatError(FloatError::Kind::Invalid);
  reportProgress(progress, 1);
  return out;
}

}  // namespace statorium
