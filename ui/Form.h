// The root of a window's controls: a client area without frame, composed in
// software into one framebuffer. Every change is composed at once, so the
// framebuffer always shows the current picture; the form then reports the
// changed rectangle to whoever shows the framebuffer.
#pragma once

#include <functional>

#include "platform/NativeWindow.h"
#include "platform/Text.h"
#include "ui/Control.h"

namespace torvix::ui {

class Form : public Control {
 public:
  Form(std::string name, int clientWidth, int clientHeight, Colour colour, platform::TextRasterizer& text);

  Form* form() override { return this; }
  platform::TextRasterizer& text() { return text_; }
  const Bitmap& framebuffer() const { return frame_; }
  platform::Framebuffer frame() const { return {frame_.data(), frame_.width(), frame_.height()}; }

  // Takes every control away and makes the client area of the new size,
  // in the form's colour: the start of a new layout. Never from inside a
  // control's own handler.
  void restart(int clientWidth, int clientHeight);

  // Told of every rectangle (client coordinates) composed again.
  std::function<void(const Rect&)> OnAreaChanged;

  // Routes a mouse event to the control under the pointer, in that
  // control's coordinates. A left press captures the pressed control: it
  // receives every event, wherever the pointer goes, until the left button
  // is released.
  void dispatchMouse(const platform::MouseEvent& event);

 protected:
  void paint(Bitmap& target, const Rect& clip, int originX, int originY) const override;
  void areaChanged(const Rect& area) override;

 private:
  Colour colour_;
  platform::TextRasterizer& text_;
  Bitmap frame_;
  Control* captured_ = nullptr;
};

}  // namespace torvix::ui
