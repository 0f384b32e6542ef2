// Writing a picture to a PNG file, for tests, tools and documentation.
#pragma once

#include <string>

#include "ui/Bitmap.h"

namespace torvix::ui {

// Writes `picture` as an 8-bit RGB PNG. Throws std::runtime_error on failure.
void writePng(const std::string& path, const Bitmap& picture);

}  // namespace torvix::ui
