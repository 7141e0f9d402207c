#pragma once
// Least squares by Householder's QR decomposition in extended precision: the triangular factor
// of a data matrix taken over blocks of its rows, without a copy of the whole matrix and without
// the normal equations X'X, whose condition is the square of the data's (so that data far from 0
// lost all their digits in them).

#include <vector>

#include "core/base/progress.h"

namespace statorium {

/// The upper triangular factor R of the QR decomposition of an N x c matrix, c <= N, whose
/// column j is columns[j][0..N-1]: X = Q R with Q's c columns orthonormal. Row-major c x c,
/// zeros below the diagonal; the signs of its rows are those Householder's reflections give.
/// With y as the last column, the top c - 1 entries of the last column are Q1'y (their squares
/// sum to the explained sum of squares of the least-squares fit on the other columns) and the
/// last diagonal entry is +-sqrt of its residual sum of squares.
///
/// The rows are taken in blocks of a fixed number, factored on the processor's cores and merged
/// in their order, two blocks (a wave) at a time, so the result does not depend on the number of
/// cores. The share of the rows done goes to `progress`; a stop it asks for
/// throws Cancelled. An overflow fails with "Floating point overflow".
std::vector<long double> triangularFactor(const std::vector<const long double*>& columns, int N,
                                          const Progress& progress = {});

/// Solves R a = b for the first q unknowns of a row-major upper triangular factor of c >= q
/// columns (R as triangularFactor gives it), b being column `rhs` of it (the right-hand side
/// carried in the factor). A diagonal entry of R that is 0, or below `relative` times the length
/// of its column (`norms`), marks columns that are linearly dependent: "Floating point division
/// by zero".
std::vector<long double> solveTriangular(const std::vector<long double>& R, int c, int q, int rhs,
                                         const std::vector<long double>& norms,
                                         long double relative);

/// One step of iterative refinement of the least-squares solution `a` (q = columns.size() - 1
/// coefficients, the last column being y) with its factor R (triangularFactor of the columns):
/// the residual r = y - X a, then R'R d = X'r solved through R, and a += d (the corrected
/// seminormal equations). The rounding of a sum of large products then leaves the solution,
/// not only the residual: an exact fit is found again to the last digits.
void refineLeastSquares(const std::vector<const long double*>& columns, int N,
                        const std::vector<long double>& R, std::vector<long double>& a);

/// The inverse of the leading q x q block of a row-major upper triangular factor of c columns,
/// row-major q x q and upper triangular. Its rows' sums of squares are the diagonal of
/// (X'X)^-1, the leverage of a row x is the squared length of x times the inverse. The diagonal
/// must have passed solveTriangular's test.
std::vector<long double> triangularInverse(const std::vector<long double>& R, int c, int q);

}  // namespace statorium
