// The LV2 UI library: the editor window embedded in the host's window
// (ui:parent), serviced from the host's thread through the idle interface,
// writing edits through the host's port-write function and following the
// ports' values as the host reports them. Its size: the user's choice, else
// the host's ui:scaleFactor (options feature); reported through ui:resize. Each of the host's calls computes
// (value texts, pictures) in the plug-in's floating-point environment.
#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <cstring>
#include <memory>

#include "base/HostEntry.h"
#include "editor/EditorWindow.h"
#include "formats/lv2/Bundle.h"
#include "formats/lv2/PortLink.h"
#include "formats/lv2/UiHostLink.h"

namespace torvix::lv2 {
namespace {

struct EditorUi {
  EditorUi(LV2UI_Write_Function write, LV2UI_Controller controller, const LV2UI_Touch* touch,
           const LV2UI_Resize* resize)
      : link(write, controller, touch), host(link, resize) {}
  PortLink link;
  UiHostLink host;
  std::unique_ptr<EditorWindow> window;  // after the links, which it refers to
};

const void* feature(const LV2_Feature* const* features, const char* uri) {
  for (; features && *features; ++features)
    if (std::strcmp((*features)->URI, uri) == 0) return (*features)->data;
  return nullptr;
}

// ui:scaleFactor among the host's options, a float; 1 when it gives none.
double hostScale(const LV2_Feature* const* features) {
  const auto* options = static_cast<const LV2_Options_Option*>(feature(features, LV2_OPTIONS__options));
  const auto* map = static_cast<const LV2_URID_Map*>(feature(features, LV2_URID__map));
  if (!options || !map || !map->map) return 1.0;
  const LV2_URID scaleFactor = map->map(map->handle, LV2_UI__scaleFactor);
  const LV2_URID floatType = map->map(map->handle, LV2_ATOM__Float);
  for (const LV2_Options_Option* o = options; o->key != 0 || o->value != nullptr; ++o)
    if (o->key == scaleFactor && o->type == floatType && o->size == sizeof(float) && o->value)
      return *static_cast<const float*>(o->value);
  return 1.0;
}

// [main-thread] Without a parent to live in there is no editor: hosts that
// cannot embed an X11 window are told so by a null instance.
LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char* pluginUri, const char*, LV2UI_Write_Function write,
                         LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features) {
  void* parent = const_cast<void*>(feature(features, LV2_UI__parent));
  if (!parent || !write || !pluginUri || std::strcmp(pluginUri, kPluginUri) != 0) return nullptr;
  const auto* touch = static_cast<const LV2UI_Touch*>(feature(features, LV2_UI__touch));
  const auto* resize = static_cast<const LV2UI_Resize*>(feature(features, LV2_UI__resize));
  std::unique_ptr<EditorUi> ui;
  try {
    ui = std::make_unique<EditorUi>(write, controller, touch, resize);
    ui->window = EditorWindow::openIn(parent, ui->link, &ui->host, EditorWindow::openingSize(hostScale(features)));
  } catch (...) {
    return nullptr;  // out of memory or fonts: no editor rather than an exception into the host
  }
  if (!ui->window) return nullptr;
  if (resize) resize->ui_resize(resize->handle, ui->window->width(), ui->window->height());
  *widget = ui->window->nativeHandle();
  return ui.release();
}

void cleanup(LV2UI_Handle handle) { delete static_cast<EditorUi*>(handle); }

// [main-thread]
void portEvent(LV2UI_Handle handle, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer) {
  auto* ui = static_cast<EditorUi*>(handle);
  if (!ui->link.portEvent(port, size, protocol, buffer)) return;
  ui->host.portsChanged();
  ui->window->refresh();
}

// [main-thread] Linux hosts share no run loop with the UI: its window's
// events and its timer are serviced here.
int idle(LV2UI_Handle handle) {
  auto* ui = static_cast<EditorUi*>(handle);
  ui->window->service();
  return 0;
}

const LV2UI_Idle_Interface kIdleInterface = {hostEntry<&idle>};

const void* extensionData(const char* uri) {
  return std::strcmp(uri, LV2_UI__idleInterface) == 0 ? &kIdleInterface : nullptr;
}

const LV2UI_Descriptor kDescriptor = {kUiUri, hostEntry<&instantiate>, hostEntry<&cleanup>, hostEntry<&portEvent>,
                                      hostEntry<&extensionData>};

}  // namespace
}  // namespace torvix::lv2

extern "C" LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
  return index == 0 ? &torvix::lv2::kDescriptor : nullptr;
}
