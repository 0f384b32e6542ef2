// The editor's handling beyond dragging in a real window inside each
// format's host (X11 natively, Win32 under Wine), one table of cases for
// VST 2, CLAP and VST 3, each case by what the host receives in its format,
// in order: resets, the wheel, typed values through the keyboard the window
// takes and through keys a host forwards, the arrow keys, and the menu of
// programs, sizes and sweep modes.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "model/EditorLayout.h"
#include "model/Presets.h"
#include "model/SweepSync.h"
#include "tests/editor-window/EditorFixture.h"
#include "tests/editor-window/HandlingDriver.h"
#include "tests/support/EditorPolling.h"
#include "tests/support/ScopedConfigHome.h"

namespace torvix::test {
namespace {

constexpr int kWet = 0;
constexpr int kDry = 1;
constexpr int kLimit = 2;

struct FormatCase {
  const char* name;
  std::unique_ptr<HandlingDriver> (*make)(std::string& error);
  void (*unload)();
};

std::unique_ptr<HandlingDriver> makeVst2Driver(std::string& error) { return makeVst2HandlingDriver(error); }
std::unique_ptr<HandlingDriver> makeClapDriver(std::string& error) { return makeClapHandlingDriver(error); }
std::unique_ptr<HandlingDriver> makeClapDriverGivingRoom(std::string& error) {
  return makeClapHandlingDriver(error, true);
}

const FormatCase kFormats[] = {{"Vst2", &makeVst2Driver, &unloadVst2HandlingModule},
                               {"Clap", &makeClapDriver, &unloadClapHandlingModule},
                               {"Vst3", &makeVst3HandlingDriver, &unloadVst3HandlingModule}};
// The hosts of each format a size asks: VST 2's and CLAP's that refuse,
// CLAP's and VST 3's that give the room.
const FormatCase kSizeHosts[] = {
    kFormats[0], kFormats[1], {"ClapGivingRoom", &makeClapDriverGivingRoom, &unloadClapHandlingModule}, kFormats[2]};

void PrintTo(const FormatCase& format, std::ostream* out) { *out << format.name; }

// How the keys reach the window: the keyboard it takes itself, or a host
// that forwards them.
enum class Keys { Taken, Forwarded };

class HandlingWindowTest : public ::testing::TestWithParam<FormatCase> {
 protected:
  static void TearDownTestSuite() {
    for (const FormatCase& format : kFormats) format.unload();
  }
  void SetUp() override {
    std::string error;
    driver = GetParam().make(error);
    ASSERT_TRUE(driver) << error;
    ASSERT_TRUE(driver->open(error)) << error;
    ASSERT_TRUE(slidersFollowThePlugin());
    driver->forget();
  }
  void TearDown() override { driver.reset(); }

  bool slidersFollowThePlugin() {
    return eventuallyShows(*driver, driver->interval(), [&](const host::Screenshot& shot) {
      for (int i = 0; i < torvix::kNamedParams; ++i)
        if (knobLeftShown(shot, i) != knobLeftFor(driver->value(i))) return false;
      return true;
    });
  }
  bool onFactoryValuesOf(int program) {
    for (int i = 0; i < torvix::kNamedParams; ++i)
      if (driver->value(i) != kPresets[static_cast<size_t>(program)].values[i]) return false;
    return true;
  }
  void settle() { driver->run(std::chrono::milliseconds(60)); }
  int middleOf(int index) const { return sliderPlace(index).x + 50; }
  int rowOf(int index) const { return sliderPlace(index).y + 6; }
  void rightClick(int x, int y) {
    driver->parent()->press(x, y, host::Button::Right, false);
    driver->parent()->release(x, y, host::Button::Right);
    settle();
  }
  void click(int x, int y) {
    driver->parent()->press(x, y, host::Button::Left, false);
    driver->parent()->release(x, y, host::Button::Left);
    settle();
  }
  // A key by the route; a forwarded one the plug-in must take.
  void key(Keys route, host::Key key) {
    if (route == Keys::Taken) {
      driver->parent()->key(key, false);
    } else {
      EXPECT_TRUE(driver->forward(key, false));
    }
  }
  void type(Keys route, const std::string& text) {
    if (route == Keys::Taken) {
      driver->parent()->type(text);
    } else {
      for (const char c : text) EXPECT_TRUE(driver->forward(c)) << c;
    }
  }
  std::vector<Keys> routes() {
    std::vector<Keys> found{Keys::Taken};
    if (driver->forwardsKeys()) found.push_back(Keys::Forwarded);
    return found;
  }
  // The program the tests put the plug-in on.
  float factory(int index) const { return kPresets[static_cast<size_t>(program_)].values[index]; }

  test::ScopedConfigHome config;
  std::unique_ptr<HandlingDriver> driver;
  int program_ = kStartProgram;
};

TEST_P(HandlingWindowTest, DoubleClickAndControlClickReset) {
  driver->hostSets(kDry, 0.9f);
  driver->forget();
  driver->parent()->doubleClick(middleOf(kDry) + 20, rowOf(kDry));
  settle();
  const std::vector<Told> reset = gesture(kDry, factory(kDry));
  std::vector<Told> expected = gesture(kDry, 0.75f);  // the first press: a drag like any other
  expected.insert(expected.end(), reset.begin(), reset.end());
  // A host that drains the edits after both presses gets them as one
  // gesture, ending at the reset.
  EXPECT_EQ(driver->told(), driver->joinsGesturesBetweenDrains() ? reset : expected);
  driver->hostSets(kLimit, 0.9f);
  driver->forget();
  driver->parent()->controlClick(middleOf(kLimit), rowOf(kLimit));
  settle();
  EXPECT_EQ(driver->told(), gesture(kLimit, factory(kLimit)));
  EXPECT_EQ(driver->value(kLimit), factory(kLimit));
}

TEST_P(HandlingWindowTest, TheWheelOverASliderAndNowhereElse) {
  const struct {
    int notches;
    bool shift;
    float value;
  } cases[] = {{1, false, 0.51f}, {-1, false, 0.49f}, {1, true, 0.501f}, {-1, true, 0.499f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.notches << (c.shift ? " with Shift" : ""));
    driver->hostSets(kWet, 0.5f);
    driver->forget();
    driver->parent()->wheel(middleOf(kWet), rowOf(kWet), c.notches, c.shift);
    settle();
    const std::vector<Told> seen = driver->told();
    ASSERT_EQ(seen.size(), 3u) << ::testing::PrintToString(seen);
    EXPECT_EQ(seen[0], (Told{Told::Begin, kWet}));
    EXPECT_EQ(seen[1].kind, Told::Value);
    EXPECT_NEAR(seen[1].value, c.value, 1e-6);
    EXPECT_EQ(seen[2], (Told{Told::End, kWet}));
  }
  driver->parent()->wheel(5, 5, 1, false);
  settle();
  EXPECT_TRUE(driver->told().empty());
}

TEST_P(HandlingWindowTest, TypedValuesThroughTheKeyboardTheFieldTakesAndKeysAHostForwards) {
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
  for (const Keys route : routes()) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.typed << (route == Keys::Taken ? ", taken" : ", forwarded"));
      driver->hostSets(kWet, 1.0f);  // "0dB"
      // Hovered, the readout shows the value's text.
      driver->parent()->move(5, 5);
      settle();
      driver->parent()->move(middleOf(kWet), rowOf(kWet));
      settle();
      driver->forget();
      const std::vector<uint32_t> shown = pixelsOf(driver->parent()->capture(), kReadout);
      rightClick(middleOf(kWet), rowOf(kWet));
      for (int i = 0; i < 3; ++i) key(route, host::Key::Backspace);
      type(route, c.typed);
      key(route, c.last);
      settle();
      if (c.applies) {
        EXPECT_EQ(driver->told(), gesture(kWet, c.value));
      } else {
        EXPECT_TRUE(driver->told().empty());
        EXPECT_EQ(driver->value(kWet), 1.0f);
        EXPECT_TRUE(eventuallyShows(*driver, driver->interval(), [&](const host::Screenshot& shot) {
          return pixelsOf(shot, kReadout) == shown;
        })) << "the old text again";
      }
    }
  }
}

// By the keyboard a host gives the window, and by keys a host forwards.
TEST_P(HandlingWindowTest, ArrowKeysMoveTheSliderUnderThePointer) {
  const std::vector<uintptr_t> windows = driver->parent()->children();
  ASSERT_EQ(windows.size(), 1u);
  for (const Keys route : routes()) {
    SCOPED_TRACE(route == Keys::Taken ? "the window's keyboard" : "forwarded");
    if (route == Keys::Taken) driver->parent()->focus(windows[0]);
    const auto press = [&](host::Key key, bool shift) {
      if (route == Keys::Forwarded) return driver->forward(key, shift);
      driver->parent()->key(key, shift);
      settle();
      return true;
    };
    driver->parent()->move(middleOf(kLimit), rowOf(kLimit));
    settle();
    driver->hostSets(kLimit, 0.5f);
    driver->forget();
    EXPECT_TRUE(press(host::Key::Right, false));
    EXPECT_EQ(driver->told(), gesture(kLimit, 0.51f));
    EXPECT_TRUE(press(host::Key::Down, true)) << "with Shift";
    const std::vector<Told> seen = driver->told();
    ASSERT_EQ(seen.size(), 3u) << ::testing::PrintToString(seen);
    EXPECT_NEAR(seen[1].value, 0.509f, 1e-6);
    // Over no slider the key is the host's.
    driver->parent()->move(5, 5);
    settle();
    if (route == Keys::Forwarded) {
      EXPECT_FALSE(press(host::Key::Right, false));
    } else {
      press(host::Key::Right, false);
    }
    EXPECT_TRUE(driver->told().empty());
  }
}

// The menu opens where the right-click was.
constexpr int kMenuX = 5, kMenuY = 100;

TEST_P(HandlingWindowTest, TheMenuPicksEachProgramAndSweepMode) {
  const auto line = [&](int item) { return menuLineY(kMenuY, item); };
  for (int program = 0; program < kProgramCount; ++program) {
    SCOPED_TRACE(program);
    rightClick(kMenuX, kMenuY);
    click(kMenuX + 40, line(program));
    if (const std::optional<int> now = driver->program()) {
      EXPECT_EQ(*now, program);
    }
    driver->expectToldOfProgram(program, program != program_);
    program_ = program;
    EXPECT_TRUE(onFactoryValuesOf(program));
    EXPECT_TRUE(slidersFollowThePlugin());
    driver->forget();
  }
  // Escape and a click outside close it: the click after picks nothing.
  for (const bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Escape" : "click outside");
    rightClick(kMenuX, kMenuY);
    if (escape) {
      driver->parent()->key(host::Key::Escape, false);
    } else {
      click(300, 360);
    }
    settle();
    click(kMenuX + 40, line(2));
    if (const std::optional<int> now = driver->program()) {
      EXPECT_EQ(*now, kProgramCount - 1);
    }
    EXPECT_TRUE(onFactoryValuesOf(kProgramCount - 1));
    EXPECT_TRUE(driver->told().empty());
  }
  // Each sweep mode reaches the host as one gesture; the mode in use asks nothing.
  const struct {
    SweepSync pick;
    std::vector<Told> told;
  } modes[] = {{SweepSync::Tempo, gesture(ParamSweepSync, 1.0f)},
               {SweepSync::Tempo, {}},
               {SweepSync::Song, gesture(ParamSweepSync, 0.5f)},
               {SweepSync::Free, gesture(ParamSweepSync, 0.0f)}};
  driver->forget();
  for (const auto& c : modes) {
    SCOPED_TRACE(kSweepSyncTexts[static_cast<int>(c.pick)]);
    rightClick(kMenuX, kMenuY);
    click(kMenuX + 40, line(kMenuFirstMode + static_cast<int>(c.pick)));
    EXPECT_EQ(driver->told(), c.told);
    EXPECT_EQ(sweepSyncOf(driver->value(ParamSweepSync)), c.pick);
    EXPECT_TRUE(slidersFollowThePlugin());
  }
}

// Each size asks the host for its room, the size in use nothing; a host
// that refuses leaves the editor as it was, one that gives the room has the
// editor at that size.
class MenuSizeTest : public HandlingWindowTest {};

TEST_P(MenuSizeTest, EachSizeAsksTheHostForItsRoom) {
  const std::pair<int, int> today{layout::kClientWidth, layout::kClientHeight};
  for (int item = 0; item < layout::kSizeCount; ++item) {
    const int percent = layout::kSizes[item];
    SCOPED_TRACE(percent);
    const std::pair<int, int> wanted{layout::scaled(layout::kClientWidth, percent),
                                     layout::scaled(layout::kClientHeight, percent)};
    driver->forget();
    rightClick(kMenuX, kMenuY);
    click(kMenuX + 40, menuLineY(kMenuY, kMenuFirstSize + item));
    const bool inUse = wanted == today;
    const std::vector<std::pair<int, int>> asked = inUse ? std::vector<std::pair<int, int>>{} : std::vector{wanted};
    EXPECT_EQ(driver->sizesAsked(), asked);
    EXPECT_TRUE(driver->told().empty());
    if (inUse || !driver->givesRoom()) {
      EXPECT_EQ(driver->reportedSize(), today);
      continue;
    }
    EXPECT_EQ(driver->reportedSize(), wanted);
    EXPECT_TRUE(eventuallyShows(*driver, driver->interval(), [&](const host::Screenshot& shot) {
      return shot.width == wanted.first &&
             shot.at(wanted.first - 2, wanted.second - 2) != host::ParentWindow::kBackground;
    })) << "the editor fills the room it was given";
    driver->hostSizes(today.first, today.second);
    settle();
    EXPECT_EQ(driver->reportedSize(), today);
    EXPECT_TRUE(slidersFollowThePlugin());
  }
}

const auto kNameOf = [](const ::testing::TestParamInfo<FormatCase>& format) { return std::string(format.param.name); };
INSTANTIATE_TEST_SUITE_P(Formats, HandlingWindowTest, ::testing::ValuesIn(kFormats), kNameOf);
INSTANTIATE_TEST_SUITE_P(Hosts, MenuSizeTest, ::testing::ValuesIn(kSizeHosts), kNameOf);

// VST 2's forwarded modifiers are a float: any that is no bit pattern holds
// no Shift.
class ForwardedModifiersTest : public EditorTest {};

TEST_F(ForwardedModifiersTest, ThatAreNoBitPatternHoldNoShift) {
  constexpr vst2::intptr kRight = 13;
  openEditor();
  ASSERT_TRUE(slidersFollowThePlugin());
  const SliderPlace limit = sliderPlace(kLimit);
  editor->parent()->move(limit.x + 50, limit.y + 6);
  editor->run(std::chrono::milliseconds(60));
  for (const float modifiers : {std::nanf(""), INFINITY, -INFINITY, -1.0f, 3e9f}) {
    SCOPED_TRACE(modifiers);
    plugin->setParameter(kLimit, 0.5f);
    plugin->clearCalls();
    EXPECT_EQ(plugin->dispatch(vst2::effEditKeyDown, 0, kRight, nullptr, modifiers), 1);
    const std::vector<host::HostCall> seen = edits();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].opcode, vst2::audioMasterBeginEdit);
    EXPECT_EQ(seen[1].opcode, vst2::audioMasterAutomate);
    EXPECT_EQ(seen[1].opt, 0.51f);
    EXPECT_EQ(seen[2].opcode, vst2::audioMasterEndEdit);
    for (const host::HostCall& c : seen) EXPECT_EQ(c.index, kLimit);
  }
}

}  // namespace
}  // namespace torvix::test
