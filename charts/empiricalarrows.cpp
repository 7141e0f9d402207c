#include "charts/empiricalarrows.h"

#include <utility>

namespace statorium {

TEmpiricalArrows::TEmpiricalArrows(std::shared_ptr<const TEmpiricalSteps> steps, TColor color)
    : m_steps(std::move(steps)), m_color(color & 0xFFFFFF) {}

std::size_t TEmpiricalArrows::count() const {
  return m_steps ? m_steps->count() : 0;
}

TChartArrow TEmpiricalArrows::arrow(std::size_t index) const {
  return toArrow(m_steps->step(index));
}

std::optional<TAxisRange> TEmpiricalArrows::extent(TAxisKind axis) const {
  if (count() == 0) return std::nullopt;
  if (axis == TAxisKind::Bottom) return TAxisRange{m_steps->left(), m_steps->right()};
  return TAxisRange{m_steps->bottom(), m_steps->top()};
}

TArrowSelection TEmpiricalArrows::arrowsWithin(const TChartArea& area, int columns) const {
  TArrowSelection selection;
  if (count() == 0) return selection;
  const EmpiricalStepsDrawing drawing = m_steps->within(area.bottom.lower, area.bottom.upper,
                                                        area.left.lower, area.left.upper, columns);
  selection.arrows.reserve(drawing.steps.size());
  for (const ChartArrow& step : drawing.steps) selection.arrows.push_back(toArrow(step));
  selection.thinned = drawing.thinned;
  selection.nearby = drawing.nearby;
  return selection;
}

}  // namespace statorium
