// The project's own LV2 UI host, where jalv cannot look: the UI library as
// lilv finds it, loaded as a host loads it, embedded in an X11 window of the
// host's, offered the features a full host offers (parent, resize, touch,
// idle, options with ui:scaleFactor) and recording what the UI tells the
// host, in order. Each test has a configuration folder of its own, so that a
// size picked in the editor is remembered there and nowhere else.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "formats/lv2/Bundle.h"
#include "formats/lv2/PortValue.h"
#include "host/ParentWindow.h"
#include "host/vst2/EditorHost.h"
#include "model/EditorLayout.h"
#include "tests/lv2/LilvHost.h"
#include "tests/lv2/Vst2Reference.h"
#include "tests/tools/Scratch.h"

namespace torvix::test {

// One thing the UI told its host: a touch (grab or release) or a port write.
struct Told {
  enum class Kind { Grab, Write, Release };
  Kind kind;
  uint32_t port;
  float value = 0.0f;  // a write's
  bool operator==(const Told&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Told& t) {
  static const char* const kinds[] = {"grab", "write", "release"};
  out << kinds[static_cast<int>(t.kind)] << ' ' << t.port;
  if (t.kind == Told::Kind::Write) out << " = " << t.value;
  return out;
}

// A parameter's port written once between its touches: what the UI tells
// the host of one edit.
inline std::vector<Told> gestureOf(int32_t slot, float parameterValue) {
  const uint32_t port = lv2::controlPortOf(slot);
  return {{Told::Kind::Grab, port},
          {Told::Kind::Write, port, lv2::portValue(slot, parameterValue)},
          {Told::Kind::Release, port}};
}

// What the UI told its host, and the host's answers to a resize.
struct HostSide {
  std::vector<Told> told;
  std::vector<std::pair<int, int>> resizesAsked;
  int width = 0, height = 0;  // the size the host took last
  bool refusesResize = false;
  // The host's window, which follows every size the host takes.
  host::ParentWindow* window = nullptr;

  std::vector<Told> writes() const {
    std::vector<Told> out;
    for (const Told& t : told)
      if (t.kind == Told::Kind::Write) out.push_back(t);
    return out;
  }

  static void write(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer) {
    auto* self = static_cast<HostSide*>(controller);
    ASSERT_EQ(protocol, 0u);
    ASSERT_EQ(size, sizeof(float));
    self->told.push_back({Told::Kind::Write, port, *static_cast<const float*>(buffer)});
  }
  static int resize(LV2UI_Feature_Handle handle, int width, int height) {
    auto* self = static_cast<HostSide*>(handle);
    self->resizesAsked.emplace_back(width, height);
    if (self->refusesResize) return 1;
    self->width = width;
    self->height = height;
    if (self->window) self->window->resize(width, height);
    return 0;
  }
  static void touch(LV2UI_Feature_Handle handle, uint32_t port, bool grabbed) {
    static_cast<HostSide*>(handle)->told.push_back({grabbed ? Told::Kind::Grab : Told::Kind::Release, port});
  }
};

// The UI library as lilv finds it, loaded as a host loads it.
class UiLibrary {
 public:
  explicit UiLibrary(LilvHost& host) {
    const LilvUIs* uis = lilv_plugin_get_uis(host.plugin());
    LILV_FOREACH(uis, i, uis) {
      const LilvUI* ui = lilv_uis_get(uis, i);
      if (std::string(lilv_node_as_uri(lilv_ui_get_uri(ui))) != lv2::kUiUri) continue;
      char* path = lilv_file_uri_parse(lilv_node_as_uri(lilv_ui_get_binary_uri(ui)), nullptr);
      library_ = dlopen(path, RTLD_NOW | RTLD_LOCAL);
      lilv_free(path);
      bundle_ = lilv_node_as_uri(lilv_ui_get_bundle_uri(ui));
    }
    if (!library_) throw std::runtime_error("the UI library does not load: " + std::string(dlerror()));
    const auto entry = reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(library_, "lv2ui_descriptor"));
    descriptor_ = entry ? entry(0) : nullptr;
    if (!descriptor_) throw std::runtime_error("the UI library has no descriptor");
  }
  ~UiLibrary() { dlclose(library_); }
  UiLibrary(const UiLibrary&) = delete;
  UiLibrary& operator=(const UiLibrary&) = delete;

  const LV2UI_Descriptor& descriptor() const { return *descriptor_; }
  const std::string& bundle() const { return bundle_; }

 private:
  void* library_ = nullptr;
  const LV2UI_Descriptor* descriptor_ = nullptr;
  std::string bundle_;
};

class UiTest : public ScratchTest {
 protected:
  using Button = host::Button;

  void SetUp() override {
    ScratchTest::SetUp();
    setenv("XDG_CONFIG_HOME", dir().c_str(), 1);
    std::string error;
    parent = host::ParentWindow::create(layout::kClientWidth, layout::kClientHeight, error);
    ASSERT_TRUE(parent) << error;
    side.window = parent.get();
  }
  void TearDown() override {
    close();
    ScratchTest::TearDown();
  }

  // The settings file the editor reads at its opening, in this test's folder.
  std::string settingsFile() const { return dir() + "/torvix/editor.conf"; }

  // Instantiates with the features a full host offers; any of them can be
  // left out by its URI. With a scale, the options feature carries it as
  // ui:scaleFactor.
  LV2UI_Handle open(const std::string& without = "", std::optional<float> scale = std::nullopt) {
    LV2_Feature parentFeature{LV2_UI__parent, parent->handle()};
    LV2_Feature resizeFeature{LV2_UI__resize, &resize};
    LV2_Feature touchFeature{LV2_UI__touch, &touch};
    LV2_Feature idleFeature{LV2_UI__idleInterface, nullptr};
    LV2_Feature mapFeature{LV2_URID__map, lilv.map()};
    const float scaleFactor = scale.value_or(1.0f);
    const LV2_Options_Option options[] = {
        {LV2_OPTIONS_INSTANCE, 0, lilv.map()->map(lilv.map()->handle, LV2_UI__scaleFactor), sizeof(float),
         lilv.map()->map(lilv.map()->handle, LV2_ATOM__Float), &scaleFactor},
        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
    LV2_Feature optionsFeature{LV2_OPTIONS__options, const_cast<LV2_Options_Option*>(options)};
    std::vector<const LV2_Feature*> features;
    for (const LV2_Feature* f : {&parentFeature, &resizeFeature, &touchFeature, &idleFeature, &mapFeature})
      if (without != f->URI) features.push_back(f);
    if (scale) features.push_back(&optionsFeature);
    features.push_back(nullptr);
    handle = library.descriptor().instantiate(&library.descriptor(), lv2::kPluginUri, library.bundle().c_str(),
                                              HostSide::write, &side, &widget, features.data());
    return handle;
  }

  void close() {
    if (handle) library.descriptor().cleanup(handle);
    handle = nullptr;
  }

  const LV2UI_Idle_Interface* idleInterface() const {
    return static_cast<const LV2UI_Idle_Interface*>(library.descriptor().extension_data(LV2_UI__idleInterface));
  }

  // The host's share of a UI's life: its own events and the UI's idle call,
  // every 15 ms for `duration`.
  void idleFor(std::chrono::milliseconds duration) {
    const LV2UI_Idle_Interface* idle = idleInterface();
    ASSERT_TRUE(idle);
    for (const auto end = std::chrono::steady_clock::now() + duration; std::chrono::steady_clock::now() < end;) {
      parent->pumpEvents();
      EXPECT_EQ(idle->idle(handle), 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
  }
  void settle() { idleFor(std::chrono::milliseconds(60)); }

  // The host reports a port's value, given as the parameter's 0..1 value or
  // in the port's own units.
  void portEvent(int32_t slot, float port) {
    library.descriptor().port_event(handle, lv2::controlPortOf(slot), sizeof port, 0, &port);
  }
  void reportParameter(int32_t slot, float parameterValue) { portEvent(slot, lv2::portValue(slot, parameterValue)); }

  void click(int x, int y, Button button = Button::Left) {
    parent->press(x, y, button, false);
    parent->release(x, y, button);
    settle();
  }

  // What the UI told the host since the last look.
  std::vector<Told> told() { return std::exchange(side.told, {}); }

  // The VST 2 editor of a new instance after `prepare` ran on its plug-in.
  template <typename Prepare>
  host::Screenshot vst2Picture(Prepare prepare) {
    auto plugin = vst2.newInstance();
    prepare(*plugin);
    host::EditorHost editor(*plugin);
    std::string error;
    if (!editor.open(error)) throw std::runtime_error(error);
    editor.run(std::chrono::milliseconds(300));
    return editor.parent()->capture();
  }

  LilvHost lilv;
  UiLibrary library{lilv};
  Vst2Reference vst2;
  std::unique_ptr<host::ParentWindow> parent;
  HostSide side;
  LV2UI_Resize resize{&side, HostSide::resize};
  LV2UI_Touch touch{&side, HostSide::touch};
  LV2UI_Widget widget = nullptr;
  LV2UI_Handle handle = nullptr;
};

// Where slider `slot` lies on the editor's window at `percent`: its left end
// and its middle row, from the layout the editor is built from.
struct SliderSpot {
  int left, row;
};
inline SliderSpot sliderSpot(int32_t slot, int percent = 100) {
  for (const layout::SliderRow& row : layout::kRows)
    for (int k = 0; k < row.sliderCount; ++k)
      if (row.sliders[k].slot == slot)
        return {layout::scaled(row.bounds.left + row.sliders[k].left, percent),
                layout::scaled(row.bounds.top, percent) + layout::scaled(layout::kSliderHeight, percent) / 2};
  throw std::invalid_argument("no slider shows slot " + std::to_string(slot));
}

}  // namespace torvix::test
