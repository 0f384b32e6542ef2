#include "editor/Slider.h"

#include <algorithm>

#include "model/EditorLayout.h"
#include "model/Numeric.h"

namespace torvix {
namespace {

using platform::MouseButton;

// At 100 % the track runs from x = 10 to x = 90 of a slider: 1/80 per pixel.
constexpr int kTrackStart = 10;
constexpr int kTrackEnd = 90;
constexpr int kKnobOffset = 5;
constexpr int kKnobTop = 2;
// A fine drag moves the value by 1/1000 per pixel of the 100 % size.
constexpr double kFinePixels = 1000.0;
// What remains in the bar's masked corners; the finished picture's
// bottom-left pixel, so the strip shows through there.
constexpr ui::Colour kSliderGround = 0x808080;

float unitRange(float x) { return x < 0.0f ? 0.0f : x > 1.0f ? 1.0f : x; }

}  // namespace

Slider::Slider(int32_t slot, int left, const SliderArt& art, ParameterLink& link)
    : ui::Picture("slider",
                  ui::Rect{left, 0, layout::scaled(layout::kSliderWidth, art.percent),
                           layout::scaled(layout::kSliderHeight, art.percent)},
                  true),
      slot_(slot),
      art_(art),
      trackStart_(layout::scaled(kTrackStart, art.percent)),
      trackPixels_(layout::scaled(kTrackEnd, art.percent) - trackStart_),
      knobOffset_(layout::scaled(kKnobOffset, art.percent)),
      knobTop_(layout::scaled(kKnobTop, art.percent)),
      finePixels_(kFinePixels * art.percent / 100.0),
      link_(link) {
  OnMouseDown = [this](ui::Control&, MouseButton button, bool shift, int x, int) { press(button, shift, x); };
  OnMouseMove = [this](ui::Control&, bool, int x, int) { move(x); };
  OnMouseUp = [this](ui::Control&, MouseButton, bool, int, int) { release(); };
}

float Slider::trackValue(int x) const {
  return unitRange(
      static_cast<float>(std::clamp(x - trackStart_, 0, trackPixels_) / static_cast<double>(trackPixels_)));
}

Slider::~Slider() {
  if (drag_ != Drag::None) link_.endEdit(slot_);
}

void Slider::press(MouseButton button, bool shift, int x) {
  // A second button while dragging changes nothing.
  if (drag_ != Drag::None) return;
  if (button != MouseButton::Left) return;
  drag_ = shift ? Drag::Fine : Drag::Absolute;
  link_.beginEdit(slot_);
  if (drag_ == Drag::Absolute) {
    change(trackValue(x));
  } else {
    pressValue_ = link_.value(slot_);
  }
}

void Slider::move(int x) {
  switch (drag_) {
    case Drag::None:
      if (OnShowValue) OnShowValue(slot_);
      return;
    case Drag::Absolute:
      change(trackValue(x));
      return;
    case Drag::Fine:
      // Always from the value at the press, never accumulated.
      change(unitRange(static_cast<float>((x - trackStart_) / finePixels_ + pressValue_)));
      return;
  }
}

void Slider::release() {
  // Any button ends a drag.
  if (drag_ != Drag::None) link_.endEdit(slot_);
  drag_ = Drag::None;
  if (OnRelease) OnRelease();
}

void Slider::change(float value) {
  link_.changeEdit(slot_, value);
  draw(link_.value(slot_));
  if (OnShowValue) OnShowValue(slot_);
}

void Slider::draw(float value) {
  const double v = value;
  const int left = roundIndex(static_cast<float>(trackPixels_ * v + knobOffset_));
  ui::Canvas& back = art_.surface.canvas();
  const ui::Rect whole{0, 0, width(), height()};
  // Filling covers what an outline in the same colour would.
  back.brushColour = kSliderGround;
  back.fillRect(whole);
  art_.bar.draw(back, 0, 0);
  art_.knob.draw(back, left, knobTop_);
  canvas().copyRect(whole, back, whole);
}

}  // namespace torvix
