/*
 * Draws into the bitmap of a picture control and reports what changed. Each drawing operation
 * fetches the bitmap through surface(), which gives a control without a picture a new one, then
 * writes the pixels, and calls changed last. That order matters: on a visible control,
 * invalidating makes the form compose the area at once from the pixels as they stand.
 */
#include "ui/Canvas.h"

#include <stdexcept>

#include "platform/Text.h"
#include "ui/Form.h"
#include "ui/Picture.h"

namespace torvix::ui {

Bitmap& Canvas::surface() { return owner_.surface(); }

// Even this read goes through surface(), so it creates the picture when there is none.
const Bitmap& Canvas::bitmap() { return surface(); }

void Canvas::changed(const Rect& area) { owner_.invalidate(area); }

void Canvas::fillRect(const Rect& area) {
  surface().fill(area, brushColour);
  changed(area);
}

void Canvas::drawMasked(const Bitmap& image, const std::vector<bool>& seeThrough, int x, int y) {
  Bitmap& target = surface();
  // Cutting to the target keeps both lookups in range: with x = -5 the loop starts at tx = 0 and
  // reads image column 5.
  const Rect area = Rect{x, y, image.width(), image.height()}.intersect(target.bounds());
  for (int ty = area.top; ty < area.bottom(); ++ty) {
    for (int tx = area.left; tx < area.right(); ++tx) {
      const int sx = tx - x;
      const int sy = ty - y;
      if (seeThrough[static_cast<size_t>(sy * image.width() + sx)]) continue;
      target.setPixel(tx, ty, image.pixel(sx, sy));
    }
  }
  changed(area);
}

void Canvas::copyRect(const Rect& to, Canvas& source, const Rect& from) {
  if (to.width != from.width || to.height != from.height)
    throw std::invalid_argument("copyRect copies between rectangles of one size");
  const Bitmap& src = source.surface();
  Bitmap& target = surface();
  for (int y = 0; y < to.height; ++y) {
    for (int x = 0; x < to.width; ++x) {
      const int sx = from.left + x;
      const int sy = from.top + y;
      const int tx = to.left + x;
      const int ty = to.top + y;
      // Pixels outside either picture are skipped one by one, leaving the target as it was there.
      if (src.bounds().contains(sx, sy) && target.bounds().contains(tx, ty)) target.setPixel(tx, ty, src.pixel(sx, sy));
    }
  }
  changed(to);
}

int Canvas::textOut(int x, int y, std::string_view text) {
  // The rasterizer belongs to the form, so a control not yet placed on one cannot draw text.
  Form* form = owner_.form();
  if (!form) throw std::logic_error("text needs a picture placed on a form");
  const platform::TextMask mask =
      form->text().render(text, {font.name, platform::pointsToPixels(font.size, font.percent), font.bold});
  Bitmap& target = surface();
  const Rect area = Rect{x, y, mask.width, mask.height}.intersect(target.bounds());
  for (int ty = area.top; ty < area.bottom(); ++ty) {
    for (int tx = area.left; tx < area.right(); ++tx) {
      const uint8_t coverage = mask.at(tx - x, ty - y);
      if (coverage != 0) target.setPixel(tx, ty, blend(target.pixel(tx, ty), font.colour, coverage));
    }
  }
  changed(area);
  return mask.width;
}

}  // namespace torvix::ui
