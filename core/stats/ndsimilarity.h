#pragma once
// The multi-dimensional similarity check of k statobjects, each a sample of p-dimensional
// observations: equality of the k covariance matrices, equality of the k mean vectors, and
// equality of the mean vectors of the first two under normal laws with a common covariance
// matrix. Each statistic is compared at the level 0.05 with its critical value under a law that
// holds for small samples: Box's M with Box's correction of its chi-square law, the weighted
// distance of the means with James' second-order chi-square critical value, and the two
// statobjects' Wilks' lambda with its exact F law (Hotelling's T^2). The "X^2(0.05,d)" lines
// show these critical values of the statistic V above them.

#include <optional>
#include <string>
#include <vector>

#include "core/base/progress.h"
#include "core/model/statsobject.h"

namespace statorium {

/// The lines of the two result memos.
struct NSimilarityResults {
  /// "Many series check results": the covariance block and the mean block, each ending in an
  /// empty line.
  std::vector<std::string> textResults;
  /// "Normal law check results": the block of the first two statobjects.
  std::vector<std::string> normalResults;
  /// The p-values of the three verdicts under the laws their critical values come from (1
  /// before a block is reached): covariances, means, the first two statobjects' block.
  long double pCovariances = 1, pMeans = 1, pNormal = 1;
  /// The three statistics V behind those verdicts, in the same order.
  long double VCovariances = 0, VMeans = 0, VNormal = 0;
};

/// Reads one checked file: a statobject file (isObjectFile: ".sta", ".csv" or a package file) is
/// read as a
/// statobject of the rows complete in all its properties (readObjectOfCompleteRows, its notes to
/// `notes` when given). Fails with the reading error, and with "The file "FILE" is not a
/// statobject file." for another name. The reader reports to `progress`; a stop it asks for
/// throws Cancelled.
TStatsObject loadNCheckObject(const std::string& fileName, const Progress& progress = {},
                              ReadNotes* notes = nullptr);

/// loadNCheckObject without the error: nothing for a file it fails on, and then the sentence
/// that says why goes to `failure` when given. The window leaves such a file out of the check.
std::optional<TStatsObject> readNCheckObject(const std::string& fileName,
                                             const Progress& progress = {},
                                             ReadNotes* notes = nullptr,
                                             std::string* failure = nullptr);

/// Checks the statobjects. With fewer than two, both memos get the one line
/// "You need to have two series selected at least.". `out` is cleared and then filled memo by
/// memo, so after a failure it holds what the run had reached.
///
/// Every statistic of the first memo is computed before any of its lines is written. Unsound
/// inputs fail with an Error before any line: statobjects with different numbers of properties
/// or without properties, properties of different lengths within a statobject, a statobject
/// with no more observations than properties or with a constant property (its covariance
/// matrix is singular). A covariance matrix that is singular because a property is a
/// combination of others fails with "Floating point division by zero".
///
/// The messages number the statobjects by `numbers` (from 1, one per statobject: their entries in
/// the window's list, where some entries may have been left out); without it, by their places.
///
/// The share of the work done goes to `progress`; a stop it asks for throws Cancelled.
void NSimilarityCheck(const std::vector<TStatsObject>& objects, NSimilarityResults& out,
                      const std::vector<int>& numbers = {}, const Progress& progress = {});

/// The hint of "Many series check results": "V = <V>, p = <p>" for the covariances and then
/// the means, on two lines; "" when the memo holds no verdict.
std::string textResultsHint(const NSimilarityResults& results);

/// The hint of "Normal law check results": "V = <V>, p = <p>"; "" when it holds no verdict.
std::string normalResultsHint(const NSimilarityResults& results);

}  // namespace statorium
