// The editor in real windows at 100 and 200 % in every format (X11 under
// Xvfb, Win32 under Wine), brought to its size the way a user or a host
// does: the size the format reports and the host's window, a press on each
// slider landing on that slider alone, drags moving the value by the same
// amount per distance on the screen (N pixels at 100 %, 2N at 200 %, where
// the screen has twice the pixels to the inch), and every knob drawn where
// its value says at the scaled place.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "model/EditorLayout.h"
#include "model/Parameters.h"
#include "tests/editor-window/EditorFixture.h"
#include "tests/editor-window/HandlingDriver.h"
#include "tests/support/MenuLines.h"
#include "tests/support/ScopedConfigHome.h"

namespace torvix::test {
namespace {

using Clock = std::chrono::steady_clock;

std::vector<Told> gesture(int param, const std::vector<float>& values) {
  std::vector<Told> told{{Told::Begin, param}};
  for (const float v : values) told.push_back({Told::Value, param, v});
  told.push_back({Told::End, param});
  return told;
}

// A format's driver and its module.
struct Format {
  std::unique_ptr<HandlingDriver> (*make)(std::string& error);
  void (*unload)();
};
// Hosts that give the room the editor asks for, as most hosts do: the
// menu's pick needs it.
const Format kVst2{[](std::string& error) { return makeVst2HandlingDriver(error, true); }, &unloadVst2HandlingModule};
const Format kClap{[](std::string& error) { return makeClapHandlingDriver(error, true); }, &unloadClapHandlingModule};
const Format kVst3{&makeVst3HandlingDriver, &unloadVst3HandlingModule};

// How the editor comes to its size.
enum class Way {
  Nothing,      // no choice, no scale: 100 %
  UserChoice,   // the size the user picked in an earlier session, in the settings file
  SystemScale,  // GDK_SCALE, which a VST 2 editor on Linux follows
  HostScale,    // CLAP set_scale after create, VST 3 content scale before getSize
  MenuPick,     // picked in the editor's menu while open at 100 %, the host's window resized
};

struct ScaleCase {
  const char* name;
  const Format* format;
  Way way;
  int percent;
};

void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.name; }

const std::vector<ScaleCase>& scaleCases() {
  static const std::vector<ScaleCase> cases = {
    {"Vst2At100", &kVst2, Way::Nothing, 100},
    {"Vst2At200ChosenInAnEarlierSession", &kVst2, Way::UserChoice, 200},
#if !defined(_WIN32)
    {"Vst2At200ByGdkScale", &kVst2, Way::SystemScale, 200},
#endif
    {"ClapAt100BySetScale", &kClap, Way::HostScale, 100},
    {"ClapAt200BySetScale", &kClap, Way::HostScale, 200},
    {"Vst3At100ByContentScale", &kVst3, Way::HostScale, 100},
    {"Vst3At200ByContentScale", &kVst3, Way::HostScale, 200},
    {"Vst2At200PickedInTheMenu", &kVst2, Way::MenuPick, 200},
    {"ClapAt200PickedInTheMenu", &kClap, Way::MenuPick, 200},
    {"Vst3At200PickedInTheMenu", &kVst3, Way::MenuPick, 200},
  };
  return cases;
}

class ScaleWindowTest : public ::testing::TestWithParam<ScaleCase> {
 protected:
  static void TearDownTestSuite() {
    for (const Format* format : {&kVst2, &kClap, &kVst3}) format->unload();
  }

  void SetUp() override {
    const ScaleCase& c = GetParam();
    // The test's configuration folder is empty unless the case remembers a
    // choice in it.
#if defined(_WIN32)
    const std::filesystem::path settings = configHome_.folder() / "Torvix" / "editor.conf";
#else
    const std::filesystem::path settings = configHome_.folder() / "torvix" / "editor.conf";
    if (c.way == Way::SystemScale) {
      setenv("GDK_SCALE", std::to_string(c.percent / 100).c_str(), 1);
    } else {
      unsetenv("GDK_SCALE");
    }
#endif
    if (c.way == Way::UserChoice) {
      std::filesystem::create_directories(settings.parent_path());
      std::ofstream(settings) << "size=" << c.percent << "\n";
    }

    std::string error;
    driver_ = c.format->make(error);
    ASSERT_TRUE(driver_) << error;
    if (c.way == Way::HostScale) driver_->tellScale(c.percent / 100.0);
    ASSERT_TRUE(driver_->open(error)) << error;
    if (c.way == Way::MenuPick) pickSizeInTheMenu(c.percent);
  }

  // A right-click where nothing else lies opens the menu, a click picks
  // the size; the editor takes it once the host has resized its window.
  void pickSizeInTheMenu(int wanted) {
    percent_ = 100;
    ASSERT_TRUE(knobsShow(values())) << "at 100 % first";
    constexpr int kMenuX = 5, kMenuY = 100;
    window().press(kMenuX, kMenuY, host::Button::Right, false);
    window().release(kMenuX, kMenuY, host::Button::Right);
    driver_->run(std::chrono::milliseconds(30));
    int item = kMenuFirstSize;
    while (layout::kSizes[item - kMenuFirstSize] != wanted) ++item;
    const int y = menuLineY(kMenuY, item);
    window().press(kMenuX + 40, y, host::Button::Left, false);
    window().release(kMenuX + 40, y, host::Button::Left);
    driver_->run(std::chrono::milliseconds(30));
    percent_ = wanted;
    ASSERT_TRUE(knobsShow(values())) << "the picked size never showed";
    driver_->forget();
  }

  void TearDown() override {
    driver_.reset();
#if !defined(_WIN32)
    unsetenv("GDK_SCALE");
#endif
  }

  host::ParentWindow& window() { return *driver_->parent(); }
  // The size the editor is at, or is being brought to.
  int percent() const { return percent_; }
  // A coordinate or a length of the 100 % window at the editor's size.
  int at(int coordinate) const { return layout::scaled(coordinate, percent()); }

  // The pointer's place on the window `x` pixels (of the 100 % size) into
  // slider `index`, on its middle row.
  int pointerX(int index, int x) const { return at(sliderPlace(index).x + x); }
  int pointerY(int index) const { return at(sliderPlace(index).y + 6); }

  // The knob's left edge within its slider for a value: the track of 80
  // pixels from an offset of 5 at 100 %, each scaled, rounded as the editor
  // rounds.
  int knobLeftFor(float value) const {
    return static_cast<int>(std::nearbyint(static_cast<float>(at(80) * double(value) + at(5)) - 0.4999999));
  }

  // The left edge of the one knob on slider `index` as the window shows it:
  // the run of the knob's width on the slider's middle row that differs
  // from the bar's face; -1 when there is none or something else.
  int knobLeftShown(const host::Screenshot& shot, int index) const {
    const int left = at(sliderPlace(index).x);
    const int row = pointerY(index);
    const int width = at(kSliderWidth);
    // Left of the knob's place at value 0 the bar's face shows whatever the value.
    const uint32_t face = shot.at(left + at(2), row);
    int first = -1;
    int count = 0;
    for (int x = at(2); x < width - at(1); ++x) {
      if (shot.at(left + x, row) == face) continue;
      if (first < 0) first = x;
      if (x != first + count) return -1;  // a second run
      ++count;
    }
    return count == at(kKnobWidth) ? first : -1;
  }

  // Services the editor until every slider shows `values`; false after a
  // generous time.
  bool knobsShow(const std::vector<float>& values) {
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < end) {
      driver_->idleOnce();
      const host::Screenshot shot = window().capture();
      bool all = true;
      for (int i = 0; i < kNamedParams && all; ++i) all = knobLeftShown(shot, i) == knobLeftFor(values[i]);
      if (all) return true;
      std::this_thread::sleep_for(driver_->interval());
    }
    return false;
  }

  std::vector<float> values() {
    std::vector<float> v;
    for (int i = 0; i < kNamedParams; ++i) v.push_back(driver_->value(i));
    return v;
  }

  // Each step as a user makes it; the host's loop runs before the next,
  // and the host takes what it was told of it (a CLAP host flushes when
  // asked, so each value of a drag reaches it, not only the last).
  void press(int index, int x, bool shift = false) {
    window().press(pointerX(index, x), pointerY(index), host::Button::Left, shift);
    afterStep();
  }
  void move(int index, int x) {
    window().move(pointerX(index, x), pointerY(index));
    afterStep();
  }
  void release(int index, int x) {
    window().release(pointerX(index, x), pointerY(index), host::Button::Left);
    afterStep();
  }
  void afterStep() {
    driver_->run(std::chrono::milliseconds(30));
    for (const Told& next : driver_->told()) {
      // A window system may report the pointer where it already was once
      // more, which sets the same value again and changes nothing.
      if (next.kind == Told::Value && !told_.empty() && told_.back() == next) continue;
      told_.push_back(next);
    }
  }
  // What the host was told since the last look, in order.
  std::vector<Told> told() {
    std::vector<Told> out;
    out.swap(told_);
    return out;
  }

  ScopedConfigHome configHome_;
  std::unique_ptr<HandlingDriver> driver_;
  std::vector<Told> told_;
  int percent_ = GetParam().percent;
};

TEST_P(ScaleWindowTest, ReportsItsSizeAndFillsTheHostsWindow) {
  const auto [width, height] = driver_->reportedSize();
  EXPECT_EQ(width, at(layout::kClientWidth));
  EXPECT_EQ(height, at(layout::kClientHeight));
  ASSERT_TRUE(knobsShow(values()));
  const host::Screenshot shot = window().capture();
  EXPECT_EQ(shot.width, width);
  EXPECT_EQ(shot.height, height);
  // The editor's own window covers the host's to its last pixel: at any
  // other size the host's background would show in a corner.
  for (const auto& [x, y] : {std::pair{0, 0}, {width - 1, 0}, {0, height - 1}, {width - 1, height - 1}})
    EXPECT_NE(shot.at(x, y), host::ParentWindow::kBackground) << x << ", " << y;
}

// Every slider in turn: a press in its middle sets it to a half, and the
// host hears of that parameter alone.
TEST_P(ScaleWindowTest, APressOnEachSliderLandsOnThatSliderAlone) {
  std::vector<float> expected(kNamedParams, 0.875f);
  for (int i = 0; i < kNamedParams; ++i) driver_->hostSets(i, expected[i]);
  ASSERT_TRUE(knobsShow(expected));
  driver_->forget();
  for (int i = 0; i < kNamedParams; ++i) {
    SCOPED_TRACE("slider " + std::to_string(i));
    press(i, 50);
    release(i, 50);
    EXPECT_EQ(told(), gesture(i, {0.5f}));
    expected[i] = 0.5f;
    EXPECT_EQ(values(), expected);
  }
  EXPECT_TRUE(knobsShow(expected));
}

// Drags over the same distance on the screen move the value by the same
// amount at every size: pointer places in pixels of the 100 % size, and the
// values each format's host is told, which are the same at both sizes.
struct Drag {
  const char* name;
  int index;
  float start;  // set by the host before the drag
  bool fine;    // with Shift
  std::vector<int> moves;
  std::vector<float> told;
};

// 1/80 of the range per pixel on the track from 10 to 90, from the press on.
float absolute(int x) { return static_cast<float>(double(x - 10) / 80.0); }
// 1/1000 per pixel, from the value at the press.
float fine(float pressValue, int x) { return static_cast<float>(double(x - 10) / 1000.0 + double(pressValue)); }

const Drag kDrags[] = {
    {"AbsoluteDrag", 10, 0.875f, false, {50, 30, 70, 71}, {absolute(50), absolute(30), absolute(70), absolute(71)}},
    {"FineDragWithShift", 4, 0.5f, true, {60, 61, 30, 31}, {fine(0.5f, 61), fine(0.5f, 30), fine(0.5f, 31)}},
};

TEST_P(ScaleWindowTest, DragsMoveTheValueByTheSameAmountPerDistance) {
  for (const Drag& d : kDrags) {
    SCOPED_TRACE(d.name);
    driver_->hostSets(d.index, d.start);
    std::vector<float> expected = values();
    ASSERT_TRUE(knobsShow(expected));
    driver_->forget();
    press(d.index, d.moves.front(), d.fine);
    for (size_t m = 1; m < d.moves.size(); ++m) move(d.index, d.moves[m]);
    release(d.index, d.moves.back());
    EXPECT_EQ(told(), gesture(d.index, d.told));
    expected[static_cast<size_t>(d.index)] = d.told.back();
    EXPECT_EQ(values(), expected);
    EXPECT_TRUE(knobsShow(expected)) << "the knob where the value says";
  }
}

// Values the host sets, from one end of the range to the other, each drawn
// at its place at the editor's size.
TEST_P(ScaleWindowTest, EveryKnobIsDrawnWhereItsValueSays) {
  std::vector<float> expected;
  for (int i = 0; i < kNamedParams; ++i) {
    expected.push_back(static_cast<float>(i) / (kNamedParams - 1));
    driver_->hostSets(i, expected.back());
  }
  EXPECT_EQ(values(), expected);
  EXPECT_TRUE(knobsShow(expected));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScaleWindowTest, ::testing::ValuesIn(scaleCases()),
                         [](const ::testing::TestParamInfo<ScaleCase>& param) { return param.param.name; });

}  // namespace
}  // namespace torvix::test
