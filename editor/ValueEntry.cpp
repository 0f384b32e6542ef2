#include "editor/ValueEntry.h"

namespace torvix {
namespace {
// Longer than any text a parameter shows or reads, short enough to stay on the plate.
constexpr size_t kMostCharacters = 24;
}  // namespace

ValueEntry::Outcome ValueEntry::key(const platform::KeyEvent& event) {
  using platform::Key;
  switch (event.key) {
    case Key::Character:
      if (event.character >= 0x20 && event.character < 0x7F && text_.size() < kMostCharacters)
        text_ += static_cast<char>(event.character);
      return Outcome::Typing;
    case Key::Backspace:
      if (!text_.empty()) text_.pop_back();
      return Outcome::Typing;
    case Key::Enter:
      return Outcome::Apply;
    case Key::Escape:
      return Outcome::Cancel;
    default:
      return Outcome::Typing;
  }
}

}  // namespace torvix
