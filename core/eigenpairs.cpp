#include "core/eigenpairs.h"

#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "core/errors.h"
#include "core/fpfault.h"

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

// The tridiagonal matrix (diag, sub) of a, with q the orthogonal matrix that reduces a to it, as
// SelfAdjointEigenSolver::compute makes them, except that q is formed apart from the reduced
// matrix, which lets the library apply the reflections by blocks. Returns the scale by which a
// was divided.
double reduce(const std::vector<double>& a, int n, Vector& diag, Vector& sub, Matrix& q,
              const Progress& progress) {
  Eigen::Tridiagonalization<Matrix> tri;
  double scale;
  {
    // The lower triangle, mapped to [-1, 1] against overflow and underflow.
    Matrix lower = Matrix::Zero(n, n);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j <= i; ++j) lower(i, j) = a[static_cast<size_t>(i) * n + j];
    scale = lower.cwiseAbs().maxCoeff();
    if (scale == 0) scale = 1;
    lower /= scale;
    tri.compute(lower);
  }
  reportProgress(progress, kReduced);
  diag = tri.diagonal();
  sub = tri.subDiagonal();
  q = tri.matrixQ();
  reportProgress(progress, kFormed);
  return scale;
}

// SelfAdjointEigenSolver's QR iterations (computeFromTridiagonal_impl) with a report after each
// step: the library runs them in one call, which at 2000 rows takes seconds. Each step applies
// its rotations to q, which ends holding the eigenvectors in its columns and diag the
// eigenvalues. Returns false when the steps ran out.
bool iterate(Vector& diag, Vector& sub, Matrix& q, const Progress& progress) {
  const Index n = diag.size();
  const double considerAsZero = std::numeric_limits<double>::min();
  const double precisionInv = 1 / std::numeric_limits<double>::epsilon();
  // The eigenvalues are split off from the end; a step costs rotations along the part not yet
  // split off, so the work left goes as the square of its length.
  const long long work = static_cast<long long>(n - 1) * (n - 1);
  ProgressCounter counter(progressPart(progress, kFormed, 1), work, std::max(1LL, work / 200));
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
    counter.at(work - static_cast<long long>(end) * end);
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
