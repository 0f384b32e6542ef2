// The editor embedded in the host's window: x11 on Linux, win32 on Windows,
// 358 x 390, not resizable, not floating.
#include "base/HostEntry.h"
#include "formats/clap/ClapPlugin.h"
#include "formats/clap/Extensions.h"

namespace torvix::clap {
namespace {

bool isApiSupported(const clap_plugin_t*, const char* api, bool floating) {
  return ClapEditor::isApiSupported(api, floating);
}

bool preferredApi(const clap_plugin_t*, const char** api, bool* floating) {
  if (!api || !floating) return false;
#if defined(_WIN32)
  *api = CLAP_WINDOW_API_WIN32;
#else
  *api = CLAP_WINDOW_API_X11;
#endif
  *floating = false;
  return true;
}

// The artwork has one size.
bool setScale(const clap_plugin_t*, double) { return false; }

bool getSize(const clap_plugin_t* plugin, uint32_t* width, uint32_t* height) {
  if (!editorOf(plugin).created() || !width || !height) return false;
  *width = ClapEditor::kWidth;
  *height = ClapEditor::kHeight;
  return true;
}

bool canResize(const clap_plugin_t*) { return false; }

bool resizeHints(const clap_plugin_t*, clap_gui_resize_hints_t* hints) {
  if (!hints) return false;
  *hints = {false, false, false, 0, 0};
  return true;
}

bool adjustSize(const clap_plugin_t*, uint32_t* width, uint32_t* height) {
  if (!width || !height) return false;
  *width = ClapEditor::kWidth;
  *height = ClapEditor::kHeight;
  return true;
}

bool setSize(const clap_plugin_t*, uint32_t width, uint32_t height) {
  return width == ClapEditor::kWidth && height == ClapEditor::kHeight;
}

// Floating windows are not offered.
bool setTransient(const clap_plugin_t*, const clap_window_t*) { return false; }
void suggestTitle(const clap_plugin_t*, const char*) {}

}  // namespace

const clap_plugin_gui_t kGui = {hostEntry<&isApiSupported>,
                                hostEntry<&preferredApi>,
                                hostEntry<&editorOf, &ClapEditor::create>,
                                hostEntry<&editorOf, &ClapEditor::destroy>,
                                hostEntry<&setScale>,
                                hostEntry<&getSize>,
                                hostEntry<&canResize>,
                                hostEntry<&resizeHints>,
                                hostEntry<&adjustSize>,
                                hostEntry<&setSize>,
                                hostEntry<&editorOf, &ClapEditor::setParent>,
                                hostEntry<&setTransient>,
                                hostEntry<&suggestTitle>,
                                hostEntry<&editorOf, &ClapEditor::show>,
                                hostEntry<&editorOf, &ClapEditor::hide>};

}  // namespace torvix::clap
