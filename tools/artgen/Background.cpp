/*
 * Paints the background from the layout tables: a plain field, the slider tracks and readout
 * backdrop, a captioned plate for each slider, and the title last. Later steps paint over earlier
 * ones, so the order matters, and a plate has to be down before its caption is blended onto it.
 */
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

// Works from each pixel centre's distance to the plate's edge, negative inside. Halo, outline and
// fill go on in that order, each covering the one before: at d = 1 only the halo shows, at d = -1
// the fill half covers a full outline. The halo fades out at d = 2.5, so a margin of 4 pixels
// holds it.
void paintPlate(Bitmap& target, int left, int top) {
  const int w = layout::kSliderWidth;
  const int h = layout::kSliderHeight;
  for (int y = top - 4; y < top + h + 4; ++y) {
    for (int x = left - 4; x < left + w + 4; ++x) {
      const double d = roundedRectDistance(x + 0.5, y + 0.5, left, top, w, h, kPlateCorner);
      cover(target, x, y, lerp(kHaloInner, kHaloOuter, d - 0.5), std::clamp(2.5 - d, 0.0, 1.0));
      cover(target, x, y, kPlateOutline, std::clamp(0.5 - d, 0.0, 1.0));
      cover(target, x, y, kPlateFill, std::clamp(-0.5 - d, 0.0, 1.0));
    }
  }
}

void paintCaption(Bitmap& target, platform::TextRasterizer& text, const char* caption, int left, int top) {
  const platform::TextMask mask = text.render(caption, {kCaptionFace, kCaptionPixels, false});
  // The usual inset serves masks up to the slider width less 22 pixels, the long one up to the
  // width less 9. Anything wider throws rather than being cut off.
  const int inset =
      kCaptionInset + mask.width + kCaptionRightMargin <= layout::kSliderWidth ? kCaptionInset : kCaptionInsetLong;
  if (inset + mask.width + kCaptionEdge > layout::kSliderWidth)
    throw std::logic_error(std::string(caption) + " does not fit its plate");
  const int x0 = left + inset;
  // Subtracting the ascent puts the baseline at the same height on every plate, however tall the
  // mask is.
  const int y0 = top + kCaptionBaseline - mask.ascent;
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x) cover(target, x0 + x, y0 + y, kCaptionColour, mask.at(x, y) / 255.0);
}

}  // namespace

Bitmap background(platform::TextRasterizer& text) {
  Bitmap image(layout::kClientWidth, layout::kClientHeight, kField);
  // What lies under the panels, never seen at run time.
  const Bitmap tracks = strip();
  for (const layout::SliderRow& row : layout::kRows)
    blit(image, tracks, row.bounds.left, row.bounds.top, row.stripWidth);
  const Bitmap backdrop = readoutBackdrop();
  blit(image, backdrop, layout::kReadoutPanel.left, layout::kReadoutPanel.top, backdrop.width());

  for (const layout::SliderRow& row : layout::kRows) {
    for (int i = 0; i < row.sliderCount; ++i) {
      const int left = row.bounds.left + i * layout::kColumnPitch;
      const int top = row.bounds.top - layout::kCaptionAbove;
      paintPlate(image, left, top);
      // The caption is found through the slider's slot in the parameter model, not its position in
      // the row.
      paintCaption(image, text, kParameterModel[row.sliders[i].slot].caption, left, top);
    }
  }
  paintTitle(image, text);
  return image;
}

}  // namespace torvix::artgen
