/*
 * Holds the framebuffer and turns reported changes into composed pixels, and mouse events into
 * handler calls. A change anywhere in the tree arrives at areaChanged, which repaints that
 * rectangle from the form's colour upwards before telling the listener, so the listener finds
 * finished pixels.
 */
#include "ui/Form.h"

#include <utility>

namespace torvix::ui {

Form::Form(std::string name, int clientWidth, int clientHeight, Colour colour, platform::TextRasterizer& text)
    : Control(std::move(name), {0, 0, clientWidth, clientHeight}),
      colour_(colour),
      text_(text),
      frame_(clientWidth, clientHeight, colour) {}

void Form::restart(int clientWidth, int clientHeight) {
  // Cleared first, because the captured control is about to be destroyed.
  captured_ = nullptr;
  clearAndResize(clientWidth, clientHeight);
  frame_ = Bitmap(clientWidth, clientHeight, colour_);
}

void Form::paint(Bitmap& target, const Rect& clip, int, int) const { target.fill(clip, colour_); }

void Form::areaChanged(const Rect& area) {
  paintTree(frame_, area, 0, 0);
  if (OnAreaChanged) OnAreaChanged(area);
}

void Form::dispatchMouse(const platform::MouseEvent& event) {
  using Kind = platform::MouseEvent::Kind;
  Control* target = captured_ ? captured_ : controlAt(event.x, event.y);
  if (!target) return;
  // During a capture the pointer may be outside: for a control at (110, 55), an event at (100, 60)
  // gives (-10, 5).
  const Rect at = target->formRect();
  const int x = event.x - at.left;
  const int y = event.y - at.top;
  const bool left = event.button == platform::MouseButton::Left;
  switch (event.kind) {
    case Kind::Down:
      if (left) captured_ = target;
      if (target->OnMouseDown) target->OnMouseDown(*target, event.button, event.shift, x, y);
      break;
    case Kind::Move:
      if (target->OnMouseMove) target->OnMouseMove(*target, event.shift, x, y);
      break;
    case Kind::Up:
      // Released before the handler runs, though this event still goes to the captured control.
      if (left) captured_ = nullptr;
      if (target->OnMouseUp) target->OnMouseUp(*target, event.button, event.shift, x, y);
      break;
    case Kind::Wheel:
    case Kind::Leave:
      break;  // for the form's owner
  }
}

}  // namespace torvix::ui
