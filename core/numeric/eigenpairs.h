#pragma once
// The eigenvalues and eigenvectors of a symmetric matrix in 64-bit reals, by the self-adjoint
// solver of the Eigen library run one step at a time, so that a large matrix reports its
// progress and can be stopped.

#include <vector>

#include "core/base/progress.h"

namespace statorium {

/// The eigenpairs of a symmetric matrix, ordered once for every caller.
struct EigenPairs {
  /// The eigenvalues, largest first.
  std::vector<double> values;
  /// vectors[i][k]: component k of the unit eigenvector of values[i] (both from 0).
  std::vector<std::vector<double>> vectors;
  /// False when the QR iterations gave up before every eigenvalue was found (30 n steps); the
  /// pairs then hold the state the iterations had reached.
  bool converged = false;
};

/// The eigenvalues and unit eigenvectors of the symmetric n x n matrix `a` (row by row; only
/// its lower triangle is read). Householder reduction to a tridiagonal matrix and implicit QR
/// steps with Wilkinson shifts (Golub and Van Loan, "Matrix Computations", 8.3): the steps of
/// the Eigen library's SelfAdjointEigenSolver, run one at a time. The orthogonal matrix of the
/// reduction is formed by blocks of reflections, which at 2000 rows takes a third of the time of
/// the solver's way and differs from it by rounding only.
///
/// Order and signs, which the decomposition itself leaves open, are fixed so that the results
/// agree with those of Jacobi rotations (JacobyEigenValuesAndVectors) wherever those have a rule:
/// the pairs are sorted by decreasing eigenvalue, equal eigenvalues by the position of the
/// eigenvector's leading component, and every eigenvector is turned so that its leading
/// component is positive. The leading component is the first one whose magnitude is within a
/// relative 1e-9 of the largest, so that rounding cannot choose between two equal magnitudes
/// (such as the (1, -1) / sqrt(2) of a 2 x 2 matrix).
///
/// Fails with "List index out of bounds" when `a` does not hold n x n elements, and with the
/// floating-point error of a fault (a non-finite element). Every stage reports as it goes, in
/// increasing shares: the reduction after each column, the forming of its orthogonal matrix after
/// each block of reflections, the QR iterations every few million operations; so a stop asked
/// through `progress` throws Cancelled within a small part of the work at any size.
EigenPairs symmetricEigenPairs(const std::vector<double>& a, int n, const Progress& progress = {});

}  // namespace statorium
