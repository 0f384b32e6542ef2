// The editor's handling beyond dragging in the LV2 UI, in a real X11 window
// inside the project's own host, each case by what the host receives in
// order (touches and port writes in the ports' units): resets, the wheel,
// typed values through the keyboard the field takes, keys a host forwards,
// and the menu of programs, sizes and sweep modes.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/lv2/Bundle.h"
#include "formats/lv2/PortValue.h"
#include "model/EditorLayout.h"
#include "model/Parameters.h"
#include "model/Presets.h"
#include "model/SweepSync.h"
#include "tests/lv2/ForeignWindows.h"
#include "tests/lv2/UiFixture.h"
#include "tests/support/MenuLines.h"

namespace torvix::test {
namespace {

// The menu opens where the right-click was.
constexpr int kMenuX = 5, kMenuY = 100;

float factoryValue(int program, int32_t slot) { return kPresets[static_cast<size_t>(program)].values[slot]; }

// What picking a program tells the host: every named port and Sweep Sync,
// at Free, each one gesture.
std::vector<Told> programPick(int program) {
  std::vector<Told> out;
  for (int32_t slot = 0; slot < kNamedParams; ++slot) {
    const std::vector<Told> one = gestureOf(slot, factoryValue(program, slot));
    out.insert(out.end(), one.begin(), one.end());
  }
  const std::vector<Told> free = gestureOf(ParamSweepSync, sweepSyncValue(SweepSync::Free));
  out.insert(out.end(), free.begin(), free.end());
  return out;
}

// The parameter's value a write stands for.
float meant(const Told& write) { return lv2::parameterValue(lv2::slotOfControlPort(write.port), write.value); }

class UiHandlingTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_TRUE(screen.connected());
    ASSERT_TRUE(open());
    settle();
  }
  Window editorWindow() const { return static_cast<Window>(reinterpret_cast<uintptr_t>(widget)); }
  Window hostWindow() const { return static_cast<Window>(reinterpret_cast<uintptr_t>(parent->handle())); }
  int middleOf(int32_t slot) const { return sliderSpot(slot).left + 50; }
  int rowOf(int32_t slot) const { return sliderSpot(slot).row; }
  void openMenu() { click(kMenuX, kMenuY, Button::Right); }
  void pickFromMenu(int item) {
    openMenu();
    click(kMenuX + 40, menuLineY(kMenuY, item));
  }
  std::vector<uint32_t> readoutPixels() {
    const host::Screenshot shot = parent->capture();
    std::vector<uint32_t> pixels;
    const layout::Box r = layout::kReadout;
    for (int y = layout::kReadoutPanel.top + r.top; y < layout::kReadoutPanel.top + r.top + r.height; ++y)
      for (int x = layout::kReadoutPanel.left + r.left; x < layout::kReadoutPanel.left + r.left + r.width; ++x)
        pixels.push_back(shot.at(x, y));
    return pixels;
  }

  ForeignWindows screen;
};

TEST_F(UiHandlingTest, DoubleClickAndControlClickResetToTheCurrentProgramsFactoryValue) {
  const struct {
    const char* what;
    int picked;  // a program picked in the menu first; -1 for none
    int loaded;  // then a preset the host loads, reporting its port values; -1 for none
    bool doubleClick;
    int32_t slot;
    int program;  // whose factory value the reset takes
  } cases[] = {
      {"double-click, nothing picked: the start program", -1, -1, true, ParamDry, kStartProgram},
      {"Ctrl+click, nothing picked", -1, -1, false, ParamLimit, kStartProgram},
      {"double-click after a pick: the program picked", 2, -1, true, ParamDry, 2},
      {"Ctrl+click after a pick", 4, -1, false, ParamLimit, 4},
      {"Ctrl+click after the host loaded a preset: its program", -1, 6, false, ParamLimit, 6},
      {"double-click after a pick and then a preset the host loaded", 2, 3, true, ParamLimit, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case can tell the programs apart by the slot's factory value.
    for (const int other : {kStartProgram, c.picked, c.loaded}) {
      if (other >= 0 && other != c.program) {
        ASSERT_NE(factoryValue(other, c.slot), factoryValue(c.program, c.slot)) << other;
      }
    }
    if (c.picked >= 0) pickFromMenu(c.picked);
    // A host loading a preset writes the ports the preset's values in their
    // units, and tells the UI each one.
    if (c.loaded >= 0)
      for (int32_t slot = 0; slot < kNamedParams; ++slot) reportParameter(slot, factoryValue(c.loaded, slot));
    // Then it reports a value no program has.
    reportParameter(c.slot, 0.9f);
    settle();
    told();
    std::vector<Told> expected;
    if (c.doubleClick) {
      parent->doubleClick(middleOf(c.slot) + 20, rowOf(c.slot));
      // The first press is a drag like any other.
      expected = gestureOf(c.slot, 0.75f);
    } else {
      parent->controlClick(middleOf(c.slot), rowOf(c.slot));
    }
    settle();
    const std::vector<Told> reset = gestureOf(c.slot, factoryValue(c.program, c.slot));
    expected.insert(expected.end(), reset.begin(), reset.end());
    EXPECT_EQ(told(), expected);
  }
}

TEST_F(UiHandlingTest, TheWheelOverASliderAndNowhereElse) {
  const struct {
    int notches;
    bool shift;
    float value;
  } cases[] = {{1, false, 0.51f}, {-1, false, 0.49f}, {1, true, 0.501f}, {-1, true, 0.499f}, {2, false, 0.52f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.notches << (c.shift ? " with Shift" : ""));
    reportParameter(ParamWet, 0.5f);
    settle();
    told();
    parent->wheel(middleOf(ParamWet), rowOf(ParamWet), c.notches, c.shift);
    settle();
    const std::vector<Told> seen = told();
    // Each notch one gesture.
    ASSERT_EQ(seen.size(), 3u * static_cast<size_t>(std::abs(c.notches)));
    const uint32_t port = lv2::controlPortOf(ParamWet);
    EXPECT_EQ(seen.front(), (Told{Told::Kind::Grab, port}));
    EXPECT_NEAR(meant(seen[seen.size() - 2]), c.value, 1e-6);
    EXPECT_EQ(seen.back(), (Told{Told::Kind::Release, port}));
  }
  // Over the background, the readout and a caption: nothing.
  for (const auto& [x, y] :
       {std::pair{5, 5}, std::pair{100, 330}, std::pair{middleOf(ParamWet), rowOf(ParamWet) - 15}}) {
    parent->wheel(x, y, 1, false);
    settle();
    EXPECT_TRUE(told().empty()) << x << ", " << y;
  }
}

// The field takes the keyboard as the window system's focus on the editor's
// window while it is open, and gives it back to whoever had it.
TEST_F(UiHandlingTest, TypedValuesThroughTheKeyboardTheFieldTakes) {
  enum class Ending { Enter, Escape, ClickElsewhere };
  const struct {
    const char* typed;
    Ending ending;
    bool applies;
  } cases[] = {{"-20", Ending::Enter, true},   {"-20 dB", Ending::Enter, true}, {"-20,0", Ending::Enter, true},
               {"loud", Ending::Enter, false}, {"-20", Ending::Escape, false},  {"-20", Ending::ClickElsewhere, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    reportParameter(ParamWet, 1.0f);  // "0dB"
    // The pointer comes over the slider: the readout shows its value.
    parent->move(5, 5);
    parent->move(middleOf(ParamWet), rowOf(ParamWet));
    settle();
    screen.focus(hostWindow());
    const std::vector<uint32_t> valueShown = readoutPixels();
    told();
    click(middleOf(ParamWet), rowOf(ParamWet), Button::Right);
    EXPECT_EQ(screen.inputFocus(), editorWindow()) << "the field takes the keyboard";
    for (int i = 0; i < 3; ++i) parent->key(host::Key::Backspace, false);
    parent->type(c.typed);
    settle();
    EXPECT_NE(readoutPixels(), valueShown) << "the field shows the text typed";
    switch (c.ending) {
      case Ending::Enter:
        parent->key(host::Key::Enter, false);
        break;
      case Ending::Escape:
        parent->key(host::Key::Escape, false);
        break;
      case Ending::ClickElsewhere:
        parent->press(5, 5, Button::Left, false);
        parent->release(5, 5, Button::Left);
        break;
    }
    settle();
    EXPECT_EQ(screen.inputFocus(), hostWindow()) << "and gives it back";
    if (c.applies) {
      EXPECT_EQ(told(), gestureOf(ParamWet, 0.5f));
    } else {
      EXPECT_TRUE(told().empty());
      EXPECT_EQ(readoutPixels(), valueShown) << "the old text shows again";
    }
  }
}

// An LV2 host embeds the editor's window and forwards the keys it gets to
// it (as jalv does), or gives that window the keyboard; the editor takes
// the arrows over a slider and nothing else, and never the keys a host
// keeps in its own window.
TEST_F(UiHandlingTest, ArrowKeysMoveTheSliderUnderThePointerWhenTheHostForwardsThemOrGivesTheWindowTheKeyboard) {
  enum class Way { Forwarded, WindowHasTheKeyboard, HostKeeps };
  const struct {
    const char* what;
    host::Key key;
    bool shift;
    Way way;
    bool overSlider;
    float value;  // -1: nothing told
  } cases[] = {
      {"Right", host::Key::Right, false, Way::Forwarded, true, 0.51f},
      {"Up", host::Key::Up, false, Way::Forwarded, true, 0.51f},
      {"Left", host::Key::Left, false, Way::Forwarded, true, 0.49f},
      {"Down with Shift", host::Key::Down, true, Way::Forwarded, true, 0.499f},
      {"Right with Shift", host::Key::Right, true, Way::Forwarded, true, 0.501f},
      {"over no slider", host::Key::Right, false, Way::Forwarded, false, -1.0f},
      {"a key that is no arrow", host::Key::Backspace, false, Way::Forwarded, true, -1.0f},
      {"Right in the window given the keyboard", host::Key::Right, false, Way::WindowHasTheKeyboard, true, 0.51f},
      {"Down with Shift there", host::Key::Down, true, Way::WindowHasTheKeyboard, true, 0.499f},
      {"a key the host keeps", host::Key::Right, false, Way::HostKeeps, true, -1.0f},
  };
  const auto symbolOf = [](host::Key key) -> unsigned long {
    switch (key) {
      case host::Key::Left:
        return XK_Left;
      case host::Key::Right:
        return XK_Right;
      case host::Key::Up:
        return XK_Up;
      case host::Key::Down:
        return XK_Down;
      default:
        return XK_BackSpace;
    }
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reportParameter(ParamLimit, 0.5f);
    if (c.overSlider) {
      parent->move(middleOf(ParamLimit), rowOf(ParamLimit));
    } else {
      parent->move(5, 5);
    }
    screen.focus(c.way == Way::WindowHasTheKeyboard ? editorWindow() : hostWindow());
    settle();
    told();
    if (c.way == Way::Forwarded) {
      screen.forwardKey(editorWindow(), symbolOf(c.key), c.shift);
    } else {
      parent->key(c.key, c.shift);
    }
    settle();
    const std::vector<Told> seen = told();
    if (c.value < 0) {
      EXPECT_TRUE(seen.empty());
      continue;
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], (Told{Told::Kind::Grab, lv2::controlPortOf(ParamLimit)}));
    EXPECT_NEAR(meant(seen[1]), c.value, 1e-6);
    EXPECT_EQ(seen[2], (Told{Told::Kind::Release, lv2::controlPortOf(ParamLimit)}));
  }
}

TEST_F(UiHandlingTest, TheMenuPicksEachProgramAndSweepModeAndEscapeOrAClickOutsideClosesIt) {
  for (int program = 0; program < kProgramCount; ++program) {
    SCOPED_TRACE(program);
    // Whatever mode the host reports, the program puts the sweeps back to Free.
    portEvent(ParamSweepSync, lv2::portValue(ParamSweepSync, sweepSyncValue(SweepSync::Tempo)));
    settle();
    pickFromMenu(program);
    EXPECT_EQ(told(), programPick(program));
  }
  // Escape and a click outside close it: the click after picks nothing.
  for (const bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Escape" : "a click outside");
    openMenu();
    if (escape) {
      parent->key(host::Key::Escape, false);
    } else {
      click(300, 360);
    }
    settle();
    click(kMenuX + 40, menuLineY(kMenuY, 2));
    EXPECT_TRUE(told().empty());
  }
  // Each sweep mode is one gesture of its port; the mode in use tells nothing.
  const struct {
    SweepSync pick;
    bool told;
  } modes[] = {{SweepSync::Tempo, true}, {SweepSync::Tempo, false}, {SweepSync::Song, true}, {SweepSync::Free, true}};
  for (const auto& c : modes) {
    SCOPED_TRACE(kSweepSyncTexts[static_cast<int>(c.pick)]);
    pickFromMenu(kMenuFirstMode + static_cast<int>(c.pick));
    EXPECT_EQ(told(), c.told ? gestureOf(ParamSweepSync, sweepSyncValue(c.pick)) : std::vector<Told>{});
  }
}

// A size picked asks the host through ui:resize; a host that takes it gets
// the window at that size, remembered for the next editor; one that refuses
// keeps the editor as it is, and nothing is remembered.
TEST_F(UiHandlingTest, TheMenuAsksTheHostForEachSize) {
  const auto sizeAt = [](int percent) {
    return std::make_pair(layout::scaled(layout::kClientWidth, percent),
                          layout::scaled(layout::kClientHeight, percent));
  };
  const struct {
    int item;  // of the sizes
    bool refuses;
  } cases[] = {{1, false}, {2, false}, {3, false}, {4, false}, {4, true}, {1, true}};
  for (const auto& c : cases) {
    const int size = layout::kSizes[c.item];
    SCOPED_TRACE(::testing::Message() << size << " %" << (c.refuses ? ", refused" : ""));
    side.refusesResize = c.refuses;
    side.resizesAsked.clear();
    pickFromMenu(kMenuFirstSize + c.item);
    EXPECT_EQ(side.resizesAsked, (std::vector<std::pair<int, int>>{sizeAt(size)}));
    const int shown = c.refuses ? 100 : size;
    EXPECT_EQ(screen.sizeOf(editorWindow()), sizeAt(shown));
    EXPECT_TRUE(told().empty());
    // The next editor opens at the size the host took.
    close();
    side.refusesResize = false;
    side.resizesAsked.clear();
    ASSERT_TRUE(open());
    EXPECT_EQ(side.resizesAsked, (std::vector<std::pair<int, int>>{sizeAt(shown)}));
    // Back to 100 % for the next case.
    close();
    std::filesystem::remove(settingsFile());
    ASSERT_TRUE(open());
    settle();
  }
  // The size in use asks nothing.
  side.resizesAsked.clear();
  pickFromMenu(kMenuFirstSize);
  EXPECT_TRUE(side.resizesAsked.empty());
}

}  // namespace
}  // namespace torvix::test
