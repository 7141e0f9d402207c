#pragma once
// Property dependence, free of any toolkit: the partial and multiple correlations of every
// property (what "Evaluate" shows), the 95% interval of a partial correlation (the grid's hint),
// and the linear regression of one property on all the others that the regression window shows.

#include <string>
#include <vector>

#include "core/base/progress.h"
#include "core/model/chartpoints.h"
#include "core/model/statsobject.h"
#include "core/stats/textgrid.h"

namespace statorium {

/// The partial and multiple correlations of every property, as "Evaluate" shows them.
struct PropertyDependence {
  int properties = 0;    // n
  int observations = 0;  // m
  /// "Sample partial correlations (click and wait to see 95%-intervals)": headers "  #" + i on
  /// row 0 and column 0, the partial correlation of i and j with all others fixed in cells
  /// (i, j) and (j, i), an empty diagonal.
  TextGrid gPR;
  /// "Sample correlations (double click shows regression parameters)": header row "  #" + i over
  /// the multiple correlation of property i with all others (no header column).
  TextGrid gMR;
};

inline constexpr const char* kPartialCorrelationsTitle =
    "Sample partial correlations (click and wait to see 95%-intervals)";
inline constexpr const char* kMultipleCorrelationsTitle =
    "Sample correlations (double click shows regression parameters)";

/// Fills both grids for obj from the full matrix of pair correlations: 0.0000 stands for a
/// partial or multiple correlation that its own significance test rejects (see TCorrelations).
/// Fails with an Error for fewer than two properties, properties of different lengths, fewer
/// than p + 2 observations of p properties, or a property that is a linear function of others
/// (kNotPositiveDefinite); a constant property fails with
/// a FloatError. The share of the work done goes to `progress`; a stop it asks for throws
/// Cancelled.
PropertyDependence PartialAndMultipleCorrelations(const TStatsObject& obj,
                                                  const Progress& progress = {});

/// The text the "Sample correlations" grid shows for property k: the multiple correlation with
/// four decimals. Fails as PartialAndMultipleCorrelations does, and for k outside the properties.
std::string multipleCorrelationText(const TStatsObject& obj, int k);

/// The hint of the partial correlation grid after a click on cell (column, row):
/// "*No comments*" for a header cell, an empty cell or one outside the grid; "*Not important
/// value*" for a rejected (zero) correlation; otherwise the 95% interval of the shown value v
/// by Fisher's transformation, "95% in [" + low + ";" + high + "]" with
/// tanh(atanh(v) -+ U(0.025) / sqrt(m - (n - 2) - 3)) for n - 2 controls and m observations.
/// A value of +-1 gives the interval [v;v].
std::string partialCorrelationHint(const PropertyDependence& dependence, int column, int row);

/// The message for a click on a multiple correlation that is not significant.
inline constexpr const char* kNotImportant = "This correlation is not important.";

/// The regression window's "Intervals": in row 0 the headers "value-", "value", "value+"; in
/// row 1 "D*D" with the residual variance S2^2 between the ends of its 95% chi-square interval
/// nu S2^2 / X^2(0.025, nu) and nu S2^2 / X^2(0.975, nu), nu = N - nn + 1; row 2 empty; in row
/// i + 2 (i = 1..N) "Y" + i with the fitted value and the ends of its 95% interval. A statobject of
/// many observations gives a grid too large to keep as texts, so a cell's text is made when it
/// is asked for.
struct RegressionIntervals {
  static constexpr const char* kTitle = "Intervals";
  long double variance = 0;  // S2^2
  long double varianceLow = 0, varianceHigh = 0;
  /// Per observation i: the fitted value -+ t(0.025, N - nn + 1) S2 sqrt(h_ii), h_ii = x_i' C x_i
  /// the diagonal of the hat matrix X C X' (C = (X'X)^-1), and the fitted value itself.
  std::vector<long double> low, fitted, high;

  int columnCount() const { return 4; }
  int rowCount() const { return static_cast<int>(fitted.size()) + 3; }
  /// The text of a cell; "List index out of bounds" outside the grid. Reads no floating-point
  /// flag (the values were checked when computed), so the grid may ask for it while painting.
  std::string cell(int column, int row) const;
  /// Appends cell(column, row) to `text`: the batch program writes the grid this way, without a
  /// string for each number.
  void appendCell(int column, int row, std::string& text) const;
};

/// The regression window's content for one property.
struct TRegression {
  int k = 0;  // the explained property, from 0
  /// The coefficients A of the other properties in property order (no constant term).
  std::vector<long double> A;
  /// The residual standard deviation S2 = sqrt(sum e_i^2 / (N - q)), q = nn - 1 coefficients.
  long double S2 = 0;
  /// "Regression parameters": labels " Ak-", " Ak", " Ak+", "", " st. Ak" in column 0; coefficient
  /// i in column i + 1 with its 95% ends, its value ("0.0000" when its t is within 1.96) and its
  /// standardized value s_i A_i / s_k.
  TextGrid gA;
  /// "Intervals".
  RegressionIntervals g2;
  /// The "Results" lines.
  std::vector<std::string> textResults;
  /// The exact p-value of the model check's verdict: F(q, N - q) beyond f, q = nn - 1.
  long double pModel = 1;
  /// Its statistic f.
  long double fModel = 0;
  /// The hint of each coefficient's verdict, in the order of A: "t = <a / (S2 sqrt(C_ii))>,
  /// p = <p>" against Student's law of N - nn + 1 degrees of freedom; "" when the residual is 0 and
  /// the coefficients are exact.
  std::vector<std::string> coefficientHints;
  /// "Diagnostic diagram": the point (y_i, e_i) of every observation, e_i the residual.
  std::vector<ChartPoint> Series1;
};

inline constexpr const char* kRegressionParametersTitle = "Regression parameters";

/// The significance level of the model check, which its quantile line names.
constexpr long double kRegressionLevel = 0.05L;

/// The regression of property k on all other properties of obj, as a click on its cell of the
/// "Sample correlations" grid runs it; `shownR` is that cell's text ("" for a header cell).
/// A text of "0.0000", "0,0000", "" or one that is not a number fails with kNotImportant; the
/// shown value gives the "R2 = " line. The model y = sum A_i x_i has q = nn - 1 coefficients and
/// no constant term; it is solved by Householder's QR decomposition of the data in extended
/// precision, and every test and interval takes the residual's N - q degrees of freedom. The
/// model check is the F of the model's own uncentred explained and residual sums of squares,
/// (sum yhat^2 / q) / (sum e^2 / (N - q)), against F = f(0.05, q, N - q) (lm(y ~ ... - 1)'s F);
/// an exact fit (no residual) writes f = 9999 and is important.
///
/// Fails with an Error for fewer than two properties, properties of different lengths, fewer
/// than nn + 2 observations, or k outside the properties; with "Floating point division by zero"
/// when the other properties are linearly dependent (X'X is singular). The share of the
/// observations done goes to `progress`; a stop it asks for throws Cancelled.
TRegression RegressionOnOtherProperties(const TStatsObject& obj, int k, const std::string& shownR,
                                        const Progress& progress = {});

/// The hint of a cell of "Regression parameters": a coefficient's value (row 1) gives
/// coefficientHints; any other cell, or one outside the grid, "".
std::string coefficientHint(const TRegression& regression, int column, int row);

/// The hint of the "Results": the model check's "f = <f>, p = <p>" with four decimals; "" for a
/// regression not run.
std::string regressionHint(const TRegression& regression);

}  // namespace statorium
