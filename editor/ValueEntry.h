// Typing a value: the text a user types for one slot, started from the
// slot's own text, and what each key does to it. The readout shows it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/NativeWindow.h"

namespace torvix {

class ValueEntry {
 public:
  enum class Outcome { Typing, Apply, Cancel };

  // Starts on slot with its current text.
  ValueEntry(int32_t slot, std::string text) : slot_(slot), text_(std::move(text)) {}

  int32_t slot() const { return slot_; }
  const std::string& text() const { return text_; }
  // A character adds to the text (up to a field's width of them, printable
  // ASCII only: every text a parameter reads is), Backspace takes the last
  // one away, Enter applies, Escape cancels; other keys change nothing.
  Outcome key(const platform::KeyEvent& event);

 private:
  int32_t slot_;
  std::string text_;
};

}  // namespace torvix
