// The UI library in the project's own host, where jalv cannot look: the
// features it asks for and uses (parent, resize, touch, idle), the pictures
// it draws for port values the host reports, the port writes and gestures
// a drag makes, its window's end, and hosts that call it in another
// floating-point state (knob positions are computed in floating point).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "formats/lv2/Bundle.h"
#include "formats/lv2/PortValue.h"
#include "model/EditorLayout.h"
#include "model/Parameters.h"
#include "model/Presets.h"
#include "tests/lv2/UiFixture.h"
#include "tests/support/HostFloatStates.h"

namespace torvix::test {
namespace {

using namespace std::chrono_literals;

TEST_F(UiTest, EmbedsItsWindowInTheParentAtItsFixedSize) {
  ASSERT_TRUE(open());
  // No idle call has run yet, so the UI must ask for its size during instantiate.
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
  EXPECT_TRUE(side.told.empty());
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
    EXPECT_TRUE(side.told.empty()) << "reported values are not written back";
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
  for (const Told& w : side.writes()) {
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
  // One gesture: the writes between its two touches.
  EXPECT_EQ(side.told.size(), written.size() + 2);
  EXPECT_EQ(side.told.front(), (Told{Told::Kind::Grab, port}));
  EXPECT_EQ(side.told.back(), (Told{Told::Kind::Release, port}));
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
