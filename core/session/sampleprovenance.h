#pragma once
// TSampleProvenance: how the main window's working sample came to be, so that the report can
// give the statorium-cli command that makes the same sample again: the file and the choices made
// while opening it, the abnormal-value mode with its inputs, and the transformations since,
// in order. It follows the window's undo and redo, and knows when the sample cannot be made
// from the file alone (values typed or deleted by hand, a sheet chosen from a workbook).

#include <optional>
#include <string>
#include <vector>

#include "core/session/report.h"
#include "core/session/sampleanalysis.h"
#include "core/session/sampleopening.h"
#include "core/session/samplesession.h"

namespace statorium {

/// The shortest text of `v` (15 to 21 significant digits) that reads back as the same extended
/// real, with a point: the form --transform takes in every locale (its comma parts the steps).
std::string exactNumberText(long double v);

/// The --transform step of a main-window transformation: "power P", "ln", "exp", "standard", or
/// "move" for the shift to positive values (which takes no input: the command shifts as the
/// button does).
DescribeStep describeStep(SampleTransform kind, long double power);

class TSampleProvenance {
 public:
  /// A file was opened with `choice`: the history starts again.
  void loaded(const std::string& fileName, const TOpenChoice& choice);
  /// The working sample was saved to `fileName` as a sample text file: from now on it is made
  /// by opening that file. The undo history is kept (an undo goes back to the old file).
  void saved(const std::string& fileName);

  // The steps of the window that changed the working sample (the window notes a step only when
  // the session committed a change, also one that failed part way and kept what it reached).
  /// A transformation.
  void transformed(DescribeStep step);
  /// The abnormal-value mode chosen (from the values loaded) with the inputs it used; DontDrop
  /// ("Initial") restores the values loaded.
  void modeChanged(AbnormalMode mode, const std::string& left, const std::string& right);
  /// A value inserted or deleted by hand.
  void edited();
  /// The last step undone, or redone.
  void undone();
  void redone();

  /// The describe settings that make the sample, with `base` giving the analysis inputs (level,
  /// classes, law); nothing when it cannot be made from the file alone, and then `why` says so.
  std::optional<DescribeSettings> describe(const DescribeSettings& base, std::string* why) const;

  /// The file the working sample was opened from; "" before any.
  const std::string& fileName() const { return current().file; }
  /// The property as the command names it: its name, or its number from 1; "" for none.
  std::string property() const;

 private:
  struct State {
    std::string file;
    TOpenChoice choice;
    DescribeSettings::Drop drop = DescribeSettings::Drop::None;
    std::string left, right;
    std::vector<DescribeStep> steps;
    bool edited = false;
  };

  const State& current() const { return m_done.back(); }
  void push(State state);

  std::vector<State> m_done = {State{}};  // the last one is the sample shown
  std::vector<State> m_undone;
};

}  // namespace statorium
