// Where everything of the editor window lies, in pixels of the 100 % size
// (designed at 96 dpi): which slot's slider sits where, and the readout. The
// editor builds its controls from these tables and the artwork generator
// paints the background to match them, so both read them from here. At the
// other sizes every coordinate is scaled as one by `scaled`.
#pragma once

#include "model/Parameters.h"

namespace torvix::layout {

// A rectangle: top-left corner and size.
struct Box {
  int left;
  int top;
  int width;
  int height;
};

inline constexpr int kClientWidth = 358;
inline constexpr int kClientHeight = 390;

inline constexpr int kSliderWidth = 100;
inline constexpr int kSliderHeight = 13;
// Sliders of a row sit in columns this far apart; a slider's caption plate
// lies at its column, this far above the row.
inline constexpr int kColumnPitch = 110;
inline constexpr int kCaptionAbove = 20;

struct SliderPlace {
  ParamIndex slot;
  int left;  // within the row's panel
};

struct SliderRow {
  Box bounds;      // of the row's panel, on the window
  int stripWidth;  // of the strip's control; its picture is always the full strip
  int sliderCount;
  SliderPlace sliders[3];
};

// The first and the last row's panel are one pixel wider than their strips,
// and Final Max Out lies one pixel right of its column.
inline constexpr SliderRow kRows[] = {
    {{20, 30, 321, 13},
     320,
     3,
     {{ParamInitialPhaseMin, 0}, {ParamInitialInDelayMin, 110}, {ParamInitialOutDelayMin, 220}}},
    {{20, 70, 320, 13},
     320,
     3,
     {{ParamInitialPhaseMax, 0}, {ParamInitialInDelayMax, 110}, {ParamInitialOutDelayMax, 220}}},
    {{20, 110, 320, 13}, 320, 3, {{ParamFinalPhaseMin, 0}, {ParamFinalInDelayMin, 110}, {ParamFinalOutDelayMin, 220}}},
    {{20, 150, 320, 13}, 320, 3, {{ParamFinalPhaseMax, 0}, {ParamFinalInDelayMax, 110}, {ParamFinalOutDelayMax, 221}}},
    {{20, 190, 320, 13},
     320,
     3,
     {{ParamInitialPhaseSpeed, 0}, {ParamInitialInDelaySpeed, 110}, {ParamInitialOutDelaySpeed, 220}}},
    {{20, 230, 320, 13},
     320,
     3,
     {{ParamFinalPhaseSpeed, 0}, {ParamFinalInDelaySpeed, 110}, {ParamFinalOutDelaySpeed, 220}}},
    {{20, 270, 320, 13}, 320, 3, {{ParamWet, 0}, {ParamDry, 110}, {ParamLimit, 220}}},
    {{240, 320, 101, 13}, 100, 1, {{ParamBands, 0}}},
};

// The readout: a panel one pixel higher than its backdrop picture, and the
// transparent picture the readout is drawn into.
inline constexpr Box kReadoutPanel{20, 310, 208, 41};
inline constexpr Box kReadoutBackdrop{0, 0, 208, 40};
inline constexpr Box kReadout{2, 10, 200, 23};

// The background control reaches past the client area, which cuts it.
inline constexpr Box kBackgroundControl{0, 0, 361, 401};
// The hidden surface every slider picture is composed on, then copied in one step.
inline constexpr Box kSliderSurface{115, 290, kSliderWidth, kSliderHeight};

inline constexpr int kRedrawPeriodMs = 25;

// The sizes the editor offers, in percent of the designed one; each has
// artwork painted for it.
inline constexpr int kSizes[] = {100, 125, 150, 175, 200};
inline constexpr int kSizeCount = static_cast<int>(sizeof kSizes / sizeof kSizes[0]);

// The offered size for a scale the host or the system asks for: the nearest
// one at or above it, the largest for anything beyond, 100 % for anything
// below or unreadable.
constexpr int sizeForScale(double scale) {
  if (!(scale > 1.0)) return 100;
  for (const int size : kSizes)
    if (size >= scale * 100.0 - 1e-6) return size;
  return kSizes[kSizeCount - 1];
}

constexpr bool isOfferedSize(int percent) {
  for (const int size : kSizes)
    if (size == percent) return true;
  return false;
}

// A coordinate or a length of the 100 % layout at `percent`, rounded half up.
constexpr int scaled(int coordinate, int percent) {
  const int product = coordinate * percent;
  return product >= 0 ? (product + 50) / 100 : -((-product + 49) / 100);
}

// A box at `percent`: its corner where the window's scaled coordinates put
// it, so that nothing drifts by rounding, and its size scaled as a size, so
// that a control is as large as the picture painted for it at that size.
// `origin` is where the box's parent lies on the window at 100 %.
constexpr Box scaled(const Box& b, int percent, int originLeft = 0, int originTop = 0) {
  return {scaled(originLeft + b.left, percent) - scaled(originLeft, percent),
          scaled(originTop + b.top, percent) - scaled(originTop, percent), scaled(b.width, percent),
          scaled(b.height, percent)};
}

}  // namespace torvix::layout
