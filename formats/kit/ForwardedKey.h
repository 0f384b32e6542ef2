// Keys a host forwards to the editor (VST 2's effEditKeyDown, VST 3's
// onKeyDown): a character, or a virtual key in the numbering both formats
// share, with Shift.
#pragma once

#include <cstdint>

#include "platform/NativeWindow.h"

namespace torvix {

// Key::None for a key the editor has no use for.
platform::KeyEvent forwardedKey(int32_t character, int32_t virtualKey, bool shift);

}  // namespace torvix
