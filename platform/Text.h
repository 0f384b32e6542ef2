// Text from the window system's fonts, as coverage masks: the widget layer
// blends them in its own colour, so every platform gives the same pictures
// from the same masks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace torvix::platform {

struct FontSpec {
  std::string face;  // a family name such as "Arial"; the font system picks its nearest match
  int pixelHeight;   // the em height in pixels
  bool bold = false;
};

// One line of text rendered with the top-left corner of its character cell
// at (0, 0): the baseline lies at y = ascent, as for a text drawn by its top.
struct TextMask {
  int width = 0;
  int height = 0;
  int ascent = 0;
  std::vector<uint8_t> coverage;  // width * height, 0 = untouched, 255 = fully covered

  uint8_t at(int x, int y) const {
    return coverage[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

class TextRasterizer {
 public:
  virtual ~TextRasterizer() = default;

  // The platform's text engine: FreeType with fontconfig on Linux, GDI on
  // Windows. Throws std::runtime_error when the engine itself cannot start.
  static std::unique_ptr<TextRasterizer> create();

  // UTF-8 text, anti-aliased, without kerning, advancing by whole pixels.
  // An empty mask when the system has no font at all: the editor then works
  // without its texts.
  virtual TextMask render(std::string_view text, const FontSpec& font) = 0;
};

// The pixel height the toolkit gives a font of `points` on a 96 dpi screen
// (the layout's 100 %), and at `percent` of that size.
inline int pointsToPixels(int points, int percent = 100) { return (points * 96 * percent + 3600) / 7200; }

}  // namespace torvix::platform
