// Shared by the editor's picture tests: the embedded artwork decoded, and
// reading rectangles of a window's framebuffer.
#pragma once

#include <vector>

#include "editor/EditorWindow.h"
#include "editor/art/Artwork.h"
#include "ui/BmpFile.h"

namespace torvix::testing {

inline ui::Bitmap decoded(const art::File& file) { return ui::decodeBmp(file.bytes()); }

inline ui::Colour pixelAt(const EditorWindow& window, int x, int y) { return window.framebuffer().pixel(x, y); }

// The pixels of `area`, row by row, to compare whole regions.
inline std::vector<ui::Colour> region(const EditorWindow& window, const ui::Rect& area) {
  std::vector<ui::Colour> out;
  for (int y = area.top; y < area.bottom(); ++y)
    for (int x = area.left; x < area.right(); ++x) out.push_back(pixelAt(window, x, y));
  return out;
}

inline ui::Rect readoutArea(const EditorWindow& window) { return window.readout().formRect(); }

inline ui::Rect sliderArea(const EditorWindow& window, int slot) { return window.slider(slot)->formRect(); }

// The left edge of the knob drawn in a slider, found by the knob's bright
// centre column in its middle row; -1 unless exactly one column has it.
inline int knobLeft(const EditorWindow& window, int slot) {
  const ui::Colour centre = decoded(art::knob).pixel(4, 4);
  const ui::Rect r = sliderArea(window, slot);
  int found = -1;
  for (int x = 0; x < r.width; ++x) {
    if (pixelAt(window, r.left + x, r.top + 6) != centre) continue;
    if (found >= 0) return -1;
    found = x - 4;
  }
  return found;
}

}  // namespace torvix::testing
