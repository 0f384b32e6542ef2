// Writing the artwork as Windows device-independent bitmaps.
#pragma once

#include <string>

#include "tools/artgen/Quantise.h"
#include "ui/Bitmap.h"

namespace torvix::artgen {

// 8 bits per pixel with a palette of 256 entries (unused ones black).
void writeBmp8(const std::string& path, const Indexed& picture);
// 16 bits per pixel, 5 bits each of red, green and blue.
void writeBmp16(const std::string& path, const ui::Bitmap& picture);
// 1 bit per pixel: set where the mask is white (see-through).
void writeBmpMask(const std::string& path, const ui::Bitmap& mask);

}  // namespace torvix::artgen
