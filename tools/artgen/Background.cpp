#include "tools/artgen/Background.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "model/EditorLayout.h"
#include "model/ParameterModel.h"
#include "tools/artgen/Sprites.h"

namespace torvix::artgen {
namespace {

constexpr Colour kPlateFill = 0x3C3D5B;
constexpr Colour kPlateOutline = 0x000000;
constexpr Colour kHaloInner = 0x94A9B4;
constexpr Colour kHaloOuter = 0x7A95A2;
constexpr Colour kCaptionColour = 0xFFFFFF;
constexpr double kPlateCorner = 2.5;
// A narrow face, so that the longest caption fits; at 12 pixels its
// capitals are 8 pixels high.
constexpr const char* kCaptionFace = "Arial Narrow";
constexpr int kCaptionPixels = 12;
constexpr int kCaptionInset = 10;
// A caption that would come closer than this to the plate's right end
// starts further left instead.
constexpr int kCaptionRightMargin = 12;
constexpr int kCaptionInsetLong = 6;
constexpr int kCaptionEdge = 3;       // the outline and a pixel of air
constexpr int kCaptionBaseline = 10;  // below the plate's top: capitals centred

// Copies every row of `source` but only its first `width` columns, replacing what was there
// without blending.
void blit(Bitmap& target, const Bitmap& source, int left, int top, int width) {
  for (int y = 0; y < source.height(); ++y)
    for (int x = 0; x < width; ++x) target.setPixel(left + x, top + y, source.pixel(x, y));
}

// A plate of the designed box (left, top, width, height), its outline one
// designed pixel wide, its halo two; every edge smooth over one pixel.
void paintPlate(Bitmap& target, const layout::Box& designed, ArtScale s) {
  const layout::Box b = layout::scaled(designed, s.percent);
  const double f = s.factor();
  const int reach = s.px(4);
  for (int y = b.top - reach; y < b.top + b.height + reach; ++y) {
    for (int x = b.left - reach; x < b.left + b.width + reach; ++x) {
      const double d = roundedRectDistance(x + 0.5, y + 0.5, b.left, b.top, b.width, b.height, kPlateCorner * f);
      cover(target, x, y, lerp(kHaloInner, kHaloOuter, d / f - 0.5), std::clamp(2 * f + 0.5 - d, 0.0, 1.0));
      cover(target, x, y, kPlateOutline, std::clamp(0.5 - d, 0.0, 1.0));
      cover(target, x, y, kPlateFill, std::clamp(0.5 - f - d, 0.0, 1.0));
    }
  }
}

void paintCaption(Bitmap& target, platform::TextRasterizer& text, const char* caption, int left, int top, ArtScale s) {
  const platform::TextMask mask = text.render(caption, {kCaptionFace, s.px(kCaptionPixels), false});
  const int plate = s.px(layout::kSliderWidth);
  const int inset = s.px(kCaptionInset) + mask.width + s.px(kCaptionRightMargin) <= plate ? s.px(kCaptionInset)
                                                                                          : s.px(kCaptionInsetLong);
  if (inset + mask.width + s.px(kCaptionEdge) > plate)
    throw std::logic_error(std::string(caption) + " does not fit its plate");
  const int x0 = s.px(left) + inset;
  const int y0 = s.px(top + kCaptionBaseline) - mask.ascent;
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x) cover(target, x0 + x, y0 + y, kCaptionColour, mask.at(x, y) / 255.0);
}

}  // namespace

Bitmap background(platform::TextRasterizer& text, ArtScale s) {
  Bitmap image(s.px(layout::kClientWidth), s.px(layout::kClientHeight), kField);
  // What lies under the panels, never seen at run time.
  const Bitmap tracks = strip(s);
  for (const layout::SliderRow& row : layout::kRows) {
    const layout::Box strip = layout::scaled({row.bounds.left, row.bounds.top, row.stripWidth, 1}, s.percent);
    blit(image, tracks, strip.left, strip.top, strip.width);
  }
  const Bitmap backdrop = readoutBackdrop(s);
  blit(image, backdrop, s.px(layout::kReadoutPanel.left), s.px(layout::kReadoutPanel.top), backdrop.width());

  for (const layout::SliderRow& row : layout::kRows) {
    for (int i = 0; i < row.sliderCount; ++i) {
      const int left = row.bounds.left + i * layout::kColumnPitch;
      const int top = row.bounds.top - layout::kCaptionAbove;
      paintPlate(image, {left, top, layout::kSliderWidth, layout::kSliderHeight}, s);
      paintCaption(image, text, kParameterModel[row.sliders[i].slot].caption, left, top, s);
    }
  }
  paintTitle(image, text, s);
  return image;
}

}  // namespace torvix::artgen
