#pragma once
// TSampleSession: the working sample as the main window keeps it, free of any toolkit. It owns
// the one-dimensional analysis, the undo history of the working sample and the abnormal-value
// mode the sample is made in, and offers every change of them: load, transform, insert, delete,
// apply an abnormal-value mode, undo, redo, and the steps of the analysis views.
//
// Every step runs on a successor of the analysis and swaps it in at the end, so that the analysis
// stays as it is (a window keeps drawing it, the sample grid reads the working sample as it
// paints) until the step is complete. The successor gets copies of what the step changes and
// borrows, by moving, the large parts the step only reads; at most the analysis and one
// successor exist at a time.
//
// A step either commits or leaves the session as it was:
// - a cancel (Cancelled from the Progress) leaves the analysis, the history and the mode as they
//   were, at any point of the step;
// - a failure before the analysis of the new sample (a transformation that cannot be applied)
//   leaves everything as it was too;
// - a failure part way through the analysis of the new sample commits it with the results the
//   analysis reached, as a step of the history, and is then thrown on, so that a window shows
//   those results before the error.
// changes() counts the commits: a caller renders when it moved, whether the step returned or
// threw.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/base/progress.h"
#include "core/model/values.h"
#include "core/session/sampleanalysis.h"
#include "core/session/samplehistory.h"

namespace statorium {

/// The inputs of the analysis that a window takes from its controls before each step.
struct TSampleInputs {
  bool setClassCount = false;
  std::string classCountText = "0";
  bool fnByClasses = false;
  bool histogramTab = true;
  long double level = 0.05L;
  std::string gamma1Text = "0.05", gamma2Text = "0.05";
  std::string leftText = "0", rightText = "1000";
  int lawIndex = kLawNotDefined;

  /// The inputs `analysis` was computed with.
  static TSampleInputs of(const TSampleAnalysis& analysis);
  void applyTo(TSampleAnalysis& analysis) const;
};

/// The transformations of the working sample.
enum class SampleTransform { Positive, Ln, Exp, Standard, Power };

class TSampleSession {
 public:
  /// The share of a load's progress that the caller's reading of the file takes before load.
  static constexpr double kReadShare = 0.4;

  /// A session whose history keeps at most `valueBudget` values in `stepLimit` steps.
  explicit TSampleSession(std::size_t valueBudget = TSampleHistory::kValueBudget,
                          std::size_t stepLimit = TSampleHistory::kStepLimit)
      : m_history(valueBudget, stepLimit) {}

  const TSampleAnalysis& analysis() const { return m_analysis; }
  const TSampleHistory& history() const { return m_history; }
  /// The abnormal-value mode the working sample is made in.
  AbnormalMode mode() const { return m_mode; }
  /// How many times a step has committed a new analysis.
  std::uint64_t changes() const { return m_changes; }
  /// Whether the working sample holds changes (an insert, a delete, a transformation, dropped
  /// abnormal values) that neither the loaded file nor the last save keeps: false when it is the
  /// sample as loaded or saved (an undo back to it included) or holds the loaded values again.
  bool unsavedChanges() const;
  /// The working sample as it is now has been written to a file.
  void markSaved() { m_stepsFromSaved = 0; }

  /// Takes `inputs` as those of the analysis without running a step (a window's starting
  /// controls, which a cancel puts back).
  void keepInputs(const TSampleInputs& inputs) { inputs.applyTo(m_analysis); }

  /// Takes freshly read values as the file data (sorted) and, in the mode "Do not drop", as the
  /// working sample, on an analysis without the old file's results; the history is cleared.
  /// The caller's reading took the share kReadShare of `progress`. False, changing nothing, for
  /// no values.
  bool load(TValues values, const TSampleInputs& inputs, const Progress& progress = {});
  /// Makes the working sample the file data with `mode` applied and refreshes.
  void applyAbnormalMode(AbnormalMode mode, const TSampleInputs& inputs,
                         const Progress& progress = {});
  /// The refresh chain on the working sample as it is (new inputs, a new significance level).
  void refresh(const TSampleInputs& inputs, const Progress& progress = {});
  /// Transforms the working sample and refreshes; `power` is the exponent of Power. False,
  /// changing nothing, when the transformation leaves the sample as it is (Positive of a sample
  /// without a negative first value, Standard of an empty sample). A Power fails as a whole,
  /// changing nothing: for the power 0 (before any value changes), for a value it cannot raise,
  /// and for powers whose values the analysis cannot take (unlike the other transformations,
  /// which commit the results the analysis reached before they fail).
  bool transform(SampleTransform kind, const TSampleInputs& inputs, const Progress& progress = {},
                 long double power = 1);
  /// Inserts `value` where it belongs in the sorted sample and refreshes; returns its position
  /// (among equal values the one with its sign). A sample that was not sorted is sorted as a
  /// whole, and the step keeps the whole sample as it was.
  int insert(long double value, const TSampleInputs& inputs, const Progress& progress = {});
  /// Deletes the value at `index` and refreshes; false, changing nothing, for an index outside
  /// the sample.
  bool remove(long long index, const TSampleInputs& inputs, const Progress& progress = {});
  /// Undoes the last change of the working sample, or makes the last undone one again, and
  /// refreshes; the mode becomes the one the sample was made in. False when there is none.
  bool undo(const TSampleInputs& inputs, const Progress& progress = {});
  bool redo(const TSampleInputs& inputs, const Progress& progress = {});

  // The steps of the analysis views; the sample and the history stay as they are.
  /// The class count or its check box changed.
  void changeClassCount(const TSampleInputs& inputs, const Progress& progress = {});
  /// The empirical function is drawn by classes or by variants.
  void changeFnMode(const TSampleInputs& inputs, const Progress& progress = {});
  /// Another law was chosen.
  void chooseLaw(const TSampleInputs& inputs, const Progress& progress = {});
  /// Another chart tab is shown: the chart scale for it, at once on the analysis (a quick step
  /// without progress); a failure keeps the inputs taken.
  void rescaleChart(const TSampleInputs& inputs);

 private:
  using Step = std::function<void()>;

  TSampleAnalysis successor(const TSampleInputs& inputs) const;
  /// Runs `analyse` on `next` and makes `next` the analysis when it completes or fails part way;
  /// `taken` runs just before the swap, while the old analysis is still there. Without
  /// `keepFailure` a failure leaves everything as it was, as a cancel does.
  void takeSuccessor(TSampleAnalysis& next, const Progress& progress, const Step& analyse,
                     const Step& taken, bool keepFailure = true);
  /// A view step on a successor that borrows the variation series.
  void viewStep(const TSampleInputs& inputs, const Progress& progress,
                const std::function<void(TSampleAnalysis&)>& step);
  /// takeSuccessor for `next`, which holds the new working sample and borrows the file data.
  /// An empty sample keeps the old variation series, with a total of 0, unless `buildsSeries`.
  void analyseSample(TSampleAnalysis& next, const Progress& progress, const Step& analyse,
                     const Step& taken, bool buildsSeries = false, bool keepFailure = true);
  /// analyseSample for a change of the sample as a whole made in `mode`: the sample as it was
  /// becomes a step to undo when the sample or its mode changed.
  void takeChangedSample(TSampleAnalysis& next, const Progress& progress, AbnormalMode mode,
                         const Step& analyse, bool keepFailure = true);
  /// The refresh chain on `next` from the share `from` of `progress` on.
  void refreshSample(TSampleAnalysis& next, const Progress& progress, double from,
                     const Step& taken);
  bool stepInHistory(bool back, const TSampleInputs& inputs, const Progress& progress);
  /// A step of the history was recorded: the sample moved one step away from the one saved,
  /// which can no longer be reached when it was among the steps to redo.
  void steppedForward();


  TSampleAnalysis m_analysis;
  TSampleHistory m_history;
  AbnormalMode m_mode = AbnormalMode::DontDrop;
  std::uint64_t m_changes = 0;
  /// Undos that lead back to the sample as loaded or last saved (negative: redos); nothing once
  /// no step of the history leads back to it.
  std::optional<long long> m_stepsFromSaved = 0;
};

}  // namespace statorium
