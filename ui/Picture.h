// A picture control: shows its stored picture at its top-left corner, cut to
// its own size, or nothing while it has none. In transparent mode the pixels
// of the picture's bottom-left colour show whatever lies beneath.
#pragma once

#include <optional>

#include "ui/Canvas.h"
#include "ui/Control.h"

namespace torvix::ui {

class Picture : public Control {
 public:
  Picture(std::string name, const Rect& bounds, bool transparent, std::optional<Bitmap> stored = {});

  bool transparent() const { return transparent_; }
  bool hasPicture() const { return picture_.has_value(); }

  // Drawing on a picture control without a picture gives it one of the
  // control's size, white, as the toolkit does.
  Canvas& canvas() { return canvas_; }
  Bitmap& surface();

 protected:
  void paint(Bitmap& target, const Rect& clip, int originX, int originY) const override;

 private:
  bool transparent_;
  std::optional<Bitmap> picture_;
  Canvas canvas_{*this};
};

}  // namespace torvix::ui
