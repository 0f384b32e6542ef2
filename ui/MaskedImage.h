// An image drawn through its 1-bit mask.
#pragma once

#include <vector>

#include "ui/Bitmap.h"
#include "ui/Canvas.h"

namespace torvix::ui {

class MaskedImage {
 public:
  // Mask pixels that are not black mark the image's see-through pixels; the
  // mask must be of the image's size.
  MaskedImage(Bitmap image, const Bitmap& mask);

  int width() const { return image_.width(); }
  int height() const { return image_.height(); }
  // Draws the image with its top-left corner at (x, y), leaving the
  // see-through pixels of the canvas as they were.
  void draw(Canvas& canvas, int x, int y) const;

 private:
  Bitmap image_;
  std::vector<bool> seeThrough_;
};

}  // namespace torvix::ui
