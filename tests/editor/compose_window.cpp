// Composes a new editor window headless, every slider at 0 as before its
// first refresh, and writes it to a PNG file: how docs/editor.png is made.
//   editor_compose_window PNG_FILE
#include <cstdio>
#include <exception>

#include "editor/EditorWindow.h"
#include "tests/editor/RecordingLink.h"
#include "ui/PngFile.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PNG_FILE\n", argv[0]);
    return 2;
  }
  try {
    torvix::testing::RecordingLink link;
    const torvix::EditorWindow window(nullptr, link);
    torvix::ui::writePng(argv[1], window.framebuffer());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "compose_window: %s\n", e.what());
    return 1;
  }
  return 0;
}
