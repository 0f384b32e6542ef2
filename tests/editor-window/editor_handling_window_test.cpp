// The editor's handling beyond dragging in a real window inside a VST 2
// host's (X11 natively, Win32 under Wine), each case by what the host
// receives, in order: resets, the wheel, typed values, forwarded keys and
// the menu of programs, sizes and sweep modes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/Presets.h"
#include "model/SweepSync.h"
#include "tests/editor-window/EditorFixture.h"

namespace torvix::test {
namespace {

constexpr int kWet = 0;
constexpr int kDry = 1;
constexpr int kLimit = 2;

struct Edit {
  vst2::int32 opcode;
  vst2::int32 index;
  float value;  // audioMasterAutomate's
  bool operator==(const Edit&) const = default;
};

std::vector<Edit> gesture(int index, float value) {
  return {{vst2::audioMasterBeginEdit, index, 0.0f},
          {vst2::audioMasterAutomate, index, value},
          {vst2::audioMasterEndEdit, index, 0.0f}};
}

class HandlingWindowTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    openEditor();
    ASSERT_TRUE(slidersFollowThePlugin());
    plugin->clearCalls();
  }
  // What the host was told of edits since the last look.
  std::vector<Edit> told() {
    std::vector<Edit> out;
    for (const host::HostCall& c : edits())
      out.push_back({c.opcode, c.index, c.opcode == vst2::audioMasterAutomate ? c.opt : 0.0f});
    plugin->clearCalls();
    return out;
  }
  bool hostSaw(vst2::int32 opcode) {
    for (const host::HostCall& c : plugin->calls())
      if (c.opcode == opcode) return true;
    return false;
  }
  void settle() { editor->run(std::chrono::milliseconds(60)); }
  int middleOf(int index) const { return sliderPlace(index).x + 50; }
  int rowOf(int index) const { return sliderPlace(index).y + 6; }
  void rightClick(int x, int y) {
    editor->parent()->press(x, y, host::Button::Right, false);
    editor->parent()->release(x, y, host::Button::Right);
    settle();
  }
  void click(int x, int y) {
    editor->parent()->press(x, y, host::Button::Left, false);
    editor->parent()->release(x, y, host::Button::Left);
    settle();
  }
  float factory(int index) { return kPresets[static_cast<size_t>(plugin->getProgram())].values[index]; }
};

TEST_F(HandlingWindowTest, DoubleClickAndControlClickReset) {
  plugin->setParameter(kDry, 0.9f);
  editor->parent()->doubleClick(middleOf(kDry) + 20, rowOf(kDry));
  settle();
  std::vector<Edit> expected = gesture(kDry, 0.75f);  // the first press: a drag like any other
  const std::vector<Edit> reset = gesture(kDry, factory(kDry));
  expected.insert(expected.end(), reset.begin(), reset.end());
  EXPECT_EQ(told(), expected);
  plugin->setParameter(kLimit, 0.9f);
  editor->parent()->controlClick(middleOf(kLimit), rowOf(kLimit));
  settle();
  EXPECT_EQ(told(), gesture(kLimit, factory(kLimit)));
  EXPECT_EQ(plugin->getParameter(kLimit), factory(kLimit));
}

TEST_F(HandlingWindowTest, TheWheelOverASliderAndNowhereElse) {
  const struct {
    int notches;
    bool shift;
    float value;
  } cases[] = {{1, false, 0.51f}, {-1, false, 0.49f}, {1, true, 0.501f}, {-1, true, 0.499f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.notches << (c.shift ? " with Shift" : ""));
    plugin->setParameter(kWet, 0.5f);
    plugin->clearCalls();
    editor->parent()->wheel(middleOf(kWet), rowOf(kWet), c.notches, c.shift);
    settle();
    const std::vector<Edit> seen = told();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], (Edit{vst2::audioMasterBeginEdit, kWet, 0.0f}));
    EXPECT_NEAR(seen[1].value, c.value, 1e-6);
    EXPECT_EQ(seen[2], (Edit{vst2::audioMasterEndEdit, kWet, 0.0f}));
  }
  editor->parent()->wheel(5, 5, 1, false);
  settle();
  EXPECT_TRUE(told().empty());
}

TEST_F(HandlingWindowTest, TypedValuesThroughTheKeyboardTheFieldTakes) {
  const struct {
    const char* typed;
    host::Key last;
    bool applies;
    float value;
  } cases[] = {{"-20", host::Key::Enter, true, 0.5f},
               {"-20 dB", host::Key::Enter, true, 0.5f},
               {"-20,0", host::Key::Enter, true, 0.5f},
               {"loud", host::Key::Enter, false, 0.0f},
               {"-20", host::Key::Escape, false, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    plugin->setParameter(kWet, 1.0f);  // "0dB"
    settle();
    plugin->clearCalls();
    rightClick(middleOf(kWet), rowOf(kWet));
    for (int i = 0; i < 3; ++i) editor->parent()->key(host::Key::Backspace, false);
    editor->parent()->type(c.typed);
    editor->parent()->key(c.last, false);
    settle();
    if (c.applies) {
      EXPECT_EQ(told(), gesture(kWet, c.value));
    } else {
      EXPECT_TRUE(told().empty());
      EXPECT_EQ(plugin->getParameter(kWet), 1.0f);
    }
  }
}

TEST_F(HandlingWindowTest, ArrowKeysAHostForwardsMoveTheSliderUnderThePointer) {
  constexpr vst2::intptr kRight = 13, kDown = 14;
  editor->parent()->move(middleOf(kLimit), rowOf(kLimit));
  settle();
  plugin->setParameter(kLimit, 0.5f);
  plugin->clearCalls();
  EXPECT_EQ(plugin->dispatch(vst2::effEditKeyDown, 0, kRight, nullptr, 0.0f), 1);
  EXPECT_EQ(told(), gesture(kLimit, 0.51f));
  EXPECT_EQ(plugin->dispatch(vst2::effEditKeyDown, 0, kDown, nullptr, 1.0f), 1) << "with Shift";
  const std::vector<Edit> seen = told();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_NEAR(seen[1].value, 0.509f, 1e-6);
  // Modifiers that are no bit pattern hold no Shift.
  for (const float modifiers : {std::nanf(""), INFINITY, -INFINITY, -1.0f, 3e9f}) {
    SCOPED_TRACE(modifiers);
    plugin->setParameter(kLimit, 0.5f);
    plugin->clearCalls();
    EXPECT_EQ(plugin->dispatch(vst2::effEditKeyDown, 0, kRight, nullptr, modifiers), 1);
    EXPECT_EQ(told(), gesture(kLimit, 0.51f));
  }
  // Over no slider the key is the host's.
  editor->parent()->move(5, 5);
  settle();
  EXPECT_EQ(plugin->dispatch(vst2::effEditKeyDown, 0, kRight, nullptr, 0.0f), 0);
  EXPECT_TRUE(told().empty());
}

// The menu opens where the right-click was.
TEST_F(HandlingWindowTest, TheMenuPicksEachProgramAndSweepModeAndAsksForASize) {
  constexpr int kMenuX = 5, kMenuY = 100;
  const auto line = [&](int item) { return menuLineY(kMenuY, item); };
  for (int program = 0; program < kProgramCount; ++program) {
    SCOPED_TRACE(program);
    rightClick(kMenuX, kMenuY);
    click(kMenuX + 40, line(program));
    EXPECT_EQ(plugin->getProgram(), program);
    EXPECT_TRUE(hostSaw(vst2::audioMasterUpdateDisplay));
    EXPECT_TRUE(slidersFollowThePlugin());
    plugin->clearCalls();
  }
  // Escape and a click outside close it: the click after picks nothing.
  for (const bool escape : {true, false}) {
    rightClick(kMenuX, kMenuY);
    if (escape) {
      editor->parent()->key(host::Key::Escape, false);
    } else {
      click(300, 360);
    }
    settle();
    click(kMenuX + 40, line(2));
    EXPECT_EQ(plugin->getProgram(), kProgramCount - 1) << (escape ? "Escape" : "click outside");
  }
  // Each sweep mode reaches the host as one gesture; the mode in use asks nothing.
  const struct {
    SweepSync pick;
    std::vector<Edit> told;
  } modes[] = {{SweepSync::Tempo, gesture(ParamSweepSync, 1.0f)},
               {SweepSync::Tempo, {}},
               {SweepSync::Song, gesture(ParamSweepSync, 0.5f)},
               {SweepSync::Free, gesture(ParamSweepSync, 0.0f)}};
  plugin->clearCalls();
  for (const auto& c : modes) {
    SCOPED_TRACE(kSweepSyncTexts[static_cast<int>(c.pick)]);
    rightClick(kMenuX, kMenuY);
    click(kMenuX + 40, line(kMenuFirstMode + static_cast<int>(c.pick)));
    EXPECT_EQ(told(), c.told);
    EXPECT_EQ(sweepSyncOf(plugin->getParameter(ParamSweepSync)), c.pick);
    EXPECT_TRUE(slidersFollowThePlugin());
  }
  // 200 %: the host is asked for 716 x 780; this host refuses, and the
  // editor stays as it was.
  plugin->clearCalls();
  rightClick(kMenuX, kMenuY);
  click(kMenuX + 40, line(kMenuFirstSize + 4));
  bool asked = false;
  for (const host::HostCall& c : plugin->calls())
    if (c.opcode == vst2::audioMasterSizeWindow) asked = c.index == 716 && c.value == 780;
  EXPECT_TRUE(asked);
  const vst2::ERect r = editor->rect();
  EXPECT_EQ(r.right - r.left, 358);
  EXPECT_EQ(r.bottom - r.top, 390);
}

}  // namespace
}  // namespace torvix::test
