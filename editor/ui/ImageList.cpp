/*
 * Keeps same-sized images with see-through flags worked out once from their masks, so that drawing
 * only hands a stored pair to the canvas.
 */
#include "editor/ui/ImageList.h"

#include <stdexcept>
#include <utility>

namespace torvix::ui {

void ImageList::add(Bitmap image, const Bitmap& mask) {
  if (image.width() != width_ || image.height() != height_ || mask.width() != width_ ||
      mask.height() != height_)
    throw std::invalid_argument("image or mask of the wrong size for the image list");
  // Row by row: in a list 10 wide, pixel (3, 2) is entry 23.
  std::vector<bool> seeThrough(static_cast<size_t>(width_) * static_cast<size_t>(height_));
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      seeThrough[static_cast<size_t>(y * width_ + x)] = mask.pixel(x, y) != 0;
  images_.push_back({std::move(image), std::move(seeThrough)});
}

void ImageList::Draw(Canvas& canvas, int x, int y, int index) const {
  // An index without an image draws nothing.
  if (index < 0 || index >= count()) return;
  const Entry& entry = images_[static_cast<size_t>(index)];
  canvas.drawMasked(entry.image, entry.seeThrough, x, y);
}

}  // namespace torvix::ui
