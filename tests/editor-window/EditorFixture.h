// The built plug-in with its editor opened in a real host window, and what
// the tests read back from the screen: where each slider lies and where its
// knob is drawn.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/vst2/EditorHost.h"
#include "model/EditorLayout.h"
#include "model/Parameters.h"
#include "model/Presets.h"
#include "tests/support/EditorPolling.h"
#include "tests/support/MenuLines.h"
#include "tests/vst2/PluginFixture.h"

namespace torvix::test {

// The slider images in editor-window coordinates: each row panel's place
// plus the slider's left within it (Final Max Out lies one pixel further right).
struct SliderPlace {
  int x;
  int y;
};

inline SliderPlace sliderPlace(int index) {
  static const SliderPlace places[22] = {
      {20, 270},  {130, 270}, {240, 270}, {240, 320},  // Wet, Dry, Limit, Stages
      {20, 30},   {20, 110},  {20, 70},   {20, 150},   // phases
      {20, 190},  {20, 230},                           // phase speeds
      {130, 30},  {130, 110}, {130, 70},  {130, 150},  // in delays
      {130, 190}, {130, 230},                          // in delay speeds
      {240, 30},  {240, 110}, {240, 70},  {241, 150},  // out delays
      {240, 190}, {240, 230},                          // out delay speeds
  };
  return places[index];
}

constexpr int kSliderWidth = 100;
constexpr int kKnobWidth = 9;

// The knob's left edge for a value, as the editor draws it.
inline int knobLeftFor(float value) {
  return static_cast<int>(std::nearbyint(static_cast<float>(80.0 * double(value) + 5.0) - 0.4999999));
}

// The left edge of the one knob shown on slider `index`, found as the run of
// nine columns whose middle row differs from the bar's face; -1 when the
// slider shows no knob or something else.
inline int knobLeftShown(const host::Screenshot& shot, int index) {
  const SliderPlace place = sliderPlace(index);
  const int row = place.y + 6;
  // Column 1 is face whatever the value: the knob starts at 5 at the least.
  const uint32_t face = shot.at(place.x + 1, row);
  int first = -1;
  int count = 0;
  for (int x = 1; x < kSliderWidth - 1; ++x) {
    if (shot.at(place.x + x, row) == face) continue;
    if (first < 0) first = x;
    if (x != first + count) return -1;  // a second run
    ++count;
  }
  return count == kKnobWidth ? first : -1;
}

// For the editors of the other formats' hosts: until the editor's window is
// on the screen, showing slider index.
template <typename Editor>
void waitUntilShown(Editor& editor, int index) {
  const auto shown = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (knobLeftShown(editor.parent()->capture(), index) < 0 && std::chrono::steady_clock::now() < shown)
    editor.idleOnce();
}

// The readout line, inside its panel.
struct Area {
  int x, y, width, height;
};
constexpr Area kReadout{22, 320, 200, 23};

inline std::vector<uint32_t> pixelsOf(const host::Screenshot& shot, const Area& area) {
  std::vector<uint32_t> pixels;
  for (int y = area.y; y < area.y + area.height; ++y)
    for (int x = area.x; x < area.x + area.width; ++x) pixels.push_back(shot.at(x, y));
  return pixels;
}

class EditorTest : public PluginTest {
 protected:
  using Clock = std::chrono::steady_clock;

  void SetUp() override {
    PluginTest::SetUp();
    plugin->open();
    editor = std::make_unique<host::EditorHost>(*plugin);
  }
  void TearDown() override { editor.reset(); }

  void openEditor() {
    std::string error;
    ASSERT_TRUE(editor->open(error)) << error;
  }

  // Idles the open editor as a host does until `shows` holds for what the
  // window shows; false after a generous time.
  template <typename Shows>
  bool eventually(Shows shows) {
    return eventuallyShows(*editor, host::EditorHost::kIdleInterval, shows);
  }

  // Whether `shows` holds for the window without another idle call: on X11
  // the server may still be composing what the editor sent before, but the
  // editor cannot draw anything new between two idle calls.
  template <typename Shows>
  bool showsNow(Shows shows) {
    for (int attempt = 0; attempt < 50; ++attempt) {
      if (shows(editor->parent()->capture())) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  bool knobAt(int index, int left) {
    return eventually([&](const host::Screenshot& shot) { return knobLeftShown(shot, index) == left; });
  }

  // Every slider eventually shows the plug-in's current value.
  bool slidersFollowThePlugin() {
    return eventually([&](const host::Screenshot& shot) {
      for (int i = 0; i < torvix::kNamedParams; ++i)
        if (knobLeftShown(shot, i) != knobLeftFor(plugin->getParameter(i))) return false;
      return true;
    });
  }

  // The open editor shows a value the host sets, and a press in the middle
  // of a slider sets it to a half.
  void expectSlidersWork() {
    plugin->setParameter(2, 0.25f);
    EXPECT_TRUE(knobAt(2, knobLeftFor(0.25f))) << "the host's value never showed";
    plugin->setParameter(0, 0.9f);
    const SliderPlace place = sliderPlace(0);
    editor->parent()->press(place.x + 50, place.y + 6, host::Button::Left, false);
    editor->run(std::chrono::milliseconds(30));
    editor->parent()->release(place.x + 50, place.y + 6, host::Button::Left);
    editor->run(std::chrono::milliseconds(30));
    EXPECT_EQ(plugin->getParameter(0), 0.5f) << "the press never reached the editor";
    EXPECT_TRUE(knobAt(0, knobLeftFor(0.5f)));
  }

  // What the plug-in told the host of edits, in order: the begin and the end
  // of each gesture and every value in between.
  std::vector<host::HostCall> edits() {
    std::vector<host::HostCall> found;
    for (const host::HostCall& call : plugin->calls())
      if (call.opcode == vst2::audioMasterAutomate || call.opcode == vst2::audioMasterBeginEdit ||
          call.opcode == vst2::audioMasterEndEdit)
        found.push_back(call);
    return found;
  }

  std::unique_ptr<host::EditorHost> editor;
};

}  // namespace torvix::test
