// The editor embedded in the host's window: x11 on Linux, win32 on Windows,
// 358 x 390, not resizable, not floating.
#include "base/FloatEnvironment.h"
#include "formats/clap/ClapPlugin.h"
#include "formats/clap/Extensions.h"

namespace torvix::clap {
namespace {

ClapEditor& editorOf(const clap_plugin_t* plugin) { return ClapPlugin::of(plugin).editor(); }

bool CLAP_ABI isApiSupported(const clap_plugin_t*, const char* api, bool floating) {
  const FloatEnvironment environment;

  return ClapEditor::isApiSupported(api, floating);
}

bool CLAP_ABI preferredApi(const clap_plugin_t*, const char** api, bool* floating) {
  const FloatEnvironment environment;

  if (!api || !floating) return false;
#if defined(_WIN32)
  *api = CLAP_WINDOW_API_WIN32;
#else
  *api = CLAP_WINDOW_API_X11;
#endif
  *floating = false;
  return true;
}

bool CLAP_ABI create(const clap_plugin_t* plugin, const char* api, bool floating) {
  const FloatEnvironment environment;

  return editorOf(plugin).create(api, floating);
}

void CLAP_ABI destroy(const clap_plugin_t* plugin) {
  const FloatEnvironment environment;
  editorOf(plugin).destroy();
}

// The artwork has one size.
bool CLAP_ABI setScale(const clap_plugin_t*, double) {
  const FloatEnvironment environment;
  return false;
}

bool CLAP_ABI getSize(const clap_plugin_t* plugin, uint32_t* width, uint32_t* height) {
  const FloatEnvironment environment;

  if (!editorOf(plugin).created() || !width || !height) return false;
  *width = ClapEditor::kWidth;
  *height = ClapEditor::kHeight;
  return true;
}

bool CLAP_ABI canResize(const clap_plugin_t*) {
  const FloatEnvironment environment;
  return false;
}

bool CLAP_ABI resizeHints(const clap_plugin_t*, clap_gui_resize_hints_t* hints) {
  const FloatEnvironment environment;

  if (!hints) return false;
  *hints = {false, false, false, 0, 0};
  return true;
}

bool CLAP_ABI adjustSize(const clap_plugin_t*, uint32_t* width, uint32_t* height) {
  const FloatEnvironment environment;

  if (!width || !height) return false;
  *width = ClapEditor::kWidth;
  *height = ClapEditor::kHeight;
  return true;
}

bool CLAP_ABI setSize(const clap_plugin_t*, uint32_t width, uint32_t height) {
  const FloatEnvironment environment;

  return width == ClapEditor::kWidth && height == ClapEditor::kHeight;
}

bool CLAP_ABI setParent(const clap_plugin_t* plugin, const clap_window_t* window) {
  const FloatEnvironment environment;

  return editorOf(plugin).setParent(window);
}

// Floating windows are not offered.
bool CLAP_ABI setTransient(const clap_plugin_t*, const clap_window_t*) {
  const FloatEnvironment environment;
  return false;
}
void CLAP_ABI suggestTitle(const clap_plugin_t*, const char*) { const FloatEnvironment environment; }

bool CLAP_ABI show(const clap_plugin_t* plugin) {
  const FloatEnvironment environment;
  return editorOf(plugin).show();
}
bool CLAP_ABI hide(const clap_plugin_t* plugin) {
  const FloatEnvironment environment;
  return editorOf(plugin).hide();
}

void CLAP_ABI onTimer(const clap_plugin_t* plugin, clap_id timer) {
  const FloatEnvironment environment;
  editorOf(plugin).onTimer(timer);
}

}  // namespace

const clap_plugin_gui_t kGui = {&isApiSupported, &preferredApi, &create,       &destroy,    &setScale,
                                &getSize,        &canResize,    &resizeHints,  &adjustSize, &setSize,
                                &setParent,      &setTransient, &suggestTitle, &show,       &hide};

const clap_plugin_timer_support_t kTimerSupport = {&onTimer};

}  // namespace torvix::clap
