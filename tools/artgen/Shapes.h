// Drawing helpers of the artwork generator: colour mixing, rounded shapes
// with anti-aliased edges, and small pixel-art shapes given row by row.
#pragma once

#include <vector>

#include "ui/Bitmap.h"

namespace torvix::artgen {

using ui::Bitmap;
using ui::Colour;

// a at t = 0, b at t = 1; t is clamped.
Colour lerp(Colour a, Colour b, double t);
// Lays `colour` over the pixel (x, y) with opacity alpha in [0, 1]; outside
// the bitmap nothing happens.
void cover(Bitmap& target, int x, int y, Colour colour, double alpha);

// Signed distance from the point to the edge of a rectangle with corners
// rounded by `radius`: negative inside, positive outside.
double roundedRectDistance(double px, double py, double left, double top, double width, double height, double radius);

// A shape of `rows` rows: row r covers the columns from inset[r].first to
// width - 1 - inset[r].second.
struct SpanShape {
  int width;
  std::vector<std::pair<int, int>> inset;

  int height() const { return static_cast<int>(inset.size()); }
  bool contains(int x, int y) const;
  // A pixel of the shape with a four-neighbour outside it.
  bool onEdge(int x, int y) const;
  // Horizontal distance to the nearer end of the pixel's row.
  int fromEnd(int x, int y) const;
  // White where the shape is not: the see-through mask of an image list.
  Bitmap mask() const;
};

// Both ends mirror each other: the row insets of the top half, the middle
// rows full width, the bottom half mirrored from the top.
SpanShape symmetricShape(int width, int height, const std::vector<std::pair<int, int>>& topInsets);

}  // namespace torvix::artgen
