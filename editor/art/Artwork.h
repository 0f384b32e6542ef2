// The editor's bitmaps, embedded in the library at build time from the
// files beside this header, so that the plug-in stays one file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace torvix::art {

struct File {
  const unsigned char* data;
  size_t size;
  std::span<const uint8_t> bytes() const { return {data, size}; }
};

// 8-bit palette bitmaps.
extern const File background;
extern const File strip;
extern const File backdrop;
// 16-bit image-list images and their 1-bit masks (set = see-through).
extern const File bar;
extern const File barMask;
extern const File knob;
extern const File knobMask;
extern const File plate;
extern const File plateMask;

}  // namespace torvix::art
