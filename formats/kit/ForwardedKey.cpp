#include "formats/kit/ForwardedKey.h"

namespace torvix {
namespace {

// The virtual keys the editor reads; 0 is a plain character.
enum VirtualKey : int32_t {
  kCharacter = 0,
  kBackspace = 1,
  kReturn = 4,
  kEscape = 6,
  kLeft = 11,
  kUp = 12,
  kRight = 13,
  kDown = 14,
  kEnter = 19,  // the keypad's
};

}  // namespace

platform::KeyEvent forwardedKey(int32_t character, int32_t virtualKey, bool shift) {
  using platform::Key;
  switch (virtualKey) {
    case kCharacter:
      // Every text a parameter reads is printable ASCII.
      if (character >= 0x20 && character < 0x7F) return {Key::Character, static_cast<char32_t>(character), shift};
      return {Key::None, 0, shift};
    case kBackspace:
      return {Key::Backspace, 0, shift};
    case kReturn:
    case kEnter:
      return {Key::Enter, 0, shift};
    case kEscape:
      return {Key::Escape, 0, shift};
    case kLeft:
      return {Key::Left, 0, shift};
    case kRight:
      return {Key::Right, 0, shift};
    case kUp:
      return {Key::Up, 0, shift};
    case kDown:
      return {Key::Down, 0, shift};
    default:
      return {Key::None, 0, shift};
  }
}

}  // namespace torvix
