// Composes a new editor window headless, every slider at 0 as before its
// first refresh, and writes it to a PNG file: how docs/editor.png (and at
// 200 %, docs/editor-200.png) is made.
//   editor_compose_window PNG_FILE [PERCENT]
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "editor/EditorWindow.h"
#include "tests/editor/RecordingLink.h"
#include "ui/PngFile.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s PNG_FILE [PERCENT]\n", argv[0]);
    return 2;
  }
  try {
    torvix::testing::RecordingLink link;
    const int percent = argc == 3 ? std::atoi(argv[2]) : 100;
    if (!torvix::layout::isOfferedSize(percent)) {
      std::fprintf(stderr, "compose_window: no size of %s %%\n", argv[2]);
      return 2;
    }
    const torvix::EditorWindow window(nullptr, link, percent);
    torvix::ui::writePng(argv[1], window.framebuffer());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "compose_window: %s\n", e.what());
    return 1;
  }
  return 0;
}
