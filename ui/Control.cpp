/*
 * Keeps the tree of controls and passes changed rectangles up to the root, and pointer positions
 * and painting down to the children. Each step shifts coordinates by a control's bounds, which are
 * relative to its parent, and cuts to the control's size. Hit testing visits siblings in the
 * reverse of the painting order, so what is painted last is found first.
 */
#include "ui/Control.h"

#include <array>

namespace torvix::ui {

Form* Control::form() { return parent_ ? parent_->form() : nullptr; }

Rect Control::formRect() const {
  Rect r = bounds_;
  // A control at (10, 5) on a panel at (100, 50) ends up at (110, 55).
  for (const Control* p = parent_; p; p = p->parent_) r = r.offset(p->bounds_.left, p->bounds_.top);
  return r;
}

void Control::setVisible(bool visible) {
  if (visible_ == visible) return;
  if (visible_) invalidate();
  visible_ = visible;
  if (visible_) invalidate();
}

void Control::invalidate(const Rect& area) {
  if (!visible_) return;
  const Rect mine = area.intersect({0, 0, bounds_.width, bounds_.height});
  if (mine.empty()) return;
  if (parent_) {
    // The parent repeats the visibility test and the clipping, so a hidden ancestor stops the
    // report.
    parent_->invalidate(mine.offset(bounds_.left, bounds_.top));
  } else {
    areaChanged(mine);
  }
}

void Control::areaChanged(const Rect&) {}

void Control::remove(Control& child) {
  // Composed again once it is gone: what lay beneath shows.
  const Rect area = child.bounds();
  // This destroys the child, hence the copy of its bounds above.
  std::erase_if(children_, [&](const std::unique_ptr<Control>& c) { return c.get() == &child; });
  invalidate(area);
}

void Control::clearAndResize(int width, int height) {
  // Reports no change; the caller has to renew the picture, as Form::restart does.
  children_.clear();
  bounds_.width = width;
  bounds_.height = height;
}

Control* Control::controlAt(int x, int y) {
  if (!visible_ || !Rect{0, 0, bounds_.width, bounds_.height}.contains(x, y)) return nullptr;
  for (const bool windowedPass : {true, false}) {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
      Control& child = **it;
      if (child.windowed() != windowedPass) continue;
      // Null from a hidden or missed child lets the search go on to those beneath it.
      if (Control* hit = child.controlAt(x - child.bounds_.left, y - child.bounds_.top)) return hit;
    }
  }
  return this;
}

void Control::paintTree(Bitmap& target, const Rect& clip, int originX, int originY) const {
  if (!visible_) return;
  const Rect mine = Rect{originX, originY, bounds_.width, bounds_.height}.intersect(clip);
  if (mine.empty()) return;
  paint(target, mine, originX, originY);
  for (const bool windowedPass : {false, true}) {
    for (const auto& child : children_) {
      if (child->windowed() != windowedPass) continue;
      child->paintTree(target, mine, originX + child->bounds_.left, originY + child->bounds_.top);
    }
  }
}

}  // namespace torvix::ui
