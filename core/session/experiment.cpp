#include "core/session/experiment.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>

#include "core/base/errors.h"
#include "core/base/fpfault.h"
#include "core/base/numtext.h"
#include "core/base/parallel.h"
#include "core/model/variants.h"
#include "core/numeric/extendedsort.h"
#include "core/numeric/quantiles.h"
#include "core/stats/ttest.h"
#include "core/stats/ucriteria.h"
#include "core/stats/verdicthint.h"

namespace statorium {

const std::array<const char*, 4> kExperimentDetailsHeader = {"Parameter 1", "t-Test result",
                                                             "Parameter 2", "t-Test result"};

namespace {

std::string fixed3(long double v) {
  return formatFixed(finiteOrThrow(v), 3);
}

// The average of the estimates with its verdict. The average of k estimates varies k times
// less than one estimate, and with the variance estimated from the same k estimates
// (m0 - average) sqrt(k) / s follows Student's t of k - 1 degrees of freedom: with a few checks
// its tails are much wider than the normal law's. The verdict shows the normal score of that
// test, as the checks of the series do.
std::string averageLine(const std::vector<long double>& estimates, long double trueValue,
                        std::vector<long double>* pValues, std::vector<std::string>* hints) {
  const TValues values(estimates);
  const long double average = values.Average();
  const long double spread = values.AverageQuadratic();  // fewer than two checks: invalid
  const long double k = static_cast<long double>(estimates.size());
  FpScope fp;
  const long double t = (trueValue - average) / (spread / std::sqrt(k));
  fp.check(t);
  const ParameterCheck c = exactCheck("t", finiteOrThrow(t), studentUpper(-t, k - 1),
                                      studentUpper(t, k - 1), t >= 0 ? +1 : -1);
  if (pValues) pValues->push_back(c.p);
  if (hints) hints->push_back(c.hint());
  return fixed3(average) + "; " + c.verdict();
}

}  // namespace

int parseCheckCount(const std::string& text) {
  int n = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') ++first;
  const auto [ptr, ec] = std::from_chars(first, last, n);
  if (ec != std::errc() || ptr != last || first == last) return 1;
  return n;
}

ExperimentPlan planFromTexts(const ExperimentSettings& settings) {
  ExperimentPlan plan;
  plan.law = settings.law;
  plan.parameters = parseSeriesParameters(settings.law, settings.firstText, settings.secondText);
  plan.size = parseSeriesSize(settings.sizeText);
  plan.checks = parseCheckCount(settings.checkCountText);
  return plan;
}

std::array<std::string, 4> TExperiment::runCheck() {
  TValues series = generateSeries(m_plan.law, m_plan.parameters, m_plan.size, m_random);
  series.QuickSort();
  TVariants variants;
  variants.setVariants(series);
  const LawEstimates e = estimateLawParameters(m_plan.law, variants);
  const LawReference truth = fittedScale(m_plan.law, m_plan.parameters);
  std::array<std::string, 4> row;
  row[0] = fixed3(e.first);
  const ParameterCheck first = checkLawParameter(m_plan.law, 0, truth, e, variants);
  row[1] = first.verdict();
  m_lastP = {first.p, std::nullopt};
  m_lastHints = {first.hint(), ""};
  if (paramCount() == 2) {
    const ParameterCheck second = checkLawParameter(m_plan.law, 1, truth, e, variants);
    row[2] = fixed3(e.second);
    row[3] = second.verdict();
    m_lastP[1] = second.p;
    m_lastHints[1] = second.hint();
  }
  m_p1.push_back(e.first);
  if (paramCount() == 2) m_p2.push_back(e.second);
  m_series.push_back(series.data());
  return row;
}

std::vector<std::string> TExperiment::results(std::vector<long double>* pValues,
                                              std::vector<std::string>* hints) const {
  // The variance of an average over the checks needs two of them; say so rather than let it
  // end in a bare 0/0.
  if (m_p1.size() < 2)
    throw Error("The experiment needs at least two checks to test the average parameters; " +
                std::to_string(m_p1.size()) + (m_p1.size() == 1 ? " was" : " were") + " done.");
  const LawReference truth = fittedScale(m_plan.law, m_plan.parameters);
  if (pValues) pValues->clear();
  if (hints) hints->clear();
  std::vector<std::string> lines{averageLine(m_p1, truth.first, pValues, hints)};
  if (paramCount() == 2) lines.push_back(averageLine(m_p2, truth.second, pValues, hints));
  return lines;
}

std::string pairMatchCell(const std::vector<long double>& first,
                          const std::vector<long double>& second, std::string* hint,
                          long double* p) {
  const long double u = std::fabs(UCriteriaSorted(first, second));
  // Two-sided at 0.05: |u| against the upper 2.5% point.
  static const long double u0 = U(0.025L);
  if (hint) *hint = verdictHint({"u", u, normalTwoSided(u)});
  if (p) *p = normalTwoSided(u);
  return (u <= u0 ? "+(" : "-(") + fixed3(u) + ")";
}

std::vector<std::string> TExperiment::pairRow(
    int i, std::vector<std::string>* hints,
    std::vector<std::optional<long double>>* pValues) const {
  std::vector<std::string> row(m_series.size());
  if (hints) hints->assign(m_series.size(), "");
  // Each cell writes its own p-value, none of the others'.
  std::vector<long double> p(pValues ? m_series.size() : 0);
  // Each cell stands alone: a long row's cells are shared between the cores.
  const size_t first = static_cast<size_t>(i) + 1;
  const size_t cells = m_series.size() > first ? m_series.size() - first : 0;
  const size_t values = m_series.empty() ? 0 : m_series.front().size();
  // A cell's U criterion: some ten steps per value of the two series (see core/base/parallel.h).
  const int parts =
      partsFor(ParallelSite::PairRow, 20.0L * static_cast<long double>(cells) * values,
               static_cast<int>(std::max<size_t>(cells, 1)));
  runParts(parts, [&](const Part& part) {
    const size_t end = first + part.end(cells);
    for (size_t j = first + part.begin(cells); j < end; ++j)
      row[j] = pairMatchCell(m_series[static_cast<size_t>(i)], m_series[j],
                             hints ? &(*hints)[j] : nullptr, pValues ? &p[j] : nullptr);
  });
  if (pValues) {
    pValues->assign(m_series.size(), std::nullopt);
    for (size_t j = first; j < m_series.size(); ++j) (*pValues)[j] = p[j];
  }
  return row;
}

}  // namespace statorium
