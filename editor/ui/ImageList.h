// Images of one size, each drawn through its 1-bit mask.
#pragma once

#include <vector>

#include "editor/ui/Bitmap.h"
#include "editor/ui/Canvas.h"

namespace torvix::ui {

class ImageList {
 public:
  ImageList(int width, int height) : width_(width), height_(height) {}

  int width() const { return width_; }
  int height() const { return height_; }
  int count() const { return static_cast<int>(images_.size()); }

  // Adds an image with its mask, both of the list's size. Mask pixels that
  // are not black mark the image's see-through pixels.
  void add(Bitmap image, const Bitmap& mask);
  // Draws image `index` with its top-left corner at (x, y), leaving the
  // see-through pixels of the canvas as they were.
  void Draw(Canvas& canvas, int x, int y, int index) const;

 private:
  struct Entry {
    Bitmap image;
    std::vector<bool> seeThrough;
  };
  int width_;
  int height_;
  std::vector<Entry> images_;
};

}  // namespace torvix::ui
