/*
 * Paints the small pictures pixel by pixel, mostly from row-inset shapes. One shape both gates the
 * painting and yields the mask, so a sprite's colours and its mask agree on which pixels count.
 * The strip paints each track first and then stamps the knob over it through the knob's mask. The
 * backdrop has no mask; it blends a rounded rectangle into its field instead.
 */
#include "tools/artgen/Sprites.h"

#include <algorithm>

namespace torvix::artgen {
namespace {

constexpr int kTrackWidth = 100;
constexpr int kTrackHeight = 13;
constexpr int kKnobSize = 9;
constexpr int kKnobLeft = 5;  // where a slider at value 0 draws its knob
constexpr int kKnobTop = 2;
constexpr int kTrackPitch = 110;

SpanShape trackShape() { return symmetricShape(kTrackWidth, kTrackHeight, {{2, 2}, {1, 1}}); }

void paintTrack(Bitmap& target, int left, const TrackColours& c) {
  const SpanShape shape = trackShape();
  for (int y = 0; y < shape.height(); ++y) {
    for (int x = 0; x < shape.width; ++x) {
      if (!shape.contains(x, y)) continue;
      Colour colour = c.face;
      // The edge test comes before the row tests, so the outline stays closed: in row 1, columns 1
      // and 98 take the outline and only 2 to 97 take topRow.
      if (shape.onEdge(x, y)) {
        colour = c.outline;
      } else if (y == 1) {
        colour = c.topRow;
      } else if (y == 3) {
        colour = c.bandTop;
      } else if (y == 4) {
        colour = c.bandBottom;
      }
      target.setPixel(left + x, y, colour);
    }
  }
}

// A mask value of 0 marks the sprite's own pixels; elsewhere the target keeps what was painted
// before.
void stamp(Bitmap& target, const Sprite& sprite, int left, int top) {
  for (int y = 0; y < sprite.image.height(); ++y)
    for (int x = 0; x < sprite.image.width(); ++x)
      if (sprite.mask.pixel(x, y) == 0) target.setPixel(left + x, top + y, sprite.image.pixel(x, y));
}

}  // namespace

Sprite bar() {
  Bitmap image(kTrackWidth, kTrackHeight, 0);
  paintTrack(image, 0, kBarTrack);
  return {image, trackShape().mask()};
}

Sprite knob() {
  const SpanShape shape = symmetricShape(kKnobSize, kKnobSize, {{2, 2}, {1, 1}});
  // Light from the left: grey flanks, a bright line down the middle.
  constexpr Colour kColumns[kKnobSize] = {0x000000, 0x626262, 0x73737B, 0xDEDEDE, 0xEEF6EE,
                                          0xB4B4B4, 0x73737B, 0x626262, 0x000000};
  Bitmap image(kKnobSize, kKnobSize, 0);
  for (int y = 0; y < kKnobSize; ++y) {
    for (int x = 0; x < kKnobSize; ++x) {
      // Dividing x + y by 16, its largest value in a 9 by 9 square, spreads the rim's shading
      // along the diagonal: 2/16 at (2, 0), 14/16 at (6, 8).
      if (!shape.contains(x, y)) continue;
      // The rim is navy where the light falls and black in the shade.
      const Colour colour = shape.onEdge(x, y) ? lerp(0x082052, 0x000000, (x + y) / 16.0) : kColumns[x];
      image.setPixel(x, y, colour);
    }
  }
  return {image, shape.mask()};
}

Sprite readoutPlate() {
  constexpr int kWidth = 200;
  constexpr int kHeight = 23;
  constexpr Colour kFace = 0xB4B49C;
  constexpr Colour kHighlight = 0xF6F6EE;
  constexpr Colour kBottom = 0x393931;
  constexpr Colour kEnd = 0x52524A;
  constexpr Colour kNearEnd = 0x5A6252;
  const SpanShape shape = symmetricShape(kWidth, kHeight, {{4, 5}, {3, 3}, {2, 3}, {2, 2}, {1, 1}, {0, 1}, {0, 1}});
  Bitmap image(kWidth, kHeight, 0);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (!shape.contains(x, y)) continue;
      Colour colour = y == 6 ? kHighlight : kFace;
      // The lower rows darken step by step: row 16 is 1/7 of the way to kBottom, row 22 all the
      // way.
      if (y >= 16) colour = lerp(kFace, kBottom, (y - 15) / 7.0);
      const int fromEnd = shape.fromEnd(x, y);
      // The row ends are tested before the top and bottom rows and so win at the corners; in row
      // 0, which covers columns 4 to 194, the y == 0 colour reaches only columns 7 to 191.
      if (fromEnd == 0) {
        colour = y >= 16 ? kBottom : kEnd;
      } else if (fromEnd == 1) {
        colour = lerp(kNearEnd, colour, y >= 16 ? 0.5 : 0.0);
      } else if (fromEnd == 2) {
        colour = lerp(kNearEnd, colour, 0.5);
      } else if (y == 0) {
        colour = lerp(kFace, kEnd, 0.5);
      } else if (y == kHeight - 1) {
        colour = kBottom;
      }
      image.setPixel(x, y, colour);
    }
  }
  return {image, shape.mask()};
}

Bitmap strip() {
  // The width is 3 * 100 + 2 * 10 = 320, with tracks at 0, 110 and 220; the fill stays visible in
  // the gaps and at the cut corners.
  Bitmap image(3 * kTrackWidth + 2 * (kTrackPitch - kTrackWidth), kTrackHeight, kStripGap);
  const Sprite button = knob();
  for (int i = 0; i < 3; ++i) {
    paintTrack(image, i * kTrackPitch, kStripTrack);
    stamp(image, button, i * kTrackPitch + kKnobLeft, kKnobTop);
  }
  return image;
}

Bitmap readoutBackdrop() {
  constexpr Colour kRim = 0x52524A;
  constexpr Colour kFace = 0x9C9C84;  // hidden under the readout plate
  Bitmap image(208, 40, kBackdropField);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const double d = roundedRectDistance(x + 0.5, y + 0.5, 3, 9, 201, 24, 6);
      // Rim first, then the face over all but its outer pixel: in a middle row, column 3 has d =
      // -0.5 and is pure rim, column 4 has d = -1.5 and is pure face.
      cover(image, x, y, kRim, std::clamp(0.5 - d, 0.0, 1.0));
      cover(image, x, y, kFace, std::clamp(-0.5 - d, 0.0, 1.0));
    }
  }
  return image;
}

}  // namespace torvix::artgen
