#pragma once
// TEmpiricalSteps: the empirical distribution function of a series as the steps that draw it,
// made when a drawing asks for them rather than stored one per variant. A chart shows a sample of
// ten million distinct values on a thousand pixel columns; it needs a few steps per column, not
// ten million.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/model/chartpoints.h"
#include "core/model/variants.h"

namespace statorium {

/// The steps a drawing asked for (see TEmpiricalSteps::within).
struct EmpiricalStepsDrawing {
  /// In ascending order of their start.
  std::vector<ChartArrow> steps;
  /// Steps of the window were left out: those given draw the same picture only when the steps
  /// narrower than a pixel column are merged into one vertical stroke per column and colour.
  bool thinned = false;
  /// How many steps start from x0 less the longest step's length up to x1: those a drawing of
  /// every step looks at to find the ones that reach into the window.
  std::size_t nearby = 0;
};

/// The empirical distribution function of a series of variants or classes, in increasing order
/// of x, as steps: step i runs from (x_i, F_i) to (x_i+1, F_i), where F_i is the series' share of
/// the frequencies up to and including variant i, and the last one from (x_last, 1) to
/// (x_last + width, 1). The coordinates are doubles, for drawing only; extended values beyond
/// the double range are pinned to its ends.
///
/// The series is held by a copy; a step is computed when asked for, its F_i from a running sum
/// of the frequencies kept at every kCoarseStride-th variant and a short sum after it.
class TEmpiricalSteps {
 public:
  /// No steps.
  TEmpiricalSteps() = default;
  /// The steps of `series`; none for a series without variants or with a total of at most 0
  /// (F_i divides by the series' total). Fails with a FloatError when the end of the last step,
  /// x_last + width, overflows.
  explicit TEmpiricalSteps(TVariants series);

  /// Number of steps: one per variant.
  std::size_t count() const { return m_count; }
  bool empty() const { return count() == 0; }
  /// Step `i`, 0 <= i < count().
  ChartArrow step(std::size_t i) const;
  /// Every step, in order (as many as the variants: for small series and checks).
  std::vector<ChartArrow> all() const;

  /// The extent of the steps: from the first x to the end of the last step, and from F_0 to 1.
  /// Meaningless without steps.
  double left() const { return start(0); }
  double right() const { return m_end; }
  double bottom() const { return height(0); }
  double top() const { return 1; }

  /// The steps that draw the part of the function within x0 <= x <= x1, y0 <= y <= y1 on
  /// `columns` pixel columns (at least 1): those that reach into the window, that is start at or
  /// before x1, end at or after x0 and have a height within y0 ... y1. When there are more than
  /// max(kAllStepsUpTo, kStepsPerColumn * columns) of them, they are thinned: of the steps that
  /// start in one pixel column only the first and the last two stay, with their own
  /// coordinates. Over a column, the steps of a nondecreasing function merged into a vertical
  /// stroke run from the first one's height to that of the last one within the column (the one
  /// after it, if any, reaches into the next column and is drawn whole), so the picture is that
  /// of all of them, with about 3 steps per column. The column of x is
  /// floor((x - x0) * (columns / (x1 - x0))) in double arithmetic, as a view computes its pixels.
  /// Empty for an empty window.
  EmpiricalStepsDrawing within(double x0, double x1, double y0, double y1, int columns) const;

  /// Up to this many steps in a window are all given: they draw quickly one by one.
  static constexpr std::size_t kAllStepsUpTo = 2048;
  /// Beyond that, up to this many steps per pixel column are all given.
  static constexpr std::size_t kStepsPerColumn = 4;
  /// The running sum of the frequencies is kept at every this many variants.
  static constexpr std::size_t kCoarseStride = 1024;

 private:
  // The start x of step i; the end of the last step for i = count().
  double start(std::size_t i) const;
  // The frequencies of the variants 0 to i.
  int64_t cumulativeThrough(std::size_t i) const;
  // F_i as a chart coordinate, for the running sum of the frequencies through variant i.
  double heightOf(std::size_t i, int64_t cumulative) const;
  double height(std::size_t i) const { return heightOf(i, cumulativeThrough(i)); }
  // The steps first ... last - 1.
  std::vector<ChartArrow> run(std::size_t first, std::size_t last) const;

  // What a drawing needs beside the series, made by the first drawing: a program that draws
  // nothing (the batch program) makes no pass over the variants for it.
  struct Index {
    std::once_flag made;
    // coarse[k]: the frequencies of the variants before k * kCoarseStride.
    std::vector<int64_t> coarse;
    // The longest step, x_i+1 - x_i in double arithmetic (0 when none is finite and positive).
    double longest = 0;
  };
  const Index& index() const;

  TVariants m_series;  // the default series when there are no steps
  std::size_t m_count = 0;
  double m_end = 0;
  std::unique_ptr<Index> m_index = std::make_unique<Index>();
};

}  // namespace statorium
