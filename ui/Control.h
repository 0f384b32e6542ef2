// The base of everything placed on a form: a named rectangle inside its
// parent, owning the controls placed on it. Creation order is stacking
// order, except that windowed controls (panels) always lie above the plain
// graphic ones of the same parent, as child windows do.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/NativeWindow.h"
#include "ui/Bitmap.h"

namespace torvix::ui {

class Form;

class Control {
 public:
  // x and y are in the coordinates of the control that receives the event.
  using ButtonHandler = std::function<void(Control& sender, platform::MouseButton button, bool shift, int x, int y)>;
  using MoveHandler = std::function<void(Control& sender, bool shift, int x, int y)>;

  Control(std::string name, const Rect& bounds) : name_(std::move(name)), bounds_(bounds) {}
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // Places `child` on this control, above everything placed before it.
  template <class T>
  T& add(std::unique_ptr<T> child) {
    T& placed = *child;
    placed.parent_ = this;
    children_.push_back(std::move(child));
    placed.invalidate();
    return placed;
  }

  // Takes `child` off this control and destroys it; never from inside one
  // of the child's own handlers.
  void remove(Control& child);

  const std::string& name() const { return name_; }
  // In the parent's coordinates.
  const Rect& bounds() const { return bounds_; }
  Rect formRect() const;
  bool visible() const { return visible_; }
  void setVisible(bool visible);
  Control* parent() const { return parent_; }
  virtual Form* form();

  // Marks a rectangle of this control (own coordinates) as changed; the
  // form composes it again. Clipped to this control and to every parent.
  void invalidate(const Rect& area);
  void invalidate() { invalidate({0, 0, bounds_.width, bounds_.height}); }

  // The top-most visible control at (x, y) of this control: a descendant,
  // this control itself, or null when the point lies outside.
  Control* controlAt(int x, int y);

  // Composes this control and its descendants into `target`, where this
  // control's top-left corner lies at `origin`, touching only pixels in `clip`.
  void paintTree(Bitmap& target, const Rect& clip, int originX, int originY) const;

  ButtonHandler OnMouseDown;
  MoveHandler OnMouseMove;
  ButtonHandler OnMouseUp;

 protected:
  virtual bool windowed() const { return false; }
  // Takes every control placed on this one away, and resizes this one.
  void clearAndResize(int width, int height);
  // Paints this control's own pixels (not its children's) inside `clip`.
  virtual void paint(Bitmap& target, const Rect& clip, int originX, int originY) const = 0;
  // Reached on the root with a changed rectangle in its coordinates.
  virtual void areaChanged(const Rect& area);

 private:
  std::string name_;
  Rect bounds_;
  bool visible_ = true;
  Control* parent_ = nullptr;
  std::vector<std::unique_ptr<Control>> children_;
};

}  // namespace torvix::ui
