// The UI library in the project's own host, where jalv cannot look: the
// features it asks for and uses (parent, resize, touch, idle), the pictures
// it draws for port values the host reports, the port writes and gestures
// a drag makes, its window's end, and hosts that call it in another
// floating-point state (knob positions are computed in floating point).
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <lv2/ui/ui.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "formats/lv2/Bundle.h"
#include "formats/lv2/PortValue.h"
#include "host/ParentWindow.h"
#include "host/vst2/EditorHost.h"
#include "model/EditorLayout.h"
#include "model/Parameters.h"
#include "model/Presets.h"
#include "model/SweepSync.h"
#include "tests/lv2/LilvHost.h"
#include "tests/lv2/Vst2Reference.h"
#include "tests/support/HostFloatStates.h"

namespace torvix::test {
namespace {

using namespace std::chrono_literals;

// What the UI told its host.
struct HostSide {
  struct Write {
    uint32_t port;
    float value;
  };
  std::vector<Write> writes;
  std::vector<std::pair<uint32_t, bool>> touches;  // port, grabbed
  std::vector<std::string> events;                 // "touch", "write" in order
  int width = 0, height = 0;

  static void write(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer) {
    auto* self = static_cast<HostSide*>(controller);
    ASSERT_EQ(protocol, 0u);
    ASSERT_EQ(size, sizeof(float));
    self->writes.push_back({port, *static_cast<const float*>(buffer)});
    self->events.push_back("write");
  }
  static int resize(LV2UI_Feature_Handle handle, int width, int height) {
    auto* self = static_cast<HostSide*>(handle);
    self->width = width;
    self->height = height;
    return 0;
  }
  static void touch(LV2UI_Feature_Handle handle, uint32_t port, bool grabbed) {
    auto* self = static_cast<HostSide*>(handle);
    self->touches.emplace_back(port, grabbed);
    self->events.push_back(grabbed ? "grab" : "release");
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

  const LV2UI_Descriptor& descriptor() const { return *descriptor_; }
  const std::string& bundle() const { return bundle_; }

 private:
  void* library_ = nullptr;
  const LV2UI_Descriptor* descriptor_ = nullptr;
  std::string bundle_;
};

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    parent = host::ParentWindow::create(layout::kClientWidth, layout::kClientHeight, error);
    ASSERT_TRUE(parent) << error;
  }
  void TearDown() override { close(); }

  // Instantiates with the features a full host offers; any of them can be
  // left out by its URI.
  LV2UI_Handle open(const std::string& without = "") {
    LV2_Feature parentFeature{LV2_UI__parent, parent->handle()};
    LV2_Feature resizeFeature{LV2_UI__resize, &resize};
    LV2_Feature touchFeature{LV2_UI__touch, &touch};
    LV2_Feature idleFeature{LV2_UI__idleInterface, nullptr};
    std::vector<const LV2_Feature*> features;
    for (const LV2_Feature* f : {&parentFeature, &resizeFeature, &touchFeature, &idleFeature})
      if (without != f->URI) features.push_back(f);
    features.push_back(nullptr);
    handle = library.descriptor().instantiate(&library.descriptor(), lv2::kPluginUri, library.bundle().c_str(),
                                              HostSide::write, &side, &widget, features.data());
    return handle;
  }

  void close() {
    if (handle) library.descriptor().cleanup(handle);
    handle = nullptr;
  }

  // The host's share of a UI's life: its own events and the UI's idle call,
  // every 15 ms for `duration`.
  void idleFor(std::chrono::milliseconds duration) {
    const auto* idle =
        static_cast<const LV2UI_Idle_Interface*>(library.descriptor().extension_data(LV2_UI__idleInterface));
    ASSERT_TRUE(idle);
    for (const auto end = std::chrono::steady_clock::now() + duration; std::chrono::steady_clock::now() < end;) {
      parent->pumpEvents();
      EXPECT_EQ(idle->idle(handle), 0);
      std::this_thread::sleep_for(15ms);
    }
  }

  void portEvent(int parameter, float value) {
    library.descriptor().port_event(handle, lv2::controlPortOf(parameter), sizeof value, 0, &value);
  }

  // The VST 2 editor of a new instance after `prepare` ran on its plug-in.
  template <typename Prepare>
  host::Screenshot vst2Picture(Prepare prepare) {
    auto plugin = vst2.newInstance();
    prepare(*plugin);
    host::EditorHost editor(*plugin);
    std::string error;
    if (!editor.open(error)) throw std::runtime_error(error);
    editor.run(300ms);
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

TEST_F(UiTest, EmbedsItsWindowInTheParentAtItsFixedSize) {
  ASSERT_TRUE(open());
  EXPECT_EQ(side.width, layout::kClientWidth);
  EXPECT_EQ(side.height, layout::kClientHeight);
  const std::vector<uintptr_t> children = parent->children();
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(children[0], reinterpret_cast<uintptr_t>(widget)) << "the widget is the embedded window";
  close();
  EXPECT_TRUE(parent->children().empty()) << "cleanup takes the window away";
}

TEST_F(UiTest, WithoutAParentWindowThereIsNoUi) {
  EXPECT_EQ(open(LV2_UI__parent), nullptr);
  EXPECT_TRUE(side.writes.empty());
}

TEST_F(UiTest, DrawsThePortValuesTheHostReportsAsTheVst2EditorDrawsItsParameters) {
  struct Case {
    const char* what;
    int program;
    std::vector<std::pair<int, float>> extra;  // reported after the program's values
  };
  const Case cases[] = {
      {"program 0", 0, {}},
      {"program 3", 3, {}},
      {"program 5 with values beyond the ranges, drawn at their ends", 5, {{ParamBands, 40.0f}, {ParamWet, -60.0f}}},
      {"program 6 with other values in units",
       6,
       {{ParamBands, 3.0f}, {ParamLimit, -2.5f}, {ParamFinalOutDelayMax, 31.25f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto program = vst2.newInstance();
    program->setProgram(c.program);
    // A stage count port stands for the middle of the values that show it:
    // the VST 2 editor draws that value.
    const host::Screenshot reference = vst2Picture([&](host::Plugin& plugin) {
      plugin.setProgram(c.program);
      plugin.setParameter(
          ParamBands, lv2::parameterValue(ParamBands, lv2::portValue(ParamBands, program->getParameter(ParamBands))));
      for (const auto& [parameter, port] : c.extra)
        plugin.setParameter(parameter, lv2::parameterValue(parameter, port));
    });
    ASSERT_TRUE(open());
    for (const int i : vst2.namedParameters()) portEvent(i, lv2::portValue(i, program->getParameter(i)));
    for (const auto& [parameter, port] : c.extra) portEvent(parameter, port);
    idleFor(200ms);
    const host::Screenshot shown = parent->capture();
    EXPECT_TRUE(shown.pixels == reference.pixels);
    EXPECT_TRUE(side.writes.empty()) << "reported values are not written back";
    close();
  }
}

TEST_F(UiTest, ADragWritesThePortBetweenTouchesWithTheVst2EditorsValues) {
  // The Limit slider's place in the layout; the same drag in both editors.
  constexpr int kLeft = 240, kRow = 276;
  const int steps[] = {15, 30, 60, 90};
  auto drag = [&](host::ParentWindow& window, auto idle) {
    window.press(kLeft + steps[0], kRow, host::Button::Left, false);
    idle();
    for (const int x : steps) {
      window.move(kLeft + x, kRow);
      idle();
    }
    window.release(kLeft + steps[3], kRow, host::Button::Left);
    idle();
  };

  auto plugin = vst2.newInstance();
  {
    host::EditorHost editor(*plugin);
    std::string error;
    ASSERT_TRUE(editor.open(error)) << error;
    editor.run(100ms);
    plugin->clearCalls();
    drag(*editor.parent(), [&] { editor.run(50ms); });
  }
  std::vector<float> automated;
  for (const host::HostCall& call : plugin->calls())
    if (call.opcode == vst2::audioMasterAutomate && call.index == ParamLimit) automated.push_back(call.opt);
  ASSERT_FALSE(automated.empty());

  ASSERT_TRUE(open());
  idleFor(100ms);
  drag(*parent, [&] { idleFor(50ms); });
  const uint32_t port = lv2::kFirstControlPort + ParamLimit;
  std::vector<float> written;
  for (const HostSide::Write& w : side.writes) {
    EXPECT_EQ(w.port, port);
    written.push_back(w.value);
  }
  // In dB, each one standing for the VST 2 editor's value, float for float.
  std::vector<float> expected;
  for (const float value : automated) expected.push_back(lv2::portValue(ParamLimit, value));
  EXPECT_EQ(written, expected);
  for (const float w : written) EXPECT_TRUE(w >= -10.0f && w <= 0.0f) << w;
  std::vector<float> meant;
  for (const float w : written) meant.push_back(lv2::parameterValue(ParamLimit, w));
  EXPECT_EQ(meant, automated);
  ASSERT_EQ(side.touches.size(), 2u);
  EXPECT_EQ(side.touches.front(), std::make_pair(port, true));
  EXPECT_EQ(side.touches.back(), std::make_pair(port, false));
  EXPECT_EQ(side.events.front(), "grab");
  EXPECT_EQ(side.events.back(), "release");
}

// The editor's menu, opened at (5, 100): 16-pixel lines below a 3-pixel
// edge, the programs, the sizes and the sweep modes, a gap of 7 between
// groups. A mode picked is the Sweep Sync port written between touches.
TEST_F(UiTest, ASweepModePickedInTheMenuWritesItsPortBetweenTouches) {
  ASSERT_TRUE(open());
  idleFor(100ms);
  const uint32_t port = lv2::controlPortOf(ParamSweepSync);
  for (const SweepSync mode : {SweepSync::Tempo, SweepSync::Song, SweepSync::Free}) {
    const int number = static_cast<int>(mode);
    SCOPED_TRACE(kSweepSyncTexts[number]);
    side = HostSide{};
    parent->press(5, 100, host::Button::Right, false);
    parent->release(5, 100, host::Button::Right);
    idleFor(50ms);
    const int y = 100 + 3 + 16 * (kProgramCount + layout::kSizeCount + number) + 2 * 7 + 8;
    parent->press(45, y, host::Button::Left, false);
    parent->release(45, y, host::Button::Left);
    idleFor(50ms);
    EXPECT_EQ(side.events, (std::vector<std::string>{"grab", "write", "release"}));
    ASSERT_EQ(side.writes.size(), 1u);
    EXPECT_EQ(side.writes[0].port, port);
    EXPECT_EQ(side.writes[0].value, lv2::portValue(ParamSweepSync, sweepSyncValue(mode)));
    EXPECT_EQ(side.touches, (std::vector<std::pair<uint32_t, bool>>{{port, true}, {port, false}}));
  }
}

TEST_F(UiTest, DrawsAsTheVst2EditorUnderEveryHostFloatingPointStateAndGivesItBack) {
  const host::Screenshot reference = vst2Picture([](host::Plugin& plugin) {
    plugin.setProgram(2);
    stagesAsTheirPortGives(plugin);
  });
  auto program = vst2.newInstance();
  program->setProgram(2);
  const auto* idle =
      static_cast<const LV2UI_Idle_Interface*>(library.descriptor().extension_data(LV2_UI__idleInterface));
  for (const HostState& state : kHostStates) {
    SCOPED_TRACE(state.name);
    std::vector<std::string> changed;
    const auto inHostState = [&](const char* what, auto call) {
      callInHostState(state.registers, what, changed, call);
    };
    inHostState("instantiate", [&] { open(); });
    ASSERT_TRUE(handle);
    for (const int i : vst2.namedParameters()) {
      const float port = lv2::portValue(i, program->getParameter(i));
      inHostState("port event", [&] { portEvent(i, port); });
    }
    auto idleRounds = [&](int rounds) {
      for (int round = 0; round < rounds; ++round) {
        parent->pumpEvents();
        inHostState("idle", [&] { idle->idle(handle); });
        std::this_thread::sleep_for(15ms);
      }
    };
    idleRounds(15);
    EXPECT_TRUE(parent->capture().pixels == reference.pixels);
    // Every slider dragged past both ends: the readout computes the text of
    // each value, 0 for the gain laws included.
    for (const layout::SliderRow& row : layout::kRows) {
      for (int k = 0; k < row.sliderCount; ++k) {
        const int x = row.bounds.left + row.sliders[k].left, y = row.bounds.top + 6;
        parent->press(x + 50, y, host::Button::Left, false);
        idleRounds(1);
        for (const int to : {-40, 200, 30}) {
          parent->move(x + to, y);
          idleRounds(1);
        }
        parent->release(x + 30, y, host::Button::Left);
        idleRounds(1);
      }
    }
    inHostState("cleanup", [&] { close(); });
    EXPECT_TRUE(changed.empty()) << changed.front();
  }
}

}  // namespace
}  // namespace torvix::test
