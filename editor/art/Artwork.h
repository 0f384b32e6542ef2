// The editor's bitmaps, embedded in the library at build time from the
// files beside this header (100 %) and in its subfolders (the other sizes,
// by percentage), so that the plug-in stays one file.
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

// Every picture of one size, by value: a set holds copies of the handles.
struct ArtSet {
  File background, strip, backdrop, bar, barMask, knob, knobMask, plate, plateMask;
};

// The pictures painted for a size (layout::kSizes); the 100 % ones for a
// size without its own.
const ArtSet& artAt(int percent);

}  // namespace torvix::art
