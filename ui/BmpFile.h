// Reading Windows device-independent bitmap files, the form the artwork is
// stored and embedded in.
#pragma once

#include <cstdint>
#include <span>

#include "ui/Bitmap.h"

namespace torvix::ui {

// Decodes an uncompressed bitmap of 1 or 8 bits per pixel with a palette, or
// of 16 bits per pixel (5 bits each of red, green and blue). Throws
// std::invalid_argument for anything else or for a truncated file.
Bitmap decodeBmp(std::span<const uint8_t> file);

}  // namespace torvix::ui
