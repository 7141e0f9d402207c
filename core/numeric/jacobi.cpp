/*
 * Finds the eigenvalues and eigenvectors of a symmetric matrix by cyclic Jacobi rotations on a
 * working copy indexed from 1. Each rotation is also applied to the columns of v, so v gathers the
 * eigenvectors, while d tracks the diagonal. Every sweep first sums the off-diagonal magnitudes,
 * stopping when the sum is zero or on the last sweep. Otherwise it rotates the large
 * upper-triangle elements.
 */
#include "core/numeric/jacobi.h"

#include <cmath>

#include "core/base/errors.h"
#include "core/base/fpfault.h"

namespace statorium {

namespace {

// An element no larger than this share of the diagonal elements it couples is negligible.
constexpr double kNegligible = 100 * 5e-16;
// The 50th sweep only reaches the stopping test, so at most 49 sweeps rotate.
constexpr int kSweeps = 50;

// The rotation of a pair of elements: both new values from the old ones.
inline void rot(double& x, double& y, double s, double tau) {
  const double g = x, h = y;
  x = g - s * (h + g * tau);
  y = h + s * (g - h * tau);
}

}  // namespace

bool JacobyEigenValuesAndVectors(const JacobiMatrix& a, int n, JacobiVector& d, JacobiMatrix& v,
                                 JacobiMatrix& test) {
  if (n < 0) throw listIndexError(n);
  if (a.size() < static_cast<size_t>(n) + 1) throw listIndexError(static_cast<long long>(a.size()));
  for (int i = 1; i <= n; ++i)
    if (a[i].size() < static_cast<size_t>(n) + 1) throw listIndexError(i);

  // The rotations work on a copy; the caller's matrix stays as it was.
  JacobiMatrix w(static_cast<size_t>(n) + 1, JacobiVector(static_cast<size_t>(n) + 1, 0.0));
  d.assign(static_cast<size_t>(n) + 1, 0.0);
  v.assign(static_cast<size_t>(n) + 1, JacobiVector(static_cast<size_t>(n) + 1, 0.0));
  test.assign(static_cast<size_t>(n) + 1, JacobiVector(static_cast<size_t>(n) + 1, 0.0));
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      w[i][j] = a[i][j];
      test[i][j] = a[i][j];
    }
    v[i][i] = 1;
    d[i] = a[i][i];
  }

  FpScope fp;
  for (int sweep = 1; sweep <= kSweeps; ++sweep) {
    const bool ok = sweep != kSweeps;
    double sm = 0;
    for (int ip = 1; ip < n; ++ip)
      for (int iq = ip + 1; iq <= n; ++iq) sm += std::fabs(w[ip][iq]);
    if (sm == 0 || !ok) {
      fp.check(d, v, sm);
      return ok;
    }
    // Example: with n = 4 and sm = 8, tresh = 0.2 * 8 / 16 = 0.1.
    const double tresh = sweep < 4 ? 0.2 * sm / (static_cast<double>(n) * n) : 0.0;
    for (int ip = 1; ip < n; ++ip) {
      for (int iq = ip + 1; iq <= n; ++iq) {
        const double g = std::fabs(w[ip][iq]);
        if (sweep > 4 && g <= kNegligible * std::fabs(d[ip]) &&
            g <= kNegligible * std::fabs(d[iq])) {
          w[ip][iq] = 0;
        } else if (g > tresh) {
          double h = d[iq] - d[ip];
          double t;
          // When h dwarfs the element, t = w/h approximates the small root of t^2 + 2 theta t - 1
          // = 0 without squaring a huge theta.
          if (g <= kNegligible * std::fabs(h)) {
            t = w[ip][iq] / h;
          } else {
            const double theta = 0.5 * h / w[ip][iq];
            // This is the root of smaller magnitude, at most 1, so the rotation angle stays within
            // pi/4.
            t = 1 / (std::fabs(theta) + std::sqrt(theta * theta + 1));
            if (theta < 0) t = -t;
          }
          const double c = 1 / std::sqrt(t * t + 1);
          const double s = t * c;
          const double tau = s / (1 + c);
          h = t * w[ip][iq];
          // Only d takes the diagonal's change. The diagonal of w is never read again.
          d[ip] -= h;
          d[iq] += h;
          w[ip][iq] = 0;
          // The three ranges of j keep every element read in the upper triangle, with row below
          // column.
          for (int j = 1; j < ip; ++j) rot(w[j][ip], w[j][iq], s, tau);
          for (int j = ip + 1; j < iq; ++j) rot(w[ip][j], w[j][iq], s, tau);
          for (int j = iq + 1; j <= n; ++j) rot(w[ip][j], w[iq][j], s, tau);
          for (int j = 1; j <= n; ++j) rot(v[j][ip], v[j][iq], s, tau);
        }
      }
    }
  }
  return false;  // not reached: the last sweep returns above
}

}  // namespace statorium
