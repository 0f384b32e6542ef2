// Reduces a picture to a palette of at most 256 colours for an 8-bit bitmap.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/Bitmap.h"

namespace torvix::artgen {

struct Indexed {
  int width = 0;
  int height = 0;
  std::vector<ui::Colour> palette;  // 256 entries at most
  std::vector<uint8_t> indices;     // width * height, row-major, top row first
};

// Pictures of up to 256 colours keep every colour exactly. Otherwise the
// most frequent colours (the flat fields an eye and a test look at) stay
// exact and the rest, anti-aliased edges and glows, share the remaining
// entries by median cut.
Indexed quantise(const ui::Bitmap& picture);

}  // namespace torvix::artgen
