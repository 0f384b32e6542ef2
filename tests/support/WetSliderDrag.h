// A short drag on the Wet slider's row, serviced as a host services its
// editor between the moves: the same for every format's editor host.
#pragma once

#include <chrono>

#include "host/ParentWindow.h"

namespace torvix::test {

template <typename EditorHost>
void dragWetSlider(EditorHost& editor) {
  host::ParentWindow& window = *editor.parent();
  window.press(20 + 30, 276, host::Button::Left, false);
  editor.idleOnce();
  window.move(20 + 60, 276);
  editor.idleOnce();
  window.release(20 + 60, 276, host::Button::Left);
  editor.run(std::chrono::milliseconds(20));
}

}  // namespace torvix::test
