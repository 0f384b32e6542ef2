// A picture in memory: 32-bit pixels 0x00RRGGBB, row-major, top row first,
// the same layout as the window's framebuffer.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/Geometry.h"

namespace torvix::ui {

using Colour = uint32_t;

constexpr Colour rgb(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }
constexpr uint32_t red(Colour c) { return (c >> 16) & 0xFF; }
constexpr uint32_t green(Colour c) { return (c >> 8) & 0xFF; }
constexpr uint32_t blue(Colour c) { return c & 0xFF; }

// The colour a pixel of `under` takes when `over` covers it by coverage/255.
Colour blend(Colour under, Colour over, uint32_t coverage);

class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, Colour fill = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  Rect bounds() const { return {0, 0, width_, height_}; }

  Colour pixel(int x, int y) const { return pixels_[index(x, y)]; }
  void setPixel(int x, int y, Colour c) { pixels_[index(x, y)] = c; }
  Colour* row(int y) { return pixels_.data() + index(0, y); }
  const Colour* row(int y) const { return pixels_.data() + index(0, y); }
  const Colour* data() const { return pixels_.data(); }

  void fill(const Rect& area, Colour c);

 private:
  size_t index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
  }

  int width_ = 0;
  int height_ = 0;
  std::vector<Colour> pixels_;
};

}  // namespace torvix::ui
