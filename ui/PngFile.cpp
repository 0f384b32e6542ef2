/*
 * Packs a picture into tight RGB bytes and hands them to libpng's simplified write interface.
 */
#include "ui/PngFile.h"

#include <png.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace torvix::ui {

void writePng(const std::string& path, const Bitmap& picture) {
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(picture.width()) * static_cast<size_t>(picture.height()) * 3);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const Colour c = picture.pixel(x, y);
      bytes.push_back(static_cast<uint8_t>(red(c)));
      bytes.push_back(static_cast<uint8_t>(green(c)));
      bytes.push_back(static_cast<uint8_t>(blue(c)));
    }
  }
  // That interface expects the structure zeroed and its version set before use.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width());
  image.height = static_cast<png_uint_32>(picture.height());
  image.format = PNG_FORMAT_RGB;
  // The zeros ask for no conversion to 8 bits and for a row stride derived from the width.
  if (!png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr)) {
    // The message lives inside `image`, so it is copied out before the release.
    const std::string why = image.message;
    png_image_free(&image);
    throw std::runtime_error("could not write " + path + ": " + why);
  }
}

}  // namespace torvix::ui
