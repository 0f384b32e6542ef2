// The drawing surface of a picture control. Every operation changes the
// control's own picture and tells the control which rectangle changed, so
// that only that rectangle is composed and painted again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/Bitmap.h"

namespace torvix::ui {

class Picture;

struct Font {
  std::string name = "Arial";
  int size = 8;       // points, at the layout's 96 dpi
  int percent = 100;  // the size of the layout the text is drawn for
  Colour colour = 0;
  bool bold = false;
};

class Canvas {
 public:
  explicit Canvas(Picture& owner) : owner_(owner) {}
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  Colour brushColour = 0xFFFFFF;
  Font font;

  // Fills `area` with the brush colour.
  void fillRect(const Rect& area);
  // Copies `image` to (x, y), leaving untouched the pixels that `seeThrough`
  // marks (one flag per image pixel, row-major).
  void drawMasked(const Bitmap& image, const std::vector<bool>& seeThrough, int x, int y);
  // Copies `from` of the source canvas to `to` of this one; both rectangles
  // are of one size.
  void copyRect(const Rect& to, Canvas& source, const Rect& from);
  // Draws one line in the font with the top-left corner of its cell at
  // (x, y), on a clear background: the picture shows between the letters.
  // What runs past the picture's edges is cut off. Answers the width of
  // the line's cell, where a next text would start.
  int textOut(int x, int y, std::string_view text);

  const Bitmap& bitmap();

 private:
  Bitmap& surface();
  void changed(const Rect& area);

  Picture& owner_;
};

}  // namespace torvix::ui
