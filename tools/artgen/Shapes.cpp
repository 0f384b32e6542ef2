/*
 * Provides the shapes and colour mixing the artwork painters draw with. A shape is stored as two
 * insets per row, and the membership, edge and mask queries all work from these, so a painter that
 * asks contains() covers the pixels that mask() leaves black. Rounded shapes get their insets by
 * testing pixel centres against the signed distance.
 */
#include "tools/artgen/Shapes.h"

#include <algorithm>
#include <cmath>

#include "model/EditorLayout.h"

namespace torvix::artgen {

Colour lerp(Colour a, Colour b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  // The weight runs from 0 to 255: t = 0.5 gives lround(127.5) = 128.
  return ui::blend(a, b, static_cast<uint32_t>(std::lround(t * 255.0)));
}

void cover(Bitmap& target, int x, int y, Colour colour, double alpha) {
  if (!target.bounds().contains(x, y) || alpha <= 0.0) return;
  target.setPixel(x, y, lerp(target.pixel(x, y), colour, alpha));
}

double roundedRectDistance(double px, double py, double left, double top, double width, double height, double radius) {
  const double cx = left + width / 2;
  const double cy = top + height / 2;
  const double qx = std::abs(px - cx) - (width / 2 - radius);
  const double qy = std::abs(py - cy) - (height / 2 - radius);
  const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
  // Inside, the larger of qx and qy wins: at the centre of a 10 by 10 square with radius 2 both
  // are -3, so the result is -3 - 2 = -5.
  return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

bool SpanShape::contains(int x, int y) const {
  // The row is checked first because it indexes inset.
  if (y < 0 || y >= height() || x < 0 || x >= width) return false;
  const auto [l, r] = inset[static_cast<size_t>(y)];
  return x >= l && x <= width - 1 - r;
}

bool SpanShape::withinEdge(int x, int y, int thickness) const {
  if (!contains(x, y)) return false;
  // Positions beyond the bounds count as outside, so pixels on the border belong to the edge.
  for (int d = 1; d <= thickness; ++d)
    if (!contains(x - d, y) || !contains(x + d, y) || !contains(x, y - d) || !contains(x, y + d)) return true;
  return false;
}

int SpanShape::fromEnd(int x, int y) const {
  const auto [l, r] = inset[static_cast<size_t>(y)];
  return std::min(x - l, width - 1 - r - x);
}

Bitmap SpanShape::mask() const {
  Bitmap m(width, height(), 0);
  for (int y = 0; y < height(); ++y)
    for (int x = 0; x < width; ++x)
      if (!contains(x, y)) m.setPixel(x, y, 0xFFFFFF);
  return m;
}

SpanShape symmetricShape(int width, int height, const std::vector<std::pair<int, int>>& topInsets) {
  SpanShape shape{width, std::vector<std::pair<int, int>>(static_cast<size_t>(height), {0, 0})};
  // Needs at most `height` insets: seven of them at height 23 set rows 0 to 6 and 22 to 16.
  for (size_t r = 0; r < topInsets.size(); ++r) {
    shape.inset[r] = topInsets[r];
    shape.inset[static_cast<size_t>(height) - 1 - r] = topInsets[r];
  }
  return shape;
}

SpanShape roundedShape(int width, int height, double radius) {
  SpanShape shape{width, std::vector<std::pair<int, int>>(static_cast<size_t>(height), {0, 0})};
  for (int y = 0; y < height; ++y) {
    // Stops at half the width, so the two insets never cross.
    int left = 0;
    while (left < width / 2 && roundedRectDistance(left + 0.5, y + 0.5, 0, 0, width, height, radius) > 0) ++left;
    // Symmetric: the right end is the left end mirrored.
    shape.inset[static_cast<size_t>(y)] = {left, left};
  }
  return shape;
}

int ArtScale::px(int designed) const { return layout::scaled(designed, percent); }

// At least one pixel, so outlines survive at small sizes.
int ArtScale::line() const { return std::max(1, px(1)); }

}  // namespace torvix::artgen
