// What the mouse, the wheel and the keys do beyond dragging, headless, at
// 100 % and 200 %: resets, wheel steps, typed values, the arrow keys and the
// menu of programs, sizes and sweep modes, each checked by what the link and
// the host receive, in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/ParameterModel.h"
#include "platform/UserSettings.h"
#include "tests/editor/EditorPixels.h"
#include "tests/editor/RecordingHost.h"
#include "tests/editor/RecordingLink.h"
#include "tests/support/ScopedConfigHome.h"

namespace torvix {
namespace {

using namespace torvix::testing;
using platform::Key;
using platform::KeyEvent;
using platform::MouseButton;
using platform::MouseEvent;
using Edit = RecordingLink::Edit;
using Kind = RecordingLink::Kind;

// What the link records for a change made in one step. Begin and End carry 0.0f because
// RecordingLink stores that for them, and Edit's comparison takes in the value, so any other
// filler would fail the match.
std::vector<Edit> gesture(int32_t slot, float value) {
  return {{Kind::Begin, slot, 0.0f}, {Kind::Change, slot, value}, {Kind::End, slot, 0.0f}};
}

// The test parameter is the editor's size in percent. With a null parent there is no platform
// window: events go straight into window.mouse and window.key, and the outcome is read back from
// link, host and the framebuffer.
class Handling : public ::testing::TestWithParam<int> {
 protected:
  // Brings the window in line with link and host first, so that later comparisons with another
  // refreshed window start from the same state.
  void SetUp() override { window.refresh(); }
  // Turns a length given in 100 % pixels into one at the size under test. Plain positions handed
  // to the window have to pass through here, or the 200 % run would hit other places.
  int s(int v) const { return layout::scaled(v, GetParam()); }
  // The middle of a slider's track at x (100 % pixels from its left end).
  MouseEvent at(int32_t slot, MouseEvent::Kind kind, int x = 50) const {
    // The slider's rectangle is already in the window's own pixels, so the x offset is scaled and
    // the rest is not.
    const ui::Rect r = sliderArea(window, slot);
    return {kind, r.left + s(x), r.top + r.height / 2, MouseButton::None, false};
  }
  // Press and release at one spot, so no drag happens in between. The modifier and the
  // double-click mark go on the press alone; the release carries just the button.
  void click(int32_t slot, MouseButton button, bool control = false, bool doubleClick = false, int x = 50) {
    MouseEvent down = at(slot, MouseEvent::Kind::Down, x);
    down.button = button;
    down.control = control;
    down.doubleClick = doubleClick;
    window.mouse(down);
    MouseEvent up = at(slot, MouseEvent::Kind::Up, x);
    up.button = button;
    window.mouse(up);
  }
  // Takes window pixels at the current size: callers scale fixed positions themselves, while menu
  // rectangles come scaled already.
  void clickAt(int x, int y, MouseButton button) {
    window.mouse({MouseEvent::Kind::Down, x, y, button, false});
    window.mouse({MouseEvent::Kind::Up, x, y, button, false});
  }
  // Sends one Character key per byte, which is right for ASCII text only.
  void type(const std::string& text) {
    for (const char c : text) window.key({Key::Character, static_cast<char32_t>(c), false});
  }

  // Every test writes its settings into a folder of its own.
  test::ScopedConfigHome config;
  // Link and host stand before window because it is given both: members are built in this order
  // and destroyed in reverse, so they outlive it.
  RecordingLink link;
  RecordingHost host;
  EditorWindow window{nullptr, link, GetParam(), &host};
};

TEST_P(Handling, DoubleClickAndControlClickResetToTheProgramsFactoryValue) {
  // Program 2 is the one RecordingHost starts with.
  const float factory = kPresets[2].values[ParamDry];
  // A double-click: its first press is a drag like any other, its second resets.
  link.values[ParamDry] = 0.1f;
  click(ParamDry, MouseButton::Left, false, false, 80);
  // Drops the edits of the first press, so that the comparison below sees the reset alone.
  link.edits.clear();
  click(ParamDry, MouseButton::Left, false, true, 80);
  EXPECT_EQ(link.edits, gesture(ParamDry, factory));
  link.edits.clear();
  // The reset has just put the factory value into the link; this moves it away again before
  // Control-click is tried.
  link.values[ParamDry] = 0.9f;
  click(ParamDry, MouseButton::Left, true);
  EXPECT_EQ(link.edits, gesture(ParamDry, factory));
  // The current program's, whichever it is.
  host.program = 5;
  // The window is not refreshed after the host's program changed, so the click itself has to find
  // the factory value of program 5.
  link.edits.clear();
  click(ParamBands, MouseButton::Left, true);
  EXPECT_EQ(link.edits, gesture(ParamBands, kPresets[5].values[ParamBands]));
}

// A notch is worth 0.01, or 0.001 with Shift. Several notches in one event still make separate
// gestures: 3 notches from 0.5 give 0.51, 0.52 and 0.53, which is nine edits.
TEST_P(Handling, TheWheelMovesTheSliderUnderThePointerOneGesturePerNotch) {
  const struct {
    int notches;
    bool shift;
    std::vector<float> values;
  } cases[] = {{1, false, {0.51f}},
               {-1, false, {0.49f}},
               {1, true, {0.501f}},
               {-1, true, {0.499f}},
               {3, false, {0.51f, 0.52f, 0.53f}},
               {-2, true, {0.499f, 0.498f}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.notches << (c.shift ? " with Shift" : ""));
    link.values[ParamLimit] = 0.5f;
    link.edits.clear();
    MouseEvent wheel = at(ParamLimit, MouseEvent::Kind::Wheel);
    wheel.notches = c.notches;
    wheel.shift = c.shift;
    window.mouse(wheel);
    ASSERT_EQ(link.edits.size(), 3 * c.values.size());
    // Notch i occupies edits 3i to 3i + 2. The values are compared with a tolerance because
    // repeated float steps need not land exactly on the decimal.
    for (size_t i = 0; i < c.values.size(); ++i) {
      EXPECT_EQ(link.edits[3 * i].kind, Kind::Begin);
      EXPECT_NEAR(link.edits[3 * i + 1].value, c.values[i], 1e-6);
      EXPECT_EQ(link.edits[3 * i + 2].kind, Kind::End);
    }
  }
  // At the ends it stays in range; between sliders nothing moves.
  link.values[ParamLimit] = 0.995f;
  MouseEvent wheel = at(ParamLimit, MouseEvent::Kind::Wheel);
  // The first notch would reach 1.005 and is held at 1; the second has nowhere left to go.
  wheel.notches = 2;
  window.mouse(wheel);
  EXPECT_EQ(link.values[ParamLimit], 1.0f);
  link.edits.clear();
  // The last field is the notch count. Both events do ask for a step, so it is their place that
  // keeps the sliders still.
  window.mouse({MouseEvent::Kind::Wheel, s(10), s(10), MouseButton::None, false, false, false, 1});
  window.mouse({MouseEvent::Kind::Wheel, s(125), s(36), MouseButton::None, false, false, false, 1});
  EXPECT_TRUE(link.edits.empty());
}

TEST_P(Handling, ARightClickOnASliderTypesItsValue) {
  // The text the readout gives a value, needed for its length: the field opens with that text in
  // it. The sweep mode is Free, as the link's zeroed values have it.
  const auto shown = [&](int32_t slot, float v) { return window.readout().valueText(slot, v, SweepSync::Free); };
  // The unit may be left out or follow without a space, and a comma serves as the decimal point. A
  // wrong unit, words that mean nothing, an empty field and Escape all leave the slot alone; the
  // value in those rows is not used.
  const struct {
    int32_t slot;
    std::string typed;  // after the slot's own text is erased
    Key last;
    bool applies;
    float value;
  } cases[] = {
      {ParamWet, "-20", Key::Enter, true, 0.5f},
      {ParamWet, "-20 dB", Key::Enter, true, 0.5f},
      {ParamFinalInDelayMin, "125,0ms", Key::Enter, true, 0.5f},
      {ParamFinalInDelayMin, "125.0", Key::Enter, true, 0.5f},
      {ParamFinalPhaseSpeed, "off", Key::Enter, true, 0.0f},
      {ParamInitialPhaseMin, "25 %", Key::Enter, true, 0.25f},
      {ParamWet, "loud", Key::Enter, false, 0.0f},
      {ParamWet, "-20 Hz", Key::Enter, false, 0.0f},
      {ParamWet, "", Key::Enter, false, 0.0f},
      {ParamWet, "-20", Key::Escape, false, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // No row expects 0.75, so an applied value can't be mistaken for the old one.
    link.values[c.slot] = 0.75f;
    link.edits.clear();
    const auto before = region(window, readoutArea(window));
    click(c.slot, MouseButton::Right);
    EXPECT_TRUE(window.typing());
    EXPECT_NE(region(window, readoutArea(window)), before) << "the field shows";
    // One Backspace for each character of the text the field started with, leaving it empty before
    // the row's own text goes in.
    for (size_t i = 0; i < shown(c.slot, 0.75f).size(); ++i) window.key({Key::Backspace, 0, false});
    type(c.typed);
    window.key({c.last, 0, false});
    EXPECT_FALSE(window.typing());
    if (c.applies) {
      // This compares floats exactly, so the typed text must convert to precisely the value in the
      // row.
      EXPECT_EQ(link.edits, gesture(c.slot, c.value));
    } else {
      EXPECT_TRUE(link.edits.empty());
      EXPECT_EQ(link.values[c.slot], 0.75f);
    }
    // The readout shows the value the slot has now, as it does on hover.
    RecordingLink otherLink;
    // The reference picture comes from a second window of the same size that is told directly what
    // to show and has had no field open.
    EditorWindow expected(nullptr, otherLink, GetParam());
    expected.readout().showParameter(c.slot, link.values[c.slot]);
    EXPECT_EQ(region(window, readoutArea(window)), region(expected, readoutArea(expected)));
  }
}

TEST_P(Handling, AClickElsewhereCancelsTheFieldAndTheFieldStartsFromTheValuesText) {
  link.values[ParamDry] = 0.5f;
  click(ParamDry, MouseButton::Right);
  // Enter at once: the slot's own text reads back as the same value.
  window.key({Key::Enter, 0, false});
  EXPECT_EQ(link.edits, gesture(ParamDry, 0.5f));
  link.edits.clear();
  click(ParamDry, MouseButton::Right);
  // Changes the text first, so that the cancelling click has something to throw away.
  type("0");
  clickAt(s(5), s(5), MouseButton::Left);
  EXPECT_FALSE(window.typing());
  // A right-click on another slider moves the field there.
  click(ParamDry, MouseButton::Right);
  click(ParamWet, MouseButton::Right);
  EXPECT_TRUE(window.typing());
  window.key({Key::Escape, 0, false});
  // Covers everything since the last clear: the click elsewhere, the move from one slider to the
  // other and Escape made no edit.
  EXPECT_TRUE(link.edits.empty());
}

TEST_P(Handling, ArrowKeysMoveTheSliderUnderThePointer) {
  const struct {
    Key key;
    bool shift;
    float value;
  } cases[] = {{Key::Right, false, 0.51f}, {Key::Up, false, 0.51f},    {Key::Left, false, 0.49f},
               {Key::Down, false, 0.49f},  {Key::Right, true, 0.501f}, {Key::Down, true, 0.499f}};
  // One move settles which slider the keys act on; the loop sends no further mouse event, so the
  // window has to remember it.
  window.mouse(at(ParamInitialOutDelayMin, MouseEvent::Kind::Move));
  for (const auto& c : cases) {
    link.values[ParamInitialOutDelayMin] = 0.5f;
    link.edits.clear();
    EXPECT_TRUE(window.key({c.key, 0, c.shift}));
    ASSERT_EQ(link.edits.size(), 3u);
    EXPECT_NEAR(link.edits[1].value, c.value, 1e-6);
  }
  // Over no slider, the keys are the host's.
  window.mouse({MouseEvent::Kind::Move, s(5), s(5), MouseButton::None, false});
  link.edits.clear();
  // False hands the key back to the host, where the same arrow returned true over a slider.
  EXPECT_FALSE(window.key({Key::Right, 0, false}));
  EXPECT_FALSE(window.key({Key::Character, U'a', false}));
  EXPECT_TRUE(link.edits.empty());
}

TEST_P(Handling, TheMenuPicksProgramsSizesAndSweepModes) {
  // Opened low in the window, at row 300 of 390, which gives the check of the menu's bottom edge
  // below its point.
  clickAt(s(5), s(300), MouseButton::Right);
  ASSERT_NE(window.menu(), nullptr);
  // This reference is for the first opening only: after Escape window.menu() is null, and later
  // openings are read through window.menu() again.
  const EditorMenu& menu = *window.menu();
  // The lines come in three groups, programs, sizes, then sweep modes, and the index arithmetic in
  // this test relies on that order.
  ASSERT_EQ(menu.itemCount(), kProgramCount + layout::kSizeCount + kSweepSyncModes);
  for (int i = 0; i < kProgramCount; ++i) {
    EXPECT_EQ(menu.item(i).label, kPresets[static_cast<size_t>(i)].name);
    EXPECT_EQ(menu.item(i).current, i == 2);
  }
  for (int i = 0; i < layout::kSizeCount; ++i)
    EXPECT_EQ(menu.item(kProgramCount + i).current, layout::kSizes[i] == GetParam());
  for (int i = 0; i < kSweepSyncModes; ++i) {
    EXPECT_EQ(menu.item(kProgramCount + layout::kSizeCount + i).label, kSweepSyncTexts[i]);
    EXPECT_EQ(menu.item(kProgramCount + layout::kSizeCount + i).current, i == 0);
  }
  // Every line inside the menu, below the one before it, and a gap where a
  // group begins.
  const ui::Rect whole = menu.bounds();
  EXPECT_LE(menu.formRect().bottom(), window.height());
  for (int i = 0; i < menu.itemCount(); ++i) {
    const ui::Rect r = menu.itemRect(i);
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right() <= whole.width && r.bottom() <= whole.height) << i;
    if (i == 0) continue;
    // A change of kind from one line to the next marks a new group, set off by 7 scaled pixels;
    // lines within a group touch.
    const bool groupStarts = menu.item(i).kind != menu.item(i - 1).kind;
    EXPECT_EQ(r.top - menu.itemRect(i - 1).bottom(), groupStarts ? s(7) : 0) << i;
  }
  window.key({Key::Escape, 0, false});
  EXPECT_EQ(window.menu(), nullptr);
  // Closed, it leaves nothing behind.
  RecordingLink otherLink;
  RecordingHost otherHost;
  EditorWindow fresh(nullptr, otherLink, GetParam(), &otherHost);
  fresh.refresh();
  const ui::Rect editor{0, 0, window.width(), window.height()};
  // The whole framebuffer is compared with that of a window that has had no menu, so a single
  // pixel left unpainted would show.
  EXPECT_EQ(region(window, editor), region(fresh, editor));

  // Each program, by a click on its line.
  for (int program = 0; program < kProgramCount; ++program) {
    clickAt(s(5), s(5), MouseButton::Right);
    // Item rectangles are relative to the menu, so its position is added to get the window pixels
    // a click needs.
    const ui::Rect item =
        window.menu()->itemRect(program).offset(window.menu()->formRect().left, window.menu()->formRect().top);
    clickAt(item.left + item.width / 2, item.top + item.height / 2, MouseButton::Left);
    EXPECT_EQ(window.menu(), nullptr);
  }
  // The recording host takes on each program picked. Starting from 2 and picking 0 to 7 in turn,
  // no pick is of the program already in use.
  EXPECT_EQ(host.picked, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));

  // Each sweep mode: one gesture, the mode picked marked the next time, the
  // one in use asking nothing, and the picture as it was.
  const struct {
    // Free, Song and Tempo stand at 0, 0.5 and 1 of the parameter. The second Song row picks the
    // mode already in use and so expects no edits at all.
    SweepSync pick;
    std::vector<Edit> told;
  } modes[] = {{SweepSync::Song, gesture(ParamSweepSync, 0.5f)},
               {SweepSync::Song, {}},
               {SweepSync::Tempo, gesture(ParamSweepSync, 1.0f)},
               {SweepSync::Free, gesture(ParamSweepSync, 0.0f)}};
  for (const auto& c : modes) {
    SCOPED_TRACE(kSweepSyncTexts[static_cast<int>(c.pick)]);
    // Read before the pick, since the menu opened next must mark the mode still in use.
    const SweepSync before = sweepSyncOf(link.values[ParamSweepSync]);
    clickAt(s(5), s(5), MouseButton::Right);
    const int index = kProgramCount + layout::kSizeCount + static_cast<int>(c.pick);
    for (int i = 0; i < kSweepSyncModes; ++i)
      EXPECT_EQ(window.menu()->item(kProgramCount + layout::kSizeCount + i).current,
                static_cast<SweepSync>(i) == before);
    const ui::Rect item =
        window.menu()->itemRect(index).offset(window.menu()->formRect().left, window.menu()->formRect().top);
    link.edits.clear();
    clickAt(item.left + item.width / 2, item.top + item.height / 2, MouseButton::Left);
    EXPECT_EQ(window.menu(), nullptr);
    EXPECT_EQ(link.edits, c.told);
    EXPECT_EQ(sweepSyncOf(link.values[ParamSweepSync]), c.pick);
    // Gives the untouched window the same program and values, so that any difference in the
    // pictures could come only from what the menu left behind.
    otherHost.program = host.program;
    for (int32_t slot = 0; slot < kSlotCount; ++slot) otherLink.values[slot] = link.values[slot];
    fresh.refresh();
    EXPECT_EQ(region(window, editor), region(fresh, editor));
  }
  // Still the eight program picks: sweep modes go through the link, not through selectProgram.
  EXPECT_EQ(host.picked.size(), 8u);

  // A click outside closes it and does nothing else.
  clickAt(s(5), s(5), MouseButton::Right);
  const ui::Rect open = window.menu()->formRect();
  const auto editsBefore = link.edits.size();
  // Aims 5 pixels right of the menu, or left of it when that would fall outside the window. The
  // counts below show that the click is not passed on to what lies beneath.
  clickAt(open.right() + 5 < window.width() ? open.right() + 5 : open.left - 5, s(36), MouseButton::Left);
  EXPECT_EQ(window.menu(), nullptr);
  EXPECT_EQ(link.edits.size(), editsBefore);
  EXPECT_EQ(host.picked.size(), 8u);
}

TEST_P(Handling, ASizePickedAsksTheHostAndIsRemembered) {
  // Refusal comes first because a granted request changes the window's size and writes the
  // setting, after which neither could be checked as untouched.
  for (const bool granted : {false, true}) {
    host.grantSizes = granted;
    host.sizes.clear();
    // Any size but the current one: 200 when testing 100, and 150 when testing 200.
    const int other = GetParam() == 200 ? 150 : 200;
    clickAt(s(5), s(5), MouseButton::Right);
    // Looks the line up by kind and value, as a program or sweep mode could carry the same number;
    // -1 means the size is not offered.
    int index = -1;
    for (int i = 0; i < window.menu()->itemCount(); ++i)
      if (window.menu()->item(i).kind == EditorMenu::Item::Kind::Size && window.menu()->item(i).value == other)
        index = i;
    ASSERT_GE(index, 0);
    const ui::Rect item =
        window.menu()->itemRect(index).offset(window.menu()->formRect().left, window.menu()->formRect().top);
    clickAt(item.left + 2, item.top + 2, MouseButton::Left);
    EXPECT_EQ(host.sizes,
              (std::vector<std::pair<int, int>>{{EditorWindow::widthAt(other), EditorWindow::heightAt(other)}}));
    if (!granted) {
      // Refused: the editor stays as it is, and nothing is remembered.
      EXPECT_EQ(window.size(), GetParam());
      // 0 stands for no size chosen, which holds here because the test's settings folder is its
      // own.
      EXPECT_EQ(platform::readChosenSize(platform::userSettingsPath()), 0);
    } else {
      EXPECT_EQ(window.size(), other);
      EXPECT_EQ(window.width(), EditorWindow::widthAt(other));
      EXPECT_EQ(platform::readChosenSize(platform::userSettingsPath()), other);
      // The remembered size also decides how the next editor opens, even at a scale of 1.0.
      EXPECT_EQ(EditorWindow::openingSize(1.0), other);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, Handling, ::testing::Values(100, 200));

}  // namespace
}  // namespace torvix
