// Where the editor's menu puts its items at 100 %, read from its pictures:
// opened by a right-click at (x, y) where it fits below, 16-pixel lines below
// a 3-pixel edge, the 8 programs, then after a gap of 7 the sizes, after
// another the 3 sweep modes.
#pragma once

#include "model/EditorLayout.h"
#include "model/Presets.h"

namespace torvix::test {

inline constexpr int kMenuFirstSize = kProgramCount;
inline constexpr int kMenuFirstMode = kMenuFirstSize + layout::kSizeCount;

// The middle row of item `item` of a menu opened at row menuY.
inline int menuLineY(int menuY, int item) {
  return menuY + 3 + 16 * item + (item >= kMenuFirstSize ? 7 : 0) + (item >= kMenuFirstMode ? 7 : 0) + 8;
}

}  // namespace torvix::test
