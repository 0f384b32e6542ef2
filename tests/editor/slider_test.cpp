// The sliders driven by synthetic mouse events, as the platform window
// delivers them, against a link that records every edit.
#include <gtest/gtest.h>

#include <vector>

#include "model/ProductIdentity.h"
#include "tests/editor/EditorPixels.h"
#include "tests/editor/RecordingLink.h"

namespace torvix {
namespace {

using namespace torvix::testing;
using platform::MouseButton;
using platform::MouseEvent;
using Edit = RecordingLink::Edit;
using Kind = RecordingLink::Kind;

class SliderTest : public ::testing::Test {
 protected:
  // X and y count from the slider's own top left corner, and the area's offset turns them into
  // window coordinates. The event goes to the window and not to the slider, so the tests also
  // cover which control the window hands it to.
  void event(MouseEvent::Kind kind, int index, int x, MouseButton button, bool shift = false, int y = 6) {
    const ui::Rect r = sliderArea(window, index);
    window.mouse({kind, r.left + x, r.top + y, button, shift});
  }
  void press(int index, int x, MouseButton button = MouseButton::Left, bool shift = false) {
    event(MouseEvent::Kind::Down, index, x, button, shift);
  }
  // Moves carry no button and no shift, even in the middle of a fine drag. Whether a move drags or
  // hovers, and in which mode, must therefore come from the press before it.
  void move(int index, int x, int y = 6) { event(MouseEvent::Kind::Move, index, x, MouseButton::None, false, y); }
  void release(int index, int x, MouseButton button = MouseButton::Left) {
    event(MouseEvent::Kind::Up, index, x, button);
  }
  float value(int index) const { return link.values[index]; }
  std::vector<ui::Colour> sliderPixels(int index) const { return region(window, sliderArea(window, index)); }

  // Declared before the window and so destroyed after it: a window closed in mid-drag still sends
  // its End to the link.
  RecordingLink link;
  EditorWindow window{nullptr, link};
};

TEST_F(SliderTest, FirstRefreshDrawsEverySliderAlsoAtZero) {
  for (int i = 0; i < kNamedParams; ++i) EXPECT_FALSE(window.slider(i)->hasPicture());
  window.refresh();
  for (int i = 0; i < kNamedParams; ++i) {
    // The values are still 0 here, so a refresh that drew only on a change of value could leave
    // sliders without a picture.
    EXPECT_TRUE(window.slider(i)->hasPicture()) << i;
    EXPECT_EQ(knobLeft(window, i), 5) << i;
  }
  EXPECT_TRUE(link.edits.empty());
}

TEST_F(SliderTest, AbsolutePressJumpsToThePointer) {
  window.refresh();
  // The value is (x - 10) / 80 held to 0..1, and the knob's left edge is 5 + 80 * value: x = 70
  // gives 60 / 80 = 0.75 and 5 + 60 = 65. X = 0 and x = 95 lie beyond the ends of the track and
  // clamp.
  const struct {
    int x;
    float value;
    int knob;
  } cases[] = {{10, 0.0f, 5},  {0, 0.0f, 5},       {90, 1.0f, 85}, {95, 1.0f, 85},
               {50, 0.5f, 45}, {11, 1.0f / 80, 6}, {70, 0.75f, 65}};
  for (const int index : {ParamWet, ParamFinalOutDelayMax, ParamBands}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << "slider " << index << " X " << c.x);
      link.edits.clear();
      press(index, c.x);
      // The whole list is compared: Begin must come first, and a Change must follow even where the
      // value stays the same, as from x = 10 to x = 0.
      EXPECT_EQ(link.edits, (std::vector<Edit>{{Kind::Begin, index, 0.0f}, {Kind::Change, index, c.value}}));
      EXPECT_EQ(knobLeft(window, index), c.knob);
      release(index, c.x);
      EXPECT_EQ(link.edits.back(), (Edit{Kind::End, index, 0.0f}));
    }
  }
}

TEST_F(SliderTest, TheClippedColumnOfTheOffsetSliderIsNotPressable) {
  window.refresh();
  press(ParamFinalOutDelayMax, 99);
  EXPECT_TRUE(link.edits.empty());
  EXPECT_EQ(value(ParamFinalOutDelayMax), 0.0f);
  release(ParamFinalOutDelayMax, 99);  // the background had the mouse
  // Column 98 still belongs to the slider: 88 / 80 = 1.1, clamped to 1.0.
  press(ParamFinalOutDelayMax, 98);
  EXPECT_EQ(value(ParamFinalOutDelayMax), 1.0f);
}

TEST_F(SliderTest, AbsoluteDragFollowsThePointerAndStaysInRange) {
  window.refresh();
  press(ParamDry, 50);
  move(ParamDry, 30);
  // (30 - 10) / 80 = 0.25, and the knob stands at 5 + 20 = 25.
  EXPECT_EQ(value(ParamDry), 0.25f);
  EXPECT_EQ(knobLeft(window, ParamDry), 25);
  // Far outside the image and the window: the pressed slider keeps the mouse.
  move(ParamDry, 5000, -300);
  EXPECT_EQ(value(ParamDry), 1.0f);
  EXPECT_EQ(knobLeft(window, ParamDry), 85);
  move(ParamDry, -5000, 900);
  EXPECT_EQ(value(ParamDry), 0.0f);
  EXPECT_EQ(knobLeft(window, ParamDry), 5);
  // One Change for each event in order, the press first and then the three moves, with the clamped
  // values as sent.
  EXPECT_EQ(link.changes(), (std::vector<float>{0.5f, 0.25f, 1.0f, 0.0f}));
  for (const Edit& e : link.edits) EXPECT_EQ(e.slot, ParamDry);
  release(ParamDry, 0);
  EXPECT_EQ(link.edits.back().kind, Kind::End);
}

TEST_F(SliderTest, FineDragMovesAThousandthPerPixelFromThePressValue) {
  link.values[ParamInitialPhaseMin] = 0.3f;
  window.refresh();
  // Both pictures are taken after the refresh, so that the slider already shows 0.3 and a
  // difference can only come from the press.
  const auto drawn = sliderPixels(ParamInitialPhaseMin);
  const auto readout = region(window, readoutArea(window));
  press(ParamInitialPhaseMin, 60, MouseButton::Left, true);
  // The drag begins, but no value is sent and nothing is drawn at the press.
  EXPECT_EQ(link.edits, (std::vector<Edit>{{Kind::Begin, ParamInitialPhaseMin, 0.0f}}));
  EXPECT_EQ(value(ParamInitialPhaseMin), 0.3f);
  EXPECT_EQ(sliderPixels(ParamInitialPhaseMin), drawn);
  EXPECT_EQ(region(window, readoutArea(window)), readout);

  // knob: the knob's left edge, 80 pixels of track from 5.
  const struct {
    // The value is the press value plus (x - 10) / 1000, held to 0..1, wherever the press was. The
    // press came at x = 60, yet one pixel further gives 0.3 + 51 / 1000 = 0.351. X = -295 gives
    // -0.005, which clamps to 0.
    int x;
    float value;
    int knob;
  } steps[] = {
      {61, 0.351f, 33},  // X = 10 stands for the press value
      {61, 0.351f, 33},  // not accumulated
      {10, 0.3f, 29},   {110, 0.4f, 37}, {700, 0.99f, 84}, {5000, 1.0f, 85}, {-295, 0.0f, 5}, {-5000, 0.0f, 5},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.x);
    link.edits.clear();
    move(ParamInitialPhaseMin, s.x);
    EXPECT_FLOAT_EQ(value(ParamInitialPhaseMin), s.value);
    // An ASSERT, because the next line indexes the list. The second step repeats the position of
    // the first and must still send a Change.
    ASSERT_EQ(link.edits.size(), 1u);
    EXPECT_EQ(link.edits[0], (Edit{Kind::Change, ParamInitialPhaseMin, value(ParamInitialPhaseMin)}));
    EXPECT_EQ(knobLeft(window, ParamInitialPhaseMin), s.knob);
  }
  EXPECT_EQ(value(ParamInitialPhaseMin), 0.0f);
}

TEST_F(SliderTest, FineStepClampsAtTheTopAndAddsToThePressValue) {
  link.values[ParamFinalPhaseMin] = 0.98f;
  // No refresh came before this press, so the starting value of 0.98 must be read from the link
  // and not from a drawn picture.
  press(ParamFinalPhaseMin, 60, MouseButton::Left, true);
  move(ParamFinalPhaseMin, 61);
  EXPECT_EQ(value(ParamFinalPhaseMin), 1.0f);  // 1.031 clamped
  link.values[ParamFinalPhaseMax] = 0.25f;
  release(ParamFinalPhaseMin, 61);
  press(ParamFinalPhaseMax, 60, MouseButton::Left, true);
  move(ParamFinalPhaseMax, 61);
  // 0.25 + 51 / 1000: the second drag starts from its own slider's value and keeps nothing of the
  // first.
  EXPECT_EQ(value(ParamFinalPhaseMax), 0.301f);
}

// The right button opens the text field (handling_test.cpp).
TEST_F(SliderTest, TheMiddleButtonChangesNothingAndStartsNoDrag) {
  link.values[ParamLimit] = 0.4f;
  window.refresh();
  for (const MouseButton button : {MouseButton::Middle}) {
    const auto drawn = sliderPixels(ParamLimit);
    const auto readout = region(window, readoutArea(window));
    press(ParamLimit, 80, button);
    EXPECT_EQ(value(ParamLimit), 0.4f);
    EXPECT_TRUE(link.edits.empty());
    EXPECT_EQ(sliderPixels(ParamLimit), drawn);
    EXPECT_EQ(region(window, readoutArea(window)), readout);
    // Moving with the button held behaves as hovering: the readout only.
    move(ParamLimit, 30);
    EXPECT_EQ(value(ParamLimit), 0.4f);
    EXPECT_NE(region(window, readoutArea(window)), readout);
    release(ParamLimit, 30, button);
    // The hover left this slider in the readout. A further button in the list would start from
    // that picture, and the check that hovering changes the readout would fail.
    window.readout().show(product::kEditorBanner.first, product::kEditorBanner.second);
  }
  EXPECT_TRUE(link.edits.empty());
}

TEST_F(SliderTest, HoverShowsTheReadoutOfTheSliderUnderThePointer) {
  link.values[ParamInitialInDelaySpeed] = 0.75f;
  RecordingLink referenceLink;
  EditorWindow reference{nullptr, referenceLink};
  // A second window draws the expected readout directly, without a mouse event, so the two can be
  // compared pixel by pixel.
  reference.readout().showParameter(ParamInitialInDelaySpeed, 0.75f);
  // Without this the comparison after the move would also pass if the hover did nothing.
  ASSERT_NE(region(window, readoutArea(window)), region(reference, readoutArea(reference)));
  move(ParamInitialInDelaySpeed, 42);
  EXPECT_EQ(region(window, readoutArea(window)), region(reference, readoutArea(reference)));
  EXPECT_TRUE(link.edits.empty());
}

TEST_F(SliderTest, PressesDuringADragAreIgnored) {
  window.refresh();
  press(ParamWet, 50);
  // The pressed slider holds the mouse: a press over another slider reaches it.
  press(ParamDry, 80, MouseButton::Right);
  EXPECT_EQ(value(ParamDry), 0.0f);
  EXPECT_EQ(value(ParamWet), 0.5f);
  // Only the first press sent a value; the right press over the other slider added none to either.
  EXPECT_EQ(link.changes(), std::vector<float>{0.5f});
  EXPECT_EQ(knobLeft(window, ParamDry), 5);
  // The drag goes on.
  move(ParamWet, 90);
  EXPECT_EQ(value(ParamWet), 1.0f);
}

TEST_F(SliderTest, AnyReleaseOnTheDraggedSliderEndsTheDrag) {
  window.refresh();
  press(ParamWet, 50);
  release(ParamWet, 50, MouseButton::Right);
  EXPECT_EQ(link.edits.back(), (Edit{Kind::End, ParamWet, 0.0f}));
  // The left button is still down, but moving no longer drags.
  move(ParamWet, 80);
  // Still the press value, (50 - 10) / 80. A drag to x = 80 would have given 0.875.
  EXPECT_EQ(value(ParamWet), 0.5f);
  release(ParamWet, 80);
  move(ParamWet, 20);
  EXPECT_EQ(value(ParamWet), 0.5f);
  EXPECT_EQ(link.changes(), std::vector<float>{0.5f});
  // One end per drag: the left release after it sends none.
  EXPECT_EQ(link.edits.size(), 3u);
  // A new press starts a new drag.
  press(ParamWet, 90);
  EXPECT_EQ(value(ParamWet), 1.0f);
}

// The host closes the editor while the user still holds a slider.
TEST(SliderGesture, AnEditorClosedDuringADragEndsTheEdit) {
  // Lives outside the window's scope, so that the edits sent on closing can be read afterwards.
  RecordingLink link;
  {
    EditorWindow window{nullptr, link};
    const ui::Rect r = sliderArea(window, ParamLimit);
    window.mouse({MouseEvent::Kind::Down, r.left + 30, r.top + 6, MouseButton::Left, false});
    window.mouse({MouseEvent::Kind::Move, r.left + 40, r.top + 6, MouseButton::None, false});
  }
  // Guards front() and back(), which must not be called on an empty vector.
  ASSERT_FALSE(link.edits.empty());
  EXPECT_EQ(link.edits.front(), (Edit{Kind::Begin, ParamLimit, 0.0f}));
  EXPECT_EQ(link.edits.back(), (Edit{Kind::End, ParamLimit, 0.0f}));
  // The press at 30 sends 0.25 and the move to 40 sends 0.375; closing adds an End but no further
  // value.
  EXPECT_EQ(link.changes().size(), 2u);
  // A window closed without a drag ends nothing.
  link.edits.clear();
  { EditorWindow window{nullptr, link}; }
  EXPECT_TRUE(link.edits.empty());
}

TEST_F(SliderTest, TimerRedrawsChangedSlidersAndLeavesTheReadout) {
  window.refresh();
  move(ParamDry, 40);  // the readout now shows Dry
  const auto readout = region(window, readoutArea(window));
  const auto wet = sliderPixels(ParamWet);
  // As host automation changes them.
  link.values[ParamDry] = 0.75f;
  link.values[ParamBands] = 1.0f;
  // Writing to the link draws nothing by itself; the knob waits for the refresh.
  EXPECT_EQ(knobLeft(window, ParamDry), 5);
  window.refresh();
  EXPECT_EQ(knobLeft(window, ParamDry), 65);
  EXPECT_EQ(knobLeft(window, ParamBands), 85);
  // The readout keeps the text from the hover, although the value of Dry it shows has changed
  // since.
  EXPECT_EQ(region(window, readoutArea(window)), readout);
  EXPECT_EQ(sliderPixels(ParamWet), wet);
  EXPECT_TRUE(link.edits.empty());
}

TEST_F(SliderTest, ReleaseRedrawsWhatChangedMeanwhile) {
  window.refresh();
  press(ParamWet, 50);
  link.values[ParamDry] = 1.0f;
  release(ParamWet, 50);
  // No refresh is called here, and the value changed only after the press, so the redraw must come
  // from the release.
  EXPECT_EQ(knobLeft(window, ParamDry), 85);
}

}  // namespace
}  // namespace torvix
