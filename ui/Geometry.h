// Integer rectangles in pixels: position of the top-left corner and size.
#pragma once

#include <algorithm>

namespace torvix::ui {

// Covers left up to but not including right(), and likewise downwards, so neighbours share no
// pixel: left 2 with width 3 holds x 2, 3 and 4. Rectangles that lie apart or only touch intersect
// to width and height 0, so loops over the result do nothing.
struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  int right() const { return left + width; }
  int bottom() const { return top + height; }
  bool empty() const { return width <= 0 || height <= 0; }
  bool contains(int x, int y) const { return x >= left && x < right() && y >= top && y < bottom(); }
  Rect offset(int dx, int dy) const { return {left + dx, top + dy, width, height}; }
  Rect intersect(const Rect& other) const {
    const int l = std::max(left, other.left);
    const int t = std::max(top, other.top);
    const int r = std::min(right(), other.right());
    const int b = std::min(bottom(), other.bottom());
    if (r <= l || b <= t) return {l, t, 0, 0};
    return {l, t, r - l, b - t};
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace torvix::ui
