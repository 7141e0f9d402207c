#include "core/session/samplesession.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/base/errors.h"

namespace statorium {

TSampleInputs TSampleInputs::of(const TSampleAnalysis& analysis) {
  TSampleInputs inputs;
  inputs.setClassCount = analysis.setClassCount;
  inputs.classCountText = analysis.classCountText;
  inputs.fnByClasses = analysis.fnByClasses;
  inputs.histogramTab = analysis.histogramTab;
  inputs.level = analysis.level;
  inputs.gamma1Text = analysis.gamma1Text;
  inputs.gamma2Text = analysis.gamma2Text;
  inputs.leftText = analysis.leftText;
  inputs.rightText = analysis.rightText;
  inputs.lawIndex = analysis.lawIndex;
  return inputs;
}

void TSampleInputs::applyTo(TSampleAnalysis& analysis) const {
  analysis.setClassCount = setClassCount;
  analysis.classCountText = classCountText;
  analysis.fnByClasses = fnByClasses;
  analysis.histogramTab = histogramTab;
  analysis.level = level;
  analysis.gamma1Text = gamma1Text;
  analysis.gamma2Text = gamma2Text;
  analysis.leftText = leftText;
  analysis.rightText = rightText;
  analysis.lawIndex = lawIndex;
}

namespace {

// The shares of the progress, as ten million distinct values take them.
constexpr double kLoadSorted = 0.5;      // a load: the reading and the sort of the values
constexpr double kInsertSorted = 0.2;    // a sort of a sorted sample with one value more
constexpr double kQuickTransform = 0.2;  // a shift, e^x, ln x, the standard values
constexpr double kPowerTransform = 0.5;  // x^p, of the order of a second per 2 million values

}  // namespace

// ---- Loading ----

bool TSampleSession::load(TValues values, const TSampleInputs& inputs, const Progress& progress) {
  // Nothing of the old file's results may stay with the new file.
  TSampleAnalysis next = m_analysis.successorForNewData();
  inputs.applyTo(next);
  if (!next.load(std::move(values))) return false;
  reportProgress(progress, kLoadSorted);
  auto take = [&] {
    m_analysis = std::move(next);
    // The steps of the old file's sample cannot be undone into the new file's.
    m_history.clear();
    m_mode = AbnormalMode::DontDrop;
    m_stepsFromSaved = 0;
    ++m_changes;
  };
  try {
    next.applyAbnormalMode(AbnormalMode::DontDrop, progressPart(progress, kLoadSorted, 1));
  } catch (const Cancelled&) {
    throw;
  } catch (...) {
    take();  // with the results the analysis reached
    throw;
  }
  take();
  return true;
}

// ---- Changes of the working sample ----

void TSampleSession::applyAbnormalMode(AbnormalMode mode, const TSampleInputs& inputs,
                                       const Progress& progress) {
  TSampleAnalysis next = successor(inputs);
  takeChangedSample(next, progress, mode, [&] { next.applyAbnormalMode(mode, progress); });
}

void TSampleSession::refresh(const TSampleInputs& inputs, const Progress& progress) {
  TSampleAnalysis next = successor(inputs);
  next.sample = m_analysis.sample.Clone();
  refreshSample(next, progress, 0, [] {});
}

bool TSampleSession::transform(SampleTransform kind, const TSampleInputs& inputs,
                               const Progress& progress, long double power) {
  if (kind == SampleTransform::Standard && m_analysis.sample.empty()) return false;
  // Every value would become 1: a sample without spread, which no analysis takes.
  if (kind == SampleTransform::Power && power == 0)
    throw Error("A power of 0 makes every value 1; enter another power.");
  const double share = kind == SampleTransform::Power ? kPowerTransform : kQuickTransform;
  TSampleAnalysis next = successor(inputs);
  next.sample = m_analysis.sample.Clone();
  // A transformation that fails leaves the sample as it was: nothing is taken then.
  const Progress part = progressPart(progress, 0, share);
  switch (kind) {
    case SampleTransform::Positive:
      if (!next.doPositive(part)) return false;
      break;
    case SampleTransform::Ln:
      next.transformLn(part);
      break;
    case SampleTransform::Exp:
      next.transformExp(part);
      break;
    case SampleTransform::Standard:
      next.transformStandard(part);
      break;
    case SampleTransform::Power:
      next.transformPower(power, part);
      break;
  }
  // A power whose values cannot be analysed is refused as a whole: the sample stays as it was.
  takeChangedSample(
      next, progress, m_mode, [&] { next.refresh(progressPart(progress, share, 1)); },
      kind != SampleTransform::Power);
  return true;
}

int TSampleSession::insert(long double value, const TSampleInputs& inputs,
                           const Progress& progress) {
  TSampleAnalysis next = successor(inputs);
  const std::vector<long double>& old = m_analysis.sample.data();
  std::vector<long double> values;
  values.reserve(old.size() + 1);
  values.assign(old.begin(), old.end());
  values.push_back(value);
  next.sample = TValues(std::move(values));
  next.sample.QuickSort();
  reportProgress(progress, kInsertSorted);
  // Among equal values the new one is the one with its sign (0 and -0 compare equal).
  const std::vector<long double>& sorted = next.sample.data();
  auto [at, end] = std::equal_range(sorted.begin(), sorted.end(), value);
  while (at + 1 < end && std::signbit(*at) != std::signbit(value)) ++at;
  const int index = static_cast<int>(at - sorted.begin());
  if (!std::is_sorted(old.begin(), old.end())) {
    // Sorting moves the other values too: the sample as it was is kept whole.
    takeChangedSample(next, progress, m_mode,
                      [&] { next.refresh(progressPart(progress, kInsertSorted, 1)); });
    return index;
  }
  refreshSample(next, progress, kInsertSorted, [&] {
    m_history.recordInsert(index, value, m_mode);
    steppedForward();
  });
  return index;
}

bool TSampleSession::remove(long long index, const TSampleInputs& inputs,
                            const Progress& progress) {
  if (index < 0 || index >= m_analysis.sample.count()) return false;
  const int i = static_cast<int>(index);
  const long double value = m_analysis.sample.getAt(i);
  TSampleAnalysis next = successor(inputs);
  next.sample = m_analysis.sample.Clone();
  next.sample.Delete(i);
  refreshSample(next, progress, 0, [&] {
    m_history.recordDelete(i, value, m_mode);
    steppedForward();
  });
  return true;
}

bool TSampleSession::undo(const TSampleInputs& inputs, const Progress& progress) {
  return stepInHistory(true, inputs, progress);
}

bool TSampleSession::redo(const TSampleInputs& inputs, const Progress& progress) {
  return stepInHistory(false, inputs, progress);
}

bool TSampleSession::stepInHistory(bool back, const TSampleInputs& inputs,
                                   const Progress& progress) {
  if (!(back ? m_history.canUndo() : m_history.canRedo())) return false;
  TSampleAnalysis next = successor(inputs);
  // The history changes a copy, so that the analysis keeps its sample until the swap; a cancel
  // makes the step the other way, which puts the history back as it was. The steps the budget
  // would drop are kept until the step stays, so that the way back finds them.
  using Trim = TSampleHistory::Trim;
  next.sample = m_analysis.sample.Clone();
  const AbnormalMode mode =
      *(back ? m_history.undo(next.sample, Trim::Later) : m_history.redo(next.sample, Trim::Later));
  try {
    refreshSample(next, progress, 0, [&] {
      m_history.trimToBudget();
      m_mode = mode;
      if (m_stepsFromSaved) *m_stepsFromSaved += back ? -1 : 1;
    });
  } catch (const Cancelled&) {
    if (back)
      m_history.redo(next.sample, Trim::Later);
    else
      m_history.undo(next.sample, Trim::Later);
    throw;
  }
  return true;
}

void TSampleSession::steppedForward() {
  // The steps to redo are forgotten with a new step: a saved sample among them is gone.
  if (m_stepsFromSaved && *m_stepsFromSaved >= 0)
    ++*m_stepsFromSaved;
  else
    m_stepsFromSaved.reset();
}

bool TSampleSession::unsavedChanges() const {
  if (m_stepsFromSaved == 0) return false;
  // "Initial", or edits that cancel out, give back the loaded values, which the file keeps.
  return m_analysis.sample.data() != m_analysis.fileData.data();
}

// ---- Analysis views ----

void TSampleSession::changeClassCount(const TSampleInputs& inputs, const Progress& progress) {
  viewStep(inputs, progress, [&](TSampleAnalysis& next) {
    if (next.variants.m_Total > 0) next.classCountChanged(progress);
  });
}

void TSampleSession::changeFnMode(const TSampleInputs& inputs, const Progress& progress) {
  viewStep(inputs, progress, [&](TSampleAnalysis& next) {
    if (next.variants.m_Total > 0) next.fnModeChanged(progress);
  });
}

void TSampleSession::chooseLaw(const TSampleInputs& inputs, const Progress& progress) {
  viewStep(inputs, progress, [&](TSampleAnalysis& next) { next.lawChosen(progress); });
}

void TSampleSession::rescaleChart(const TSampleInputs& inputs) {
  inputs.applyTo(m_analysis);
  ++m_changes;  // the inputs are taken whether the scale is reached or not
  m_analysis.setChartScale(m_analysis.classes);
}

// ---- Steps on a successor ----

TSampleAnalysis TSampleSession::successor(const TSampleInputs& inputs) const {
  TSampleAnalysis next = m_analysis.successor();
  inputs.applyTo(next);
  return next;
}

void TSampleSession::takeSuccessor(TSampleAnalysis& next, const Progress& progress,
                                   const Step& analyse, const Step& taken, bool keepFailure) {
  auto take = [&] {
    // A step that draws no empirical function leaves the one drawn before.
    if (!next.empirical) next.empirical = std::move(m_analysis.empirical);
    taken();
    m_analysis = std::move(next);
    ++m_changes;
  };
  try {
    analyse();
    // A cancel asked for at the very end still leaves everything as it was.
    reportProgress(progress, 1);
  } catch (const Cancelled&) {
    throw;
  } catch (...) {
    if (keepFailure) take();  // with the results the step reached
    throw;
  }
  take();
}

void TSampleSession::viewStep(const TSampleInputs& inputs, const Progress& progress,
                              const std::function<void(TSampleAnalysis&)>& step) {
  TSampleAnalysis next = successor(inputs);
  // The views read the variation series and change it not.
  next.variants = std::move(m_analysis.variants);
  try {
    takeSuccessor(
        next, progress,
        [&] {
          try {
            step(next);
          } catch (...) {
            next.rethrowWithCause();
          }
        },
        [&] {
          next.fileData = std::move(m_analysis.fileData);
          next.sample = std::move(m_analysis.sample);
        });
  } catch (const Cancelled&) {
    m_analysis.variants = std::move(next.variants);
    throw;
  }
}

void TSampleSession::analyseSample(TSampleAnalysis& next, const Progress& progress,
                                   const Step& analyse, const Step& taken, bool buildsSeries,
                                   bool keepFailure) {
  next.fileData = std::move(m_analysis.fileData);
  bool committed = false;
  try {
    takeSuccessor(
        next, progress, analyse,
        [&] {
          // The refresh of an empty sample builds no series: it sets the total of the one it
          // has, the old one, to 0.
          if (next.sample.empty() && !buildsSeries) {
            next.variants = std::move(m_analysis.variants);
            next.variants.m_Total = 0;
          }
          taken();
          committed = true;
        },
        keepFailure);
  } catch (...) {
    if (!committed) m_analysis.fileData = std::move(next.fileData);  // a cancel, or refused
    throw;
  }
}

void TSampleSession::takeChangedSample(TSampleAnalysis& next, const Progress& progress,
                                       AbnormalMode mode, const Step& analyse, bool keepFailure) {
  analyseSample(
      next, progress, analyse,
      [&] {
        TValues& before = m_analysis.sample;
        const bool changed = m_mode != mode || before.data() != next.sample.data();
        if (!m_history.fits(before.data().size())) {
          m_history.clear();  // a sample beyond the budget: this step cannot be undone
          // Nor can any other: the sample saved is reached no more, unless it is this one.
          if (changed || m_stepsFromSaved != 0) m_stepsFromSaved.reset();
        } else if (changed) {
          m_history.recordReplace(std::move(before), m_mode, mode);
          steppedForward();
        }
        m_mode = mode;
      },
      mode == AbnormalMode::GammaDrop, keepFailure);
}

void TSampleSession::refreshSample(TSampleAnalysis& next, const Progress& progress, double from,
                                   const Step& taken) {
  analyseSample(
      next, progress, [&] { next.refresh(progressPart(progress, from, 1)); }, taken);
}

}  // namespace statorium
