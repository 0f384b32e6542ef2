/*
 * Turns the bytes of a bitmap file into a Bitmap: header fields first, then the palette for depths
 * up to 8 bits, then the pixels. Every read goes through Reader, so a short file ends in an
 * exception wherever its data stops.
 */
#include "ui/BmpFile.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace torvix::ui {
namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kUncompressed = 0;

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  uint32_t u16(size_t at) const { return byte(at) | byte(at + 1) << 8; }
  uint32_t u32(size_t at) const { return u16(at) | u16(at + 2) << 16; }
  int32_t i32(size_t at) const { return static_cast<int32_t>(u32(at)); }
  uint32_t byte(size_t at) const {
    // The wider reads are built from this one, least significant byte first, so the check covers
    // each of their bytes.
    if (at >= bytes_.size()) throw std::invalid_argument("bitmap file is truncated");
    return bytes_[at];
  }

 private:
  std::span<const uint8_t> bytes_;
};

// 5-bit channel to 8 bits, so that 0 stays 0 and 31 becomes 255.
uint32_t widen5(uint32_t v) { return (v << 3) | (v >> 2); }

}  // namespace

Bitmap decodeBmp(std::span<const uint8_t> file) {
  const Reader in(file);
  if (in.byte(0) != 'B' || in.byte(1) != 'M') throw std::invalid_argument("not a bitmap file");
  const uint32_t pixelsAt = in.u32(10);
  const uint32_t headerSize = in.u32(kFileHeaderSize);
  const int32_t width = in.i32(kFileHeaderSize + 4);
  const int32_t signedHeight = in.i32(kFileHeaderSize + 8);
  const uint32_t bits = in.u16(kFileHeaderSize + 14);
  const uint32_t compression = in.u32(kFileHeaderSize + 16);
  uint32_t paletteSize = in.u32(kFileHeaderSize + 32);
  if (headerSize < kInfoHeaderSize || compression != kUncompressed || width <= 0 || signedHeight == 0 ||
      width > 16384 || std::abs(signedHeight) > 16384)
    throw std::invalid_argument("unsupported bitmap header");
  if (bits != 1 && bits != 8 && bits != 16) throw std::invalid_argument("unsupported pixel depth");

  std::vector<Colour> palette;
  if (bits <= 8) {
    // A count of zero stands for the full table: 256 entries at 8 bits, 2 at 1 bit.
    if (paletteSize == 0) paletteSize = 1u << bits;
    const size_t paletteAt = kFileHeaderSize + headerSize;
    for (uint32_t i = 0; i < paletteSize; ++i) {
      const size_t at = paletteAt + 4 * i;
      // An entry takes four bytes, stored blue, green, red; the fourth is ignored.
      palette.push_back(rgb(in.byte(at + 2), in.byte(at + 1), in.byte(at)));
    }
  }

  const bool bottomUp = signedHeight > 0;
  const int height = std::abs(signedHeight);
  // Rows are padded to whole 4-byte units: 10 pixels at 1 bit take (10 + 31) / 32 * 4 = 4 bytes, 3
  // pixels at 16 bits take 8.
  const size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
  Bitmap out(width, height);
  for (int y = 0; y < height; ++y) {
    // A positive height means the last row is stored first: with height 3, y = 0 reads stored row
    // 2.
    const size_t rowAt = pixelsAt + stride * static_cast<size_t>(bottomUp ? height - 1 - y : y);
    for (int x = 0; x < width; ++x) {
      const auto ux = static_cast<size_t>(x);
      Colour c;
      if (bits == 16) {
        const uint32_t v = in.u16(rowAt + 2 * ux);
        c = rgb(widen5((v >> 10) & 31), widen5((v >> 5) & 31), widen5(v & 31));
      } else {
        // At 1 bit the leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
        const uint32_t index = bits == 8 ? in.byte(rowAt + ux) : (in.byte(rowAt + ux / 8) >> (7 - ux % 8)) & 1;
        // The palette may hold fewer entries than the depth can index.
        if (index >= palette.size()) throw std::invalid_argument("palette index out of range");
        c = palette[index];
      }
      out.setPixel(x, y, c);
    }
  }
  return out;
}

}  // namespace torvix::ui
