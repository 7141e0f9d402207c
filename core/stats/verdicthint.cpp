/*
 * Builds the verdict hints: verdictHint checks the p-value, renders it with pValueText and puts
 * the finite statistic before it; verdictsHint joins one hint per verdict.
 */
#include "core/stats/verdicthint.h"

#include <cmath>

#include "core/base/errors.h"
#include "core/base/numtext.h"
#include "core/numeric/quantiles.h"

namespace statorium {

std::string verdictHint(const VerdictStatistic& verdict, int decimals) {
  // The negated range test also rejects NaN, which fails every comparison.
  if (!(verdict.p >= 0 && verdict.p <= 1)) throw FloatError(FloatError::Kind::Invalid);
  const std::string p = pValueText(verdict.p);
  if (!std::isfinite(verdict.value)) return p;
  return verdict.name + " = " + formatFixed(verdict.value, decimals) + ", " + p;
}

std::string verdictsHint(const std::vector<VerdictStatistic>& verdicts, int decimals) {
  std::string text;
  for (const VerdictStatistic& v : verdicts) {
    // Newlines go only between hints, so no verdicts give "".
    if (!text.empty()) text += '\n';
    text += verdictHint(v, decimals);
  }
  return text;
}

}  // namespace statorium
