/*
 * Holds a control's optional picture, creates it when first asked for, and paints it over what is
 * already composed. Later calls of surface() return the same picture, so drawings add up.
 */
#include "ui/Picture.h"

#include <utility>

namespace torvix::ui {

namespace {
constexpr Colour kNewPicture = 0xFFFFFF;
}

Picture::Picture(std::string name, const Rect& bounds, bool transparent, std::optional<Bitmap> stored)
    : Control(std::move(name), bounds), transparent_(transparent), picture_(std::move(stored)) {}

Bitmap& Picture::surface() {
  if (!picture_) {
    picture_.emplace(bounds().width, bounds().height, kNewPicture);
    invalidate();
  }
  return *picture_;
}

void Picture::paint(Bitmap& target, const Rect& clip, int originX, int originY) const {
  // An empty picture must leave here, as it has no corner pixel to take the key from.
  if (!picture_ || picture_->width() == 0 || picture_->height() == 0) return;
  const Bitmap& pic = *picture_;
  const Rect area = clip.intersect({originX, originY, pic.width(), pic.height()});
  // Read at each paint, so drawing over that corner changes which colour is see-through.
  const Colour key = pic.pixel(0, pic.height() - 1);
  for (int y = area.top; y < area.bottom(); ++y) {
    const Colour* src = pic.row(y - originY);
    Colour* dst = target.row(y);
    for (int x = area.left; x < area.right(); ++x) {
      const Colour c = src[x - originX];
      if (!transparent_ || c != key) dst[x] = c;
    }
  }
}

}  // namespace torvix::ui
