// The sliders driven by synthetic mouse events, as the platform window
// delivers them, against a real plug-in object whose host records every
// automation call.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/uPlugin.h"
#include "engine/numeric.h"
#include "tests/editor/EditorPixels.h"

namespace torvix {
namespace {

using namespace torvix::testing;
using platform::MouseButton;
using platform::MouseEvent;

std::vector<std::pair<int32_t, float>> automated;

vst2::intptr VST_CALL recordingHost(vst2::AEffect*, vst2::int32 opcode, vst2::int32 index,
                                    vst2::intptr, void*, float opt) {
  if (opcode == vst2::audioMasterAutomate) automated.emplace_back(index, opt);
  return opcode == vst2::audioMasterVersion ? 2400 : 0;
}

class SliderTest : public ::testing::Test {
 protected:
  SliderTest() {
    automated.clear();
    window.Plugin = &plugin;
  }

  void event(MouseEvent::Kind kind, int index, int x, MouseButton button, bool shift = false,
             int y = 6) {
    const ui::Rect r = window.SliderImage(index)->formRect();
    window.onMouse({kind, r.left + x, r.top + y, button, shift});
  }
  void press(int index, int x, MouseButton button = MouseButton::Left, bool shift = false) {
    event(MouseEvent::Kind::Down, index, x, button, shift);
  }
  void move(int index, int x, int y = 6) { event(MouseEvent::Kind::Move, index, x, MouseButton::None, false, y); }
  void release(int index, int x, MouseButton button = MouseButton::Left) {
    event(MouseEvent::Kind::Up, index, x, button);
  }
  float value(int index) const { return values[index].load(); }
  std::vector<ui::Colour> sliderPixels(int index) const {
    return region(window, window.SliderImage(index)->formRect());
  }
  // The knob position a value draws at.
  static int knobFor(float v) { return roundIndex(static_cast<float>(80.0 * v + 5)); }

  APlugin plugin{recordingHost};
  SharedFloat values[kSlotCount]{};
  TPluginEditorWindow window{nullptr, values};
};

TEST_F(SliderTest, FirstRefreshDrawsEverySliderAlsoAtZero) {
  for (int i = 0; i < kNamedParams; ++i) EXPECT_FALSE(window.SliderImage(i)->hasPicture());
  window.SetAll();
  for (int i = 0; i < kNamedParams; ++i) {
    EXPECT_TRUE(window.SliderImage(i)->hasPicture()) << i;
    EXPECT_EQ(knobLeft(window, i), 5) << i;
  }
  EXPECT_TRUE(automated.empty());
}

TEST_F(SliderTest, AbsolutePressJumpsToThePointer) {
  window.SetAll();
  const struct {
    int x;
    float value;
    int knob;
  } cases[] = {{10, 0.0f, 5}, {0, 0.0f, 5}, {90, 1.0f, 85}, {95, 1.0f, 85},
               {50, 0.5f, 45}, {11, 1.0f / 80, 6}, {70, 0.75f, 65}};
  for (const int index : {ParamWet, ParamFinalOutDelayMax, ParamBands}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << "slider " << index << " X " << c.x);
      automated.clear();
      press(index, c.x);
      EXPECT_TRUE(window.Dragging);
      EXPECT_EQ(window.DragMode, TPluginEditorWindow::DragAbsolute);
      EXPECT_EQ(value(index), c.value);
      EXPECT_EQ(plugin.getParameter(index), c.value);
      ASSERT_EQ(automated.size(), 1u);
      EXPECT_EQ(automated[0], std::make_pair(int32_t{index}, c.value));
      EXPECT_EQ(knobLeft(window, index), c.knob);
      release(index, c.x);
      EXPECT_FALSE(window.Dragging);
    }
  }
}

TEST_F(SliderTest, TheClippedColumnOfTheOffsetSliderIsNotPressable) {
  window.SetAll();
  press(ParamFinalOutDelayMax, 99);
  EXPECT_FALSE(window.Dragging);
  EXPECT_EQ(value(ParamFinalOutDelayMax), 0.0f);
  release(ParamFinalOutDelayMax, 99);  // the background had the mouse
  press(ParamFinalOutDelayMax, 98);
  EXPECT_EQ(value(ParamFinalOutDelayMax), 1.0f);
}

TEST_F(SliderTest, AbsoluteDragFollowsThePointerAndStaysInRange) {
  window.SetAll();
  press(ParamDry, 50);
  move(ParamDry, 30);
  EXPECT_EQ(value(ParamDry), 0.25f);
  EXPECT_EQ(knobLeft(window, ParamDry), 25);
  // Far outside the image and the window: the pressed slider keeps the mouse.
  move(ParamDry, 5000, -300);
  EXPECT_EQ(value(ParamDry), 1.0f);
  EXPECT_EQ(knobLeft(window, ParamDry), 85);
  move(ParamDry, -5000, 900);
  EXPECT_EQ(value(ParamDry), 0.0f);
  EXPECT_EQ(knobLeft(window, ParamDry), 5);
  ASSERT_EQ(automated.size(), 4u);
  for (const auto& [index, v] : automated) EXPECT_EQ(index, ParamDry);
  EXPECT_EQ(automated.back().second, plugin.getParameter(ParamDry));
}

TEST_F(SliderTest, FineDragMovesAThousandthPerPixelFromThePressValue) {
  values[ParamInitialPhaseMin] = 0.3f;
  window.SetAll();
  const auto drawn = sliderPixels(ParamInitialPhaseMin);
  const auto readout = region(window, readoutArea(window));
  press(ParamInitialPhaseMin, 60, MouseButton::Left, true);
  EXPECT_TRUE(window.Dragging);
  EXPECT_EQ(window.DragMode, TPluginEditorWindow::DragFine);
  EXPECT_EQ(window.PressValue, 0.3f);
  // Nothing is sent and nothing is drawn at the press.
  EXPECT_TRUE(automated.empty());
  EXPECT_EQ(value(ParamInitialPhaseMin), 0.3f);
  EXPECT_EQ(sliderPixels(ParamInitialPhaseMin), drawn);
  EXPECT_EQ(region(window, readoutArea(window)), readout);

  const struct {
    int x;
    float value;
  } steps[] = {
      {61, static_cast<float>(51 / 1000.0 + 0.3f)},  // X = 10 stands for the press value
      {61, static_cast<float>(51 / 1000.0 + 0.3f)},  // not accumulated
      {10, 0.3f},
      {110, static_cast<float>(100 / 1000.0 + 0.3f)},
      {700, 0.99f},
      {5000, 1.0f},
      {-295, 0.0f},
      {-5000, 0.0f},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.x);
    automated.clear();
    move(ParamInitialPhaseMin, s.x);
    EXPECT_FLOAT_EQ(value(ParamInitialPhaseMin), s.value);
    EXPECT_EQ(value(ParamInitialPhaseMin), plugin.getParameter(ParamInitialPhaseMin));
    ASSERT_EQ(automated.size(), 1u);
    EXPECT_EQ(automated[0].first, ParamInitialPhaseMin);
    EXPECT_EQ(automated[0].second, value(ParamInitialPhaseMin));
    EXPECT_EQ(knobLeft(window, ParamInitialPhaseMin), knobFor(value(ParamInitialPhaseMin)));
  }
  EXPECT_EQ(value(ParamInitialPhaseMin), 0.0f);
}

TEST_F(SliderTest, FineStepIsExactlyTheFormula) {
  values[ParamFinalPhaseMin] = 0.98f;
  press(ParamFinalPhaseMin, 60, MouseButton::Left, true);
  move(ParamFinalPhaseMin, 61);
  EXPECT_EQ(value(ParamFinalPhaseMin), 1.0f);  // 1.031 clamped
  values[ParamFinalPhaseMax] = 0.25f;
  release(ParamFinalPhaseMin, 61);
  press(ParamFinalPhaseMax, 60, MouseButton::Left, true);
  move(ParamFinalPhaseMax, 61);
  EXPECT_EQ(value(ParamFinalPhaseMax), static_cast<float>(0.051 + 0.25f));
}

TEST_F(SliderTest, OtherButtonsChangeNothingAndStartNoDrag) {
  values[ParamLimit] = 0.4f;
  window.SetAll();
  for (const MouseButton button : {MouseButton::Right, MouseButton::Middle}) {
    const auto drawn = sliderPixels(ParamLimit);
    const auto readout = region(window, readoutArea(window));
    press(ParamLimit, 80, button);
    EXPECT_FALSE(window.Dragging);
    EXPECT_EQ(window.DragMode, TPluginEditorWindow::DragNone);
    EXPECT_EQ(value(ParamLimit), 0.4f);
    EXPECT_TRUE(automated.empty());
    EXPECT_EQ(sliderPixels(ParamLimit), drawn);
    EXPECT_EQ(region(window, readoutArea(window)), readout);
    // Moving with the button held behaves as hovering: the readout only.
    move(ParamLimit, 30);
    EXPECT_EQ(value(ParamLimit), 0.4f);
    EXPECT_NE(region(window, readoutArea(window)), readout);
    release(ParamLimit, 30, button);
    window.PrintLabels("Torvix", "Brisvander");
  }
  EXPECT_TRUE(automated.empty());
}

TEST_F(SliderTest, HoverShowsTheReadoutOfTheSliderUnderThePointer) {
  values[ParamInitialInDelaySpeed] = 0.75f;
  SharedFloat referenceValues[kSlotCount]{};
  referenceValues[ParamInitialInDelaySpeed] = 0.75f;
  TPluginEditorWindow reference{nullptr, referenceValues};
  reference.SetLabel(ParamInitialInDelaySpeed);
  ASSERT_NE(region(window, readoutArea(window)), region(reference, readoutArea(reference)));
  move(ParamInitialInDelaySpeed, 42);
  EXPECT_EQ(region(window, readoutArea(window)), region(reference, readoutArea(reference)));
  EXPECT_TRUE(automated.empty());
}

TEST_F(SliderTest, PressesDuringADragAreIgnored) {
  window.SetAll();
  press(ParamWet, 50);
  // The pressed slider holds the mouse: a press over another slider reaches it.
  press(ParamDry, 80, MouseButton::Right);
  // And a press delivered to another slider directly is ignored too.
  window.SetcontrolSelect(*window.SliderImage(ParamDry), MouseButton::Left, false, 80, 5);
  EXPECT_EQ(value(ParamDry), 0.0f);
  EXPECT_EQ(value(ParamWet), 0.5f);
  EXPECT_EQ(automated.size(), 1u);
  EXPECT_EQ(knobLeft(window, ParamDry), 5);
  EXPECT_TRUE(window.Dragging);
}

TEST_F(SliderTest, AnyReleaseOnTheDraggedSliderEndsTheDrag) {
  window.SetAll();
  press(ParamWet, 50);
  release(ParamWet, 50, MouseButton::Right);
  EXPECT_FALSE(window.Dragging);
  EXPECT_EQ(window.DragMode, TPluginEditorWindow::DragNone);
  // The left button is still down, but moving no longer drags.
  move(ParamWet, 80);
  EXPECT_EQ(value(ParamWet), 0.5f);
  release(ParamWet, 80);
  move(ParamWet, 20);
  EXPECT_EQ(value(ParamWet), 0.5f);
  EXPECT_EQ(automated.size(), 1u);
  // A new press starts a new drag.
  press(ParamWet, 90);
  EXPECT_EQ(value(ParamWet), 1.0f);
}

TEST_F(SliderTest, TimerRedrawsChangedSlidersAndLeavesTheReadout) {
  window.SetAll();
  move(ParamDry, 40);  // the readout now shows Dry
  const auto readout = region(window, readoutArea(window));
  const auto wet = sliderPixels(ParamWet);
  // As the bridge's update writes it, from host automation.
  values[ParamDry] = 0.75f;
  values[ParamBands] = 1.0f;
  EXPECT_EQ(knobLeft(window, ParamDry), 5);
  window.onTimer();
  EXPECT_EQ(knobLeft(window, ParamDry), 65);
  EXPECT_EQ(knobLeft(window, ParamBands), 85);
  EXPECT_EQ(region(window, readoutArea(window)), readout);
  EXPECT_EQ(sliderPixels(ParamWet), wet);
  EXPECT_TRUE(automated.empty());
  EXPECT_EQ(window.DrawnValues[ParamDry], 0.75f);
}

TEST_F(SliderTest, ReleaseRedrawsWhatChangedMeanwhile) {
  window.SetAll();
  press(ParamWet, 50);
  values[ParamDry] = 1.0f;
  release(ParamWet, 50);
  EXPECT_EQ(knobLeft(window, ParamDry), 85);
}

TEST_F(SliderTest, HelpersOfTheSliderTable) {
  EXPECT_EQ(TPluginEditorWindow::SliderIndex("DlWet"), ParamWet);
  EXPECT_EQ(TPluginEditorWindow::SliderIndex("dlwet"), ParamWet);
  EXPECT_EQ(TPluginEditorWindow::SliderIndex("HD2SP2"), ParamFinalOutDelaySpeed);
  EXPECT_EQ(TPluginEditorWindow::SliderIndex("hD2sP1"), ParamInitialOutDelaySpeed);
  EXPECT_EQ(TPluginEditorWindow::SliderIndex("BackSlider"), -1);
  EXPECT_EQ(TPluginEditorWindow::SliderIndex("Image1"), -1);
  EXPECT_EQ(window.SliderImage(22), nullptr);
  EXPECT_EQ(TPluginEditorWindow::limit(-0.5f), 0.0f);
  EXPECT_EQ(TPluginEditorWindow::limit(1.5f), 1.0f);
  EXPECT_EQ(TPluginEditorWindow::limit(0.25f), 0.25f);
  for (int i = 0; i < kNamedParams; ++i)
    EXPECT_EQ(TPluginEditorWindow::SliderIndex(window.SliderImage(i)->name()), i);
}

}  // namespace
}  // namespace torvix
