// The editor in a real host window driven by input as a user makes it (XTest
// on X11, mouse messages on Windows): parameter values, what the host is told,
// and where the knobs are drawn on the screen.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "tests/editor-window/EditorFixture.h"

namespace torvix::test {
namespace {

using host::Button;

struct Step {
  enum Kind { Press, Move, Release } kind;
  int x;  // in the slider image's coordinates; the pointer stays on its row
  Button button = Button::Left;
  bool shift = false;
};

struct DragCase {
  const char* name;
  int index;
  float start;  // set by the host before the gesture
  std::vector<Step> steps;
  std::vector<float> automated;  // the values the host is told, in order
};

void PrintTo(const DragCase& c, std::ostream* out) { *out << c.name; }

float absolute(int x) { return static_cast<float>(std::clamp(x - 10, 0, 80)) / 80.0f; }

float fine(float pressValue, int x) {
  const auto value = static_cast<float>(double(x - 10) / 1000.0 + double(pressValue));
  return std::clamp(value, 0.0f, 1.0f);
}

const std::vector<DragCase>& dragCases() {
  static const std::vector<DragCase> cases = {
      {"PressInTheMiddleGivesAHalf", 0, 0.9f, {{Step::Press, 50}, {Step::Release, 50}}, {0.5f}},
      {"PressLeftOfTheTrackGivesZero", 3, 0.6f, {{Step::Press, 3}, {Step::Release, 3}}, {0.0f}},
      {"PressRightOfTheTrackGivesOneOnTheShiftedSlider", 19, 0.2f, {{Step::Press, 95}, {Step::Release, 95}}, {1.0f}},
      {"AbsoluteDragFollowsThePointerBeyondBothEnds",
       10,
       0.4f,
       {{Step::Press, 20}, {Step::Move, -40}, {Step::Move, 200}, {Step::Move, 70}, {Step::Release, 70}},
       {absolute(20), 0.0f, 1.0f, absolute(70)}},
      {"ShiftDragMovesAThousandthPerPixelFromThePressValue",
       4,
       0.5f,
       {{Step::Press, 60, Button::Left, true},
        {Step::Move, 61},
        {Step::Move, 10},
        {Step::Move, 11},
        {Step::Release, 11}},
       {fine(0.5f, 61), fine(0.5f, 10), fine(0.5f, 11)}},
      {"ShiftDragStopsAtOne",
       13,
       0.99f,
       {{Step::Press, 50, Button::Left, true}, {Step::Move, 80}, {Step::Release, 80}},
       {1.0f}},
      {"ShiftDragStopsAtZero",
       21,
       0.02f,
       {{Step::Press, 50, Button::Left, true}, {Step::Move, 0}, {Step::Move, -40}, {Step::Release, -40}},
       {fine(0.02f, 0), 0.0f}},
      {"RightPressChangesNothing",
       1,
       0.3f,
       {{Step::Press, 70, Button::Right}, {Step::Move, 20}, {Step::Release, 20, Button::Right}},
       {}},
      {"MiddlePressChangesNothing",
       16,
       0.7f,
       {{Step::Press, 30, Button::Middle}, {Step::Release, 30, Button::Middle}},
       {}},
  };
  return cases;
}

class EditorDragTest : public EditorTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(EditorDragTest, SetsTellsAndDraws) {
  const DragCase& c = GetParam();
  openEditor();
  plugin->setParameter(c.index, c.start);
  ASSERT_TRUE(knobAt(c.index, knobLeftFor(c.start))) << "the host's value never showed";
  plugin->clearCalls();

  const SliderPlace place = sliderPlace(c.index);
  const int y = place.y + 6;
  host::ParentWindow& window = *editor->parent();
  for (const Step& step : c.steps) {
    switch (step.kind) {
      case Step::Press:
        window.press(place.x + step.x, y, step.button, step.shift);
        break;
      case Step::Move:
        window.move(place.x + step.x, y);
        break;
      case Step::Release:
        window.release(place.x + step.x, y, step.button);
        break;
    }
    // The editor sees each step at the host's next idle calls.
    editor->run(std::chrono::milliseconds(30));
  }

  const float expected = c.automated.empty() ? c.start : c.automated.back();
  ASSERT_TRUE(knobAt(c.index, knobLeftFor(expected)));
  EXPECT_EQ(plugin->getParameter(c.index), expected);

  // A left press begins a gesture and its release ends it, around every
  // value the drag sets; other buttons tell the host nothing.
  const bool gesture = c.steps.front().button == Button::Left;
  std::vector<host::HostCall> expectedEdits;
  if (gesture) expectedEdits.push_back({vst2::audioMasterBeginEdit, c.index, 0, 0.0f});
  for (float value : c.automated) expectedEdits.push_back({vst2::audioMasterAutomate, c.index, 0, value});
  if (gesture) expectedEdits.push_back({vst2::audioMasterEndEdit, c.index, 0, 0.0f});
  const std::vector<host::HostCall> told = edits();
  ASSERT_EQ(told.size(), expectedEdits.size());
  for (size_t i = 0; i < told.size(); ++i) {
    SCOPED_TRACE("call " + std::to_string(i));
    EXPECT_EQ(told[i].opcode, expectedEdits[i].opcode);
    EXPECT_EQ(told[i].index, c.index);
    if (told[i].opcode == vst2::audioMasterAutomate) {
      EXPECT_EQ(told[i].opt, expectedEdits[i].opt);
    }
  }
  // No other slider moved.
  const host::Screenshot shot = editor->parent()->capture();
  for (int other = 0; other < 22; ++other) {
    if (other == c.index) continue;
    EXPECT_EQ(knobLeftShown(shot, other), knobLeftFor(plugin->getParameter(other))) << other;
  }
}

INSTANTIATE_TEST_SUITE_P(Sliders, EditorDragTest, ::testing::ValuesIn(dragCases()),
                         [](const ::testing::TestParamInfo<DragCase>& param) { return param.param.name; });

// A host that closes the editor while the user still holds a slider hears
// the end of the gesture it was told of.
TEST_F(EditorTest, ClosingTheEditorDuringADragEndsTheGesture) {
  openEditor();
  plugin->clearCalls();
  const SliderPlace place = sliderPlace(ParamDry);
  host::ParentWindow& window = *editor->parent();
  window.press(place.x + 50, place.y + 6, Button::Left, false);
  editor->run(std::chrono::milliseconds(30));
  window.move(place.x + 70, place.y + 6);
  editor->run(std::chrono::milliseconds(30));
  // A window system may report the pointer where it was pressed once more:
  // how many values a drag sends is its business, the gesture's frame is not.
  const std::vector<host::HostCall> held = edits();
  ASSERT_GE(held.size(), 2u) << "the press was not seen";
  ASSERT_EQ(held.front().opcode, vst2::audioMasterBeginEdit);
  ASSERT_EQ(held.back().opcode, vst2::audioMasterAutomate) << "the gesture ended while the button was held";
  plugin->dispatch(vst2::effEditClose);
  window.release(place.x + 70, place.y + 6, Button::Left);
  window.pumpEvents();

  const std::vector<host::HostCall> told = edits();
  ASSERT_EQ(told.size(), held.size() + 1);
  EXPECT_EQ(told.back().opcode, vst2::audioMasterEndEdit);
  for (const host::HostCall& call : told) EXPECT_EQ(call.index, ParamDry);
}

TEST_F(EditorTest, EverySliderShowsItsValueWhenTheEditorOpens) {
  for (int i = 0; i < 22; ++i) plugin->setParameter(i, float(i) / 21.0f);
  openEditor();
  EXPECT_TRUE(eventually([&](const host::Screenshot& shot) {
    for (int i = 0; i < 22; ++i)
      if (knobLeftShown(shot, i) != knobLeftFor(plugin->getParameter(i))) return false;
    return true;
  }));
}

TEST_F(EditorTest, HostAutomationMovesTheSliderWithinATimerTickAndLeavesTheReadout) {
  openEditor();
  plugin->setParameter(8, 0.9f);
  ASSERT_TRUE(knobAt(8, knobLeftFor(0.9f)));
  // The readout names what the pointer hovers.
  const SliderPlace hovered = sliderPlace(8);
  editor->parent()->move(hovered.x + 40, hovered.y + 6);
  editor->run(std::chrono::milliseconds(60));
  const std::vector<uint32_t> readout = pixelsOf(editor->parent()->capture(), kReadout);

  plugin->setParameter(8, 0.25f);
  // Idle calls spanning two timer periods: the tick falls within them and
  // the idle after it paints.
  for (int i = 0; i < 4; ++i) {
    editor->idleOnce();
    std::this_thread::sleep_for(host::EditorHost::kIdleInterval);
  }
  editor->idleOnce();
  EXPECT_TRUE(showsNow([&](const host::Screenshot& shot) { return knobLeftShown(shot, 8) == knobLeftFor(0.25f); }));
  EXPECT_EQ(pixelsOf(editor->parent()->capture(), kReadout), readout);
  EXPECT_TRUE(edits().empty());
}

TEST_F(EditorTest, ProgramChangeMovesEverySlider) {
  openEditor();
  for (int program : {0, 3, 7}) {
    SCOPED_TRACE("program " + std::to_string(program));
    plugin->setProgram(program);
    EXPECT_TRUE(slidersFollowThePlugin());
  }
}

}  // namespace
}  // namespace torvix::test
