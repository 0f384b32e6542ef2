// The LV2 UI at 100 and 200 % in a real window inside the project's host:
// the size it opens at (ui:scaleFactor among the host's options, the user's
// choice in the settings file) as reported through ui:resize and as the
// window has it, a press on every slider's middle landing on that slider,
// and drags that move a value by the same amount per distance on the
// screen: N pixels at 100 % are 2N at 200 %.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "formats/lv2/Bundle.h"
#include "formats/lv2/PortValue.h"
#include "model/EditorLayout.h"
#include "model/Parameters.h"
#include "tests/lv2/ForeignWindows.h"
#include "tests/lv2/UiFixture.h"

namespace torvix::test {
namespace {

std::pair<int, int> sizeAt(int percent) {
  return {layout::scaled(layout::kClientWidth, percent), layout::scaled(layout::kClientHeight, percent)};
}

class UiScaleTest : public UiTest {
 protected:
  Window editorWindow() const { return static_cast<Window>(reinterpret_cast<uintptr_t>(widget)); }
  void chooseInSettings(const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(settingsFile()).parent_path());
    std::ofstream(settingsFile()) << text;
  }
  // The editor at `percent`, as a host that asks for that scale opens it.
  void openAt(int percent) {
    ASSERT_TRUE(open("", static_cast<float>(percent) / 100.0f));
    settle();
    ASSERT_EQ(screen.sizeOf(editorWindow()), sizeAt(percent));
    told();
  }

  ForeignWindows screen;
};

TEST_F(UiScaleTest, OpensAtTheUsersChoiceElseTheHostsScaleAndReportsItsSize) {
  const struct {
    const char* what;
    std::optional<float> scale;  // ui:scaleFactor; none: no options feature
    const char* settings;        // the settings file's text; null: no file
    int percent;
  } cases[] = {
      {"no options", std::nullopt, nullptr, 100},
      {"scale 1", 1.0f, nullptr, 100},
      {"scale 2", 2.0f, nullptr, 200},
      {"scale 1.3: the nearest size above", 1.3f, nullptr, 150},
      {"the user's 200 % without a host scale", std::nullopt, "size=200\n", 200},
      {"the user's 100 % over the host's 2", 2.0f, "size=100\n", 100},
      {"the user's 175 % among other lines", 1.0f, "colour=blue\nsize=175\n", 175},
      {"a garbled file: the host's scale", 2.0f, "size=lots\n\x01\x02", 200},
  };
  ASSERT_TRUE(screen.connected());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(settingsFile());
    if (c.settings) chooseInSettings(c.settings);
    side.resizesAsked.clear();
    ASSERT_TRUE(open("", c.scale));
    EXPECT_EQ(side.resizesAsked, (std::vector<std::pair<int, int>>{sizeAt(c.percent)}));
    EXPECT_EQ(screen.sizeOf(editorWindow()), sizeAt(c.percent));
    close();
  }
}

TEST_F(UiScaleTest, APressOnEverySlidersMiddleLandsOnThatSlider) {
  ASSERT_TRUE(screen.connected());
  for (const int percent : {100, 200}) {
    SCOPED_TRACE(::testing::Message() << percent << " %");
    openAt(percent);
    for (const layout::SliderRow& row : layout::kRows) {
      for (int k = 0; k < row.sliderCount; ++k) {
        const int32_t slot = row.sliders[k].slot;
        SCOPED_TRACE(slot);
        reportParameter(slot, 0.0f);
        const SliderSpot spot = sliderSpot(slot, percent);
        click(spot.left + layout::scaled(50, percent), spot.row);
        // Only that slider's port, at the middle of its track.
        EXPECT_EQ(told(), gestureOf(slot, 0.5f));
      }
    }
    close();
  }
}

TEST_F(UiScaleTest, ADragMovesTheValueAlikePerDistanceOnTheScreenAtBothSizes) {
  const struct {
    const char* what;
    bool shift;
    int from, distance;  // in pixels of the 100 % size, from the slider's left end
    float value;         // the parameter's value after the drag
  } cases[] = {
      {"from the track's start by 8", false, 10, 8, 0.1f},
      {"from the track's start by 60", false, 10, 60, 0.75f},
      {"back by 20 from the middle", false, 50, -20, 0.25f},
      // A fine drag adds a thousandth per pixel from the track's start to
      // the value at the press.
      {"fine by 4", true, 10, 4, 0.504f},
      {"fine by 40", true, 10, 40, 0.54f},
  };
  ASSERT_TRUE(screen.connected());
  std::vector<float> at100;
  for (const int percent : {100, 200}) {
    SCOPED_TRACE(::testing::Message() << percent << " %");
    openAt(percent);
    const SliderSpot spot = sliderSpot(ParamDry, percent);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      reportParameter(ParamDry, 0.5f);
      // Long enough after the last press not to make a double-click of it.
      idleFor(std::chrono::milliseconds(450));
      told();
      const int x = spot.left + layout::scaled(c.from, percent);
      parent->press(x, spot.row, Button::Left, c.shift);
      settle();
      // In two steps, the second the rest of the way.
      const int distance = c.distance * percent / 100;
      parent->move(x + distance / 2, spot.row);
      settle();
      parent->move(x + distance, spot.row);
      settle();
      parent->release(x + distance, spot.row, Button::Left);
      settle();
      const std::vector<Told> writes = side.writes();
      ASSERT_FALSE(writes.empty());
      const float value = lv2::parameterValue(ParamDry, writes.back().value);
      EXPECT_NEAR(value, c.value, 1e-6);
      if (percent == 100) {
        at100.push_back(value);
      } else {
        EXPECT_EQ(value, at100[static_cast<size_t>(&c - cases)]) << "the same as at 100 %";
      }
      told();
    }
    close();
  }
}

}  // namespace
}  // namespace torvix::test
