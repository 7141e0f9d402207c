#pragma once
// TArrowPlottable: the arrows of an arrow series.

#include <cstdint>
#include <vector>

#include "charts/seriesplottable.h"

/// Draws the arrows of an arrow series, only as much as the screen can show: where many arrows
/// are visible, those narrower than a pixel merge into one vertical stroke per pixel column and
/// colour, and heads and start markers are drawn only on arrows long enough to carry them.
/// Runs of arrows that fall within one column are merged as a whole, so a million arrows cost
/// about one step per column rather than one per arrow. The shapes it counts (lastShapeCount)
/// are segments, column strokes, heads and markers.
///
/// A series with an arrow source is asked, with every drawing, for the arrows of the visible
/// part at the plot's width in pixels, and those are drawn the same way, merged when all the
/// arrows listed would be or when the source left some out.
class TArrowPlottable : public TSeriesPlottable {
  Q_OBJECT
 public:
  using TSeriesPlottable::TSeriesPlottable;

 protected:
  void draw(QCPPainter* painter) override;
  void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

 private:
  // One pixel column's vertical extent of the merged arrows of one colour.
  struct Column {
    float top;
    float bottom;
  };
  struct ColourColumns {
    statorium::TColor color;
    std::vector<Column> columns;
  };
  // The extent of a run of kBlockSize consecutive arrows (arrows with a coordinate that is not
  // a number are left out, as they are when drawn one by one).
  struct Block {
    double xMin, xMax, yMin, yMax;
    statorium::TColor color;
    bool oneColour;
  };
  static constexpr std::size_t kBlockSize = 64;

  void updateSummary();

  // Rebuilt when the items change: how far an arrow reaches left and right of its start x (the
  // largest over the series; the arrows that can cross the visible x range start within it
  // widened by these), and the blocks.
  std::uint64_t m_summaryRevision = ~std::uint64_t(0);
  double m_leftReach = 0;
  double m_rightReach = 0;
  std::vector<Block> m_blocks;
  std::vector<ColourColumns> m_groups;   // kept between drawings to spare allocations
  statorium::TArrowSelection m_sourced;  // the source's arrows of the last drawing
};
