// The editor embedded in the host's window: x11 on Linux, win32 on Windows,
// not floating, at one of its sizes (358 x 390 at 100 %): not freely
// resizable, but the host may set any of them and the scale it gives picks
// one; a size the user picks in the editor is asked for by request_resize.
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

bool setScale(const clap_plugin_t* plugin, double scale) { return editorOf(plugin).setScale(scale); }

bool getSize(const clap_plugin_t* plugin, uint32_t* width, uint32_t* height) {
  if (!editorOf(plugin).created() || !width || !height) return false;
  *width = editorOf(plugin).width();
  *height = editorOf(plugin).height();
  return true;
}

bool canResize(const clap_plugin_t*) { return false; }

bool resizeHints(const clap_plugin_t*, clap_gui_resize_hints_t* hints) {
  if (!hints) return false;
  *hints = {false, false, false, 0, 0};
  return true;
}

// Not freely resizable: any size the host proposes becomes the current one.
bool adjustSize(const clap_plugin_t* plugin, uint32_t* width, uint32_t* height) {
  if (!width || !height) return false;
  *width = editorOf(plugin).width();
  *height = editorOf(plugin).height();
  return true;
}

bool setSize(const clap_plugin_t* plugin, uint32_t width, uint32_t height) {
  return editorOf(plugin).setSize(width, height);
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
