#include "tools/artgen/Sprites.h"

#include <algorithm>

namespace torvix::artgen {
namespace {

constexpr int kTrackWidth = 100;
constexpr int kTrackHeight = 13;
// The corners of the track and the knob: at 100 % their rows are cut by two
// pixels, then by one.
constexpr double kTrackCorner = 4.0;
constexpr int kKnobSize = 9;
constexpr int kKnobLeft = 5;  // where a slider at value 0 draws its knob
constexpr int kKnobTop = 2;
constexpr int kTrackPitch = 110;

SpanShape trackShape(ArtScale s) {
  return roundedShape(s.px(kTrackWidth), s.px(kTrackHeight), kTrackCorner * s.factor());
}

void paintTrack(Bitmap& target, int left, const TrackColours& c, ArtScale s) {
  const SpanShape shape = trackShape(s);
  for (int y = 0; y < shape.height(); ++y) {
    const int row = s.designed(y);
    for (int x = 0; x < shape.width; ++x) {
      if (!shape.contains(x, y)) continue;
      Colour colour = c.face;
      if (shape.withinEdge(x, y, s.line())) {
        colour = c.outline;
      } else if (row == 1) {
        colour = c.topRow;
      } else if (row == 3) {
        colour = c.bandTop;
      } else if (row == 4) {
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

Sprite bar(ArtScale s) {
  const SpanShape shape = trackShape(s);
  Bitmap image(shape.width, shape.height(), 0);
  paintTrack(image, 0, kBarTrack, s);
  return {image, shape.mask()};
}

Sprite knob(ArtScale s) {
  const int size = s.px(kKnobSize);
  const SpanShape shape = roundedShape(size, size, kTrackCorner * s.factor());
  // Light from the left: grey flanks, a bright line down the middle.
  constexpr Colour kColumns[kKnobSize] = {0x000000, 0x626262, 0x73737B, 0xDEDEDE, 0xEEF6EE,
                                          0xB4B4B4, 0x73737B, 0x626262, 0x000000};
  Bitmap image(size, size, 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (!shape.contains(x, y)) continue;
      // The rim is navy where the light falls and black in the shade.
      const Colour colour = shape.withinEdge(x, y, s.line()) ? lerp(0x082052, 0x000000, (x + y) / (16.0 * s.factor()))
                                                             : kColumns[std::min(s.designed(x), kKnobSize - 1)];
      image.setPixel(x, y, colour);
    }
  }
  return {image, shape.mask()};
}

Sprite readoutPlate(ArtScale s) {
  constexpr int kWidth = 200;
  constexpr int kHeight = 23;
  constexpr Colour kFace = 0xB4B49C;
  constexpr Colour kHighlight = 0xF6F6EE;
  constexpr Colour kBottom = 0x393931;
  constexpr Colour kEnd = 0x52524A;
  constexpr Colour kNearEnd = 0x5A6252;
  // At 100 % the corners are drawn pixel by pixel, the right end a pixel
  // narrower; at the other sizes they are round.
  const SpanShape shape =
      s.percent == 100 ? symmetricShape(kWidth, kHeight, {{4, 5}, {3, 3}, {2, 3}, {2, 2}, {1, 1}, {0, 1}, {0, 1}})
                       : roundedShape(s.px(kWidth), s.px(kHeight), 7.0 * s.factor());
  const int height = shape.height();
  Bitmap image(shape.width, height, 0);
  for (int y = 0; y < height; ++y) {
    const int row = s.designed(y);
    // The shade towards the bottom, from the middle of each pixel.
    const double shade = ((y + 0.5) / s.factor() - 0.5 - 15) / 7.0;
    for (int x = 0; x < shape.width; ++x) {
      if (!shape.contains(x, y)) continue;
      Colour colour = row == 6 ? kHighlight : kFace;
      if (row >= 16) colour = lerp(kFace, kBottom, shade);
      const int fromEnd = s.designed(shape.fromEnd(x, y));
      if (fromEnd == 0) {
        colour = row >= 16 ? kBottom : kEnd;
      } else if (fromEnd == 1) {
        colour = lerp(kNearEnd, colour, row >= 16 ? 0.5 : 0.0);
      } else if (fromEnd == 2) {
        colour = lerp(kNearEnd, colour, 0.5);
      } else if (row == 0) {
        colour = lerp(kFace, kEnd, 0.5);
      } else if (row == kHeight - 1) {
        colour = kBottom;
      }
      image.setPixel(x, y, colour);
    }
  }
  return {image, shape.mask()};
}

Bitmap strip(ArtScale s) {
  Bitmap image(s.px(3 * kTrackWidth + 2 * (kTrackPitch - kTrackWidth)), s.px(kTrackHeight), kStripGap);
  const Sprite button = knob(s);
  for (int i = 0; i < 3; ++i) {
    paintTrack(image, s.px(i * kTrackPitch), kStripTrack, s);
    stamp(image, button, s.px(i * kTrackPitch + kKnobLeft), s.px(kKnobTop));
  }
  return image;
}

Bitmap readoutBackdrop(ArtScale s) {
  constexpr Colour kRim = 0x52524A;
  constexpr Colour kFace = 0x9C9C84;  // hidden under the readout plate
  const double f = s.factor();
  Bitmap image(s.px(208), s.px(40), kBackdropField);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const double d = roundedRectDistance(x + 0.5, y + 0.5, 3 * f, 9 * f, 201 * f, 24 * f, 6 * f);
      cover(image, x, y, kRim, std::clamp(0.5 - d, 0.0, 1.0));
      cover(image, x, y, kFace, std::clamp(0.5 - f - d, 0.0, 1.0));
    }
  }
  return image;
}

}  // namespace torvix::artgen
