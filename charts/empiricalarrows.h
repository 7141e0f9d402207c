#pragma once
// TEmpiricalArrows: the steps of an empirical distribution function (core/model/empiricalsteps.h) as
// the arrows of a chart series, made as the chart draws them.

#include <memory>

#include "charts/chartmodel.h"
#include "core/model/empiricalsteps.h"

namespace statorium {

/// An arrow source of the steps of an empirical distribution function, all of one colour and
/// without labels. It shares the steps, which never change.
class TEmpiricalArrows : public TArrowSource {
 public:
  /// The steps of `steps` (none for null) in `color`.
  TEmpiricalArrows(std::shared_ptr<const TEmpiricalSteps> steps, TColor color);

  std::size_t count() const override;
  TChartArrow arrow(std::size_t index) const override;
  std::optional<TAxisRange> extent(TAxisKind axis) const override;
  /// The steps that reach into the area, thinned as TEmpiricalSteps::within does.
  TArrowSelection arrowsWithin(const TChartArea& area, int columns) const override;

 private:
  TChartArrow toArrow(const ChartArrow& step) const {
    return {step.x0, step.y0, step.x1, step.y1, m_color, 0};
  }

  std::shared_ptr<const TEmpiricalSteps> m_steps;
  TColor m_color;
};

}  // namespace statorium
