// A slider: a picture bound to one parameter slot. A left press starts a
// drag (absolute: the value jumps to the pointer; with Shift, fine: 1/1000
// per pixel of the 100 % size from the value at the press), moves change the
// value, the release ends the drag. Without a drag, a move shows the slot in
// the readout. Every length is of the editor's size, so a drag moves the
// value by the same amount per distance on the screen at every size.
#pragma once

#include <cstdint>
#include <functional>

#include "editor/ParameterLink.h"
#include "ui/MaskedImage.h"
#include "ui/Picture.h"

namespace torvix {

// What every slider is drawn with: the bar and the knob, composed on one
// hidden surface and copied from there in one step.
struct SliderArt {
  ui::Picture& surface;
  ui::MaskedImage bar;
  ui::MaskedImage knob;
  int percent;  // the editor's size
};

class Slider : public ui::Picture {
 public:
  Slider(int32_t slot, int left, const SliderArt& art, ParameterLink& link);
  // A host may close the editor while the slider is held: the edit it began
  // ends here, or the host would wait for its end for ever.
  ~Slider() override;
  Slider(const Slider&) = delete;
  Slider& operator=(const Slider&) = delete;

  int32_t slot() const { return slot_; }
  // Draws the knob at value.
  void draw(float value);

  // The readout should show this slider's slot.
  std::function<void(int32_t slot)> OnShowValue;
  // A button went up over this slider: every slider should follow its value.
  std::function<void()> OnRelease;

 private:
  enum class Drag { None, Absolute, Fine };

  void press(platform::MouseButton button, bool shift, int x);
  void move(int x);
  void release();
  void change(float value);

  // The slider's lengths at the editor's size.
  int width() const { return bounds().width; }
  int height() const { return bounds().height; }
  float trackValue(int x) const;

  int32_t slot_;
  const SliderArt& art_;
  const int trackStart_;
  const int trackPixels_;
  const int knobOffset_;
  const int knobTop_;
  const double finePixels_;
  ParameterLink& link_;
  Drag drag_ = Drag::None;
  float pressValue_ = 0.0f;
};

}  // namespace torvix
