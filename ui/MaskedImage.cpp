/*
 * Turns a mask into one flag per pixel at construction, so that drawing only has to look the flags
 * up.
 */
#include "ui/MaskedImage.h"

#include <stdexcept>
#include <utility>

namespace torvix::ui {

MaskedImage::MaskedImage(Bitmap image, const Bitmap& mask) : image_(std::move(image)) {
  const int w = image_.width();
  const int h = image_.height();
  // The size comes from image_, since the parameter `image` has been moved from by now.
  if (mask.width() != w || mask.height() != h) throw std::invalid_argument("a mask of another size than its image");
  seeThrough_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) seeThrough_[static_cast<size_t>(y * w + x)] = mask.pixel(x, y) != 0;
}

void MaskedImage::draw(Canvas& canvas, int x, int y) const { canvas.drawMasked(image_, seeThrough_, x, y); }

}  // namespace torvix::ui
