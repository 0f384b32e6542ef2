/*
 * Paints a panel as overlapping filled rectangles, each cut to the clip.
 */
#include "ui/Panel.h"

namespace torvix::ui {

void Panel::paint(Bitmap& target, const Rect& clip, int originX, int originY) const {
  const int w = bounds().width;
  const int h = bounds().height;
  const auto line = [&](const Rect& r, Colour c) { target.fill(r.offset(originX, originY).intersect(clip), c); };
  line({0, 0, w, h}, kFace);
  line({0, 0, w - 1, 1}, kHighlight);
  line({0, 0, 1, h - 1}, kHighlight);
  // The highlights stop one pixel short, leaving the top-right and bottom-left corners to the
  // shadow.
  line({w - 1, 0, 1, h}, kShadow);
  line({0, h - 1, w, 1}, kShadow);
}

}  // namespace torvix::ui
