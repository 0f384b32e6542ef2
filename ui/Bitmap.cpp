/*
 * Mixes two colours channel by channel and fills clipped rectangles of the pixel array.
 */
#include "ui/Bitmap.h"

#include <algorithm>

namespace torvix::ui {

Colour blend(Colour under, Colour over, uint32_t coverage) {
  // Adding 127 rounds to nearest: 0 under 255 at coverage 128 gives 32767 / 255 = 128.
  const auto mix = [coverage](uint32_t a, uint32_t b) { return (a * (255 - coverage) + b * coverage + 127) / 255; };
  return rgb(mix(red(under), red(over)), mix(green(under), green(over)), mix(blue(under), blue(over)));
}

Bitmap::Bitmap(int width, int height, Colour fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), fill) {}

void Bitmap::fill(const Rect& area, Colour c) {
  // row() checks nothing, so clipping here keeps the writes inside pixels_.
  const Rect r = area.intersect(bounds());
  for (int y = r.top; y < r.bottom(); ++y) std::fill_n(row(y) + r.left, r.width, c);
}

}  // namespace torvix::ui
