// Where everything of the editor window lies, in pixels, designed at 96 dpi
// and never scaled. The window builds its controls from these tables and the
// artwork generator paints the background to match them.
#pragma once

#include "editor/ui/Geometry.h"

namespace torvix::layout {

inline constexpr int kClientWidth = 358;
inline constexpr int kClientHeight = 390;

inline constexpr int kSliderWidth = 100;
inline constexpr int kSliderHeight = 13;
// Sliders of a row sit in columns this far apart; a slider's caption plate
// lies at its column, this far above the row.
inline constexpr int kColumnPitch = 110;
inline constexpr int kCaptionAbove = 20;

struct SliderPlace {
  const char* name;
  int left;  // within the row's panel
};

struct SliderRow {
  const char* panel;
  ui::Rect bounds;  // of the panel, on the window
  const char* strip;
  int stripWidth;  // of the strip's control; its picture is always the full strip
  int sliderCount;
  SliderPlace sliders[3];
};

// Panel1 and Panel8 are one pixel wider than their strips, and hd2fI2 lies
// one pixel right of its column, as the layout was drawn.
inline constexpr SliderRow kRows[] = {
    {"Panel1", {20, 30, 321, 13}, "Image2", 320, 3, {{"HPSt1", 0}, {"HD1St1", 110}, {"hd2sT1", 220}}},
    {"Panel2", {20, 70, 320, 13}, "Image3", 320, 3, {{"HPFi1", 0}, {"HD1FI1", 110}, {"hd2fI1", 220}}},
    {"Panel3", {20, 110, 320, 13}, "Image4", 320, 3, {{"HPSt2", 0}, {"HD1St2", 110}, {"hd2sT2", 220}}},
    {"Panel4", {20, 150, 320, 13}, "Image5", 320, 3, {{"HPFi2", 0}, {"HD1Fi2", 110}, {"hd2fI2", 221}}},
    {"Panel5", {20, 190, 320, 13}, "Image6", 320, 3, {{"HSspeed", 0}, {"HD1Sp1", 110}, {"hD2sP1", 220}}},
    {"Panel6", {20, 230, 320, 13}, "Image7", 320, 3, {{"HFspeed", 0}, {"HD1Sp2", 110}, {"hd2sP2", 220}}},
    {"Panel7", {20, 270, 320, 13}, "Image8", 320, 3, {{"DlWet", 0}, {"DlDry", 110}, {"DlLimit", 220}}},
    {"Panel8", {240, 320, 101, 13}, "Image9", 100, 1, {{"DlBands", 0}, {nullptr, 0}, {nullptr, 0}}},
};

// The readout: a panel one pixel higher than its backdrop picture, and the
// transparent picture the readout is drawn into.
inline constexpr ui::Rect kReadoutPanel{20, 310, 208, 41};
inline constexpr ui::Rect kReadoutBackdrop{0, 0, 208, 40};
inline constexpr ui::Rect kReadout{2, 10, 200, 23};

// The background control reaches past the client area, which cuts it.
inline constexpr ui::Rect kBackgroundControl{0, 0, 361, 401};
// The hidden surface every slider picture is composed on.
inline constexpr ui::Rect kBackSlider{115, 290, kSliderWidth, kSliderHeight};

inline constexpr int kTimerMs = 25;

}  // namespace torvix::layout
