#pragma once
// The points and arrows the analyses compute for the charts. They are for drawing only, so
// double precision serves and halves the memory a million-variant series takes.

namespace statorium {

struct ChartPoint {
  double x = 0;
  double y = 0;
};

struct ChartArrow {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

}  // namespace statorium
