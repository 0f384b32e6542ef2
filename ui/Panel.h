// A panel: a windowed container with a raised edge one pixel wide.
#pragma once

#include "ui/Control.h"

namespace torvix::ui {

class Panel : public Control {
 public:
  // The system's button colours the toolkit gives a panel.
  static constexpr Colour kFace = 0xF0F0F0;
  static constexpr Colour kHighlight = 0xFFFFFF;
  static constexpr Colour kShadow = 0xA0A0A0;

  using Control::Control;

 protected:
  bool windowed() const override { return true; }
  // Face, then the raised edge: highlight along the top and left, shadow
  // along the whole right column and bottom row.
  void paint(Bitmap& target, const Rect& clip, int originX, int originY) const override;
};

}  // namespace torvix::ui
