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
  bool onEdge(int x, int y) const { return withinEdge(x, y, 1); }
  // A pixel of the shape with a pixel outside it at most `thickness` steps
  // away along its row or column: the edge `thickness` pixels wide.
  bool withinEdge(int x, int y, int thickness) const;
  // Horizontal distance to the nearer end of the pixel's row.
  int fromEnd(int x, int y) const;
  // White where the shape is not: the see-through mask of an image list.
  Bitmap mask() const;
};

// Both ends mirror each other: the row insets of the top half, the middle
// rows full width, the bottom half mirrored from the top.
SpanShape symmetricShape(int width, int height, const std::vector<std::pair<int, int>>& topInsets);
// A rectangle with its corners rounded by `radius`: the pixels whose centre
// lies inside it.
SpanShape roundedShape(int width, int height, double radius);

// The artwork's scale: a size of the editor in percent. Coordinates and
// lengths of the designed (100 %) pictures become pixels at this size.
struct ArtScale {
  int percent = 100;
  double factor() const { return percent / 100.0; }
  int px(int designed) const;
  // The designed row or column a pixel at this size lies in.
  int designed(int pixel) const { return pixel * 100 / percent; }
  // An edge of one designed pixel, in whole pixels at this size.
  int line() const;
};
}  // namespace torvix::artgen
