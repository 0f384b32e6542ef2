/*
 * Writes pictures as BMP files of 8, 16 or 1 bits per pixel. The public functions supply the
 * depth, the palette and a callback that packs one row; a shared template lays out headers and
 * palette, calls the callback for each row and saves the finished buffer in one write.
 */
#include "tools/artgen/BmpWriter.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace torvix::artgen {
namespace {

class Bytes {
 public:
  // Keeps only the low eight bits. The wider writers build on it, low byte first, as BMP requires.
  void u8(uint32_t v) { data.push_back(static_cast<uint8_t>(v)); }
  void u16(uint32_t v) {
    u8(v & 0xFF);
    u8(v >> 8);
  }
  void u32(uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  }
  std::vector<uint8_t> data;
};

// Headers, palette and rows, bottom row first as the format wants, each row
// padded to four bytes. `row(y, out)` appends the pixel bytes of row y.
template <class RowWriter>
void write(const std::string& path, int width, int height, uint32_t bits, const std::vector<ui::Colour>& palette,
           RowWriter row) {
  // Rounds the row's bits up to whole 32-bit words: 5 pixels of 8 bits are 40 bits, so two words,
  // 8 bytes.
  const auto stride = ((static_cast<uint32_t>(width) * bits + 31) / 32) * 4;
  const auto paletteBytes = static_cast<uint32_t>(palette.size() * 4);
  const uint32_t pixelsAt = 14 + 40 + paletteBytes;
  const uint32_t imageBytes = stride * static_cast<uint32_t>(height);
  Bytes out;
  out.u8('B');
  out.u8('M');
  out.u32(pixelsAt + imageBytes);
  out.u32(0);
  out.u32(pixelsAt);
  out.u32(40);
  out.u32(static_cast<uint32_t>(width));
  // A positive height declares the rows to be stored bottom up, matching the loop below.
  out.u32(static_cast<uint32_t>(height));
  out.u16(1);
  out.u16(bits);
  out.u32(0);  // uncompressed
  out.u32(imageBytes);
  out.u32(3780);  // 96 dpi in pixels per metre
  out.u32(3780);
  out.u32(static_cast<uint32_t>(palette.size()));
  out.u32(0);
  for (const ui::Colour c : palette) {
    out.u8(ui::blue(c));
    out.u8(ui::green(c));
    out.u8(ui::red(c));
    out.u8(0);
  }
  for (int y = height - 1; y >= 0; --y) {
    const size_t start = out.data.size();
    row(y, out);
    // Fills the row up to the stride with zeros; a callback must not append more than that, or the
    // excess is cut off.
    out.data.resize(start + stride, 0);
  }
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data.data()), static_cast<std::streamsize>(out.data.size()));
  // Also catches a file that could not be opened, since writing to it fails.
  if (!file) throw std::runtime_error("could not write " + path);
}

}  // namespace

void writeBmp8(const std::string& path, const Indexed& picture) {
  std::vector<ui::Colour> palette = picture.palette;
  palette.resize(256, 0);
  write(path, picture.width, picture.height, 8, palette, [&](int y, Bytes& out) {
    for (int x = 0; x < picture.width; ++x) out.u8(picture.indices[static_cast<size_t>(y * picture.width + x)]);
  });
}

void writeBmp16(const std::string& path, const ui::Bitmap& picture) {
  write(path, picture.width(), picture.height(), 16, {}, [&](int y, Bytes& out) {
    for (int x = 0; x < picture.width(); ++x) {
      const ui::Colour c = picture.pixel(x, y);
      // Scales 0..255 to 0..31, rounding to nearest: 128 becomes 4095 / 255 = 16, and 255 becomes
      // 31.
      const auto five = [](uint32_t v) { return (v * 31 + 127) / 255; };
      out.u16(five(ui::red(c)) << 10 | five(ui::green(c)) << 5 | five(ui::blue(c)));
    }
  });
}

void writeBmpMask(const std::string& path, const ui::Bitmap& mask) {
  write(path, mask.width(), mask.height(), 1, {0x000000, 0xFFFFFF}, [&](int y, Bytes& out) {
    uint32_t byte = 0;
    for (int x = 0; x < mask.width(); ++x) {
      if (mask.pixel(x, y) != 0) byte |= 0x80u >> (x % 8);
      // The leftmost pixel is the highest bit. A last, partly filled byte is written too: a width
      // of 10 gives bytes after x = 7 and x = 9.
      if (x % 8 == 7 || x == mask.width() - 1) {
        out.u8(byte);
        byte = 0;
      }
    }
  });
}

}  // namespace torvix::artgen
