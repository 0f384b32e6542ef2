// The VST 3 editor embedded in a real host window (X11 under Xvfb, Win32
// under Wine): what the view answers, host values and program changes on
// the sliders, a drag told to the host as beginEdit, performEdit per value,
// endEdit, and many view cycles, some with the parent gone first. The
// handling beyond drags is the table of editor_handling_window_test.
#include <string>
#include <vector>

#include "tests/editor-window/Vst3EditorFixture.h"
#include "tests/editor-window/WindowResourceChecks.h"

namespace torvix::test {
namespace {

TEST_F(Vst3EditorTest, EmbedsInThisSystemsWindowsAtItsOwnSizes) {
  auto view = host::ComPtr<vst3::IPlugView>::adopt(vst3->controller()->createView(vst3::kEditorViewType));
  ASSERT_TRUE(view);
  const std::string native = host::Vst3EditorHost::platformType();
  for (const char* type :
       {vst3::kPlatformTypeHWND, vst3::kPlatformTypeX11EmbedWindowID, "NSView", "WaylandSurfaceID", ""})
    EXPECT_EQ(view->isPlatformTypeSupported(type) == vst3::kResultTrue, native == type) << type;
  vst3::ViewRect size{};
  ASSERT_EQ(view->getSize(&size), vst3::kResultTrue) << "the size before attached";
  EXPECT_EQ(size.right - size.left, 358);
  EXPECT_EQ(size.bottom - size.top, 390);
  EXPECT_EQ(view->canResize(), vst3::kResultFalse);
  vst3::ViewRect asked{0, 0, 1000, 20};
  view->checkSizeConstraint(&asked);
  EXPECT_EQ(asked.right - asked.left, 358);
  EXPECT_EQ(asked.bottom - asked.top, 390);
  auto scaling = view.query<vst3::IPlugViewContentScaleSupport>();
  ASSERT_TRUE(scaling);
  EXPECT_EQ(scaling->setContentScaleFactor(1.0f), vst3::kResultTrue);
  // Before attached the size follows the scale at once: the nearest of
  // the editor's sizes at or above it.
  const struct {
    float scale;
    int width, height;
  } scales[] = {{2.0f, 716, 780}, {1.2f, 448, 488}, {1.75f, 627, 683}, {4.0f, 716, 780}, {1.0f, 358, 390}};
  for (const auto& s : scales) {
    EXPECT_EQ(scaling->setContentScaleFactor(s.scale), vst3::kResultTrue) << s.scale;
    ASSERT_EQ(view->getSize(&size), vst3::kResultTrue);
    EXPECT_EQ(size.right - size.left, s.width) << s.scale;
    EXPECT_EQ(size.bottom - size.top, s.height) << s.scale;
  }
  EXPECT_NE(scaling->setContentScaleFactor(0.0f), vst3::kResultTrue);
}

#if !defined(_WIN32)
TEST_F(Vst3EditorTest, ServicedThroughTheHostsRunLoopOnly) {
  openEditor();
  EXPECT_GE(vst3->runLoop().timerCount(), 1u);
  for (vst3::TimerInterval interval : vst3->runLoop().timerIntervals()) EXPECT_LE(interval, 33u);
  EXPECT_EQ(vst3->runLoop().handlerCount(), 1u) << "the display connection's descriptor";
  editor->close();
  EXPECT_EQ(vst3->runLoop().timerCount(), 0u) << "unregistered by removed";
  EXPECT_EQ(vst3->runLoop().handlerCount(), 0u);
}

// With the editor open, the run loop's timer is the moment the host hears of
// a program's values: not inside its setParamNormalized, and without any
// further call of its own.
TEST_F(Vst3EditorTest, AProgramsValuesReachTheHostFromTheRunLoopsTimer) {
  openEditor();
  const host::HandlerCall reread{host::HandlerCall::Restart, vst3::kParamValuesChanged};
  vst3->handler().clear();
  ASSERT_TRUE(vst3->setValue(programParameter(*vst3).id, 0.0));
  EXPECT_TRUE(vst3->handler().calls().empty()) << "nothing from inside setParamNormalized";
  editor->run(std::chrono::milliseconds(100));
  EXPECT_EQ(vst3->handler().calls(), std::vector<host::HandlerCall>{reread}) << "told once";
}
#endif

TEST_F(Vst3EditorTest, HostValuesAndProgramsShowOnTheSliders) {
  hostSets(5, 0.75);
  openEditor();
  ASSERT_TRUE(knobAt(5, knobLeftFor(0.75f)));
  hostSets(5, 0.125);
  EXPECT_TRUE(knobAt(5, knobLeftFor(0.125f)));
  flushProgram(*vst3, 1);
  EXPECT_TRUE(eventually([&](const host::Screenshot& shot) {
    for (int i = 0; i < 22; ++i)
      if (knobLeftShown(shot, i) != knobLeftFor(value(static_cast<vst3::ParamID>(i)))) return false;
    return true;
  }));
}

// A drag: press in the middle of the track, two moves, release; the
// editor's window is on the screen first.
void drag(host::Vst3EditorHost& editor, int index) {
  const SliderPlace place = sliderPlace(index);
  const int y = place.y + 6;
  host::ParentWindow& window = *editor.parent();
  waitUntilShown(editor, index);
  window.press(place.x + 50, y, host::Button::Left, false);
  editor.run(std::chrono::milliseconds(30));
  window.move(place.x + 30, y);
  editor.run(std::chrono::milliseconds(30));
  window.move(place.x + 70, y);
  editor.run(std::chrono::milliseconds(30));
  window.release(place.x + 70, y, host::Button::Left);
  editor.run(std::chrono::milliseconds(30));
}

std::string describe(const std::vector<host::HandlerCall>& calls) {
  std::string text;
  for (const host::HandlerCall& c : calls)
    text += std::to_string(c.kind) + "(" + std::to_string(c.id) + ", " + std::to_string(c.value) + ") ";
  return text;
}

// beginEdit, the values in order (a window system may deliver the same
// pointer position twice, which repeats a value), endEdit.
void expectEdit(const std::vector<host::HandlerCall>& calls, vst3::ParamID param, const std::vector<float>& values) {
  ASSERT_GE(calls.size(), values.size() + 2) << describe(calls);
  EXPECT_EQ(calls.front().kind, host::HandlerCall::Begin) << describe(calls);
  EXPECT_EQ(calls.back().kind, host::HandlerCall::End) << describe(calls);
  std::vector<float> told;
  for (size_t i = 1; i + 1 < calls.size(); ++i) {
    EXPECT_EQ(calls[i].kind, host::HandlerCall::Perform) << describe(calls);
    const auto value = static_cast<float>(calls[i].value);
    if (told.empty() || told.back() != value) told.push_back(value);
  }
  EXPECT_EQ(told, values) << describe(calls);
  for (const host::HandlerCall& c : calls) EXPECT_EQ(c.id, param);
}

const std::vector<float> kDragged = {0.5f, 0.25f, 0.75f};

TEST_F(Vst3EditorTest, ADragIsBeginPerformEndOnTheMainThread) {
  openEditor();
  vst3->handler().clear();
  drag(*editor, 6);
  expectEdit(vst3->handler().calls(), 6, kDragged);
  EXPECT_EQ(value(6), 0.75f) << "the controller has the new value at once";
  EXPECT_TRUE(vst3->handler().wrongThread().empty());
}

TEST_F(Vst3EditorTest, ADragWhileProcessingTellsTheSame) {
  ASSERT_TRUE(vst3->start(44100.0, 256));
  openEditor();
  vst3->handler().clear();
  drag(*editor, 17);
  expectEdit(vst3->handler().calls(), 17, kDragged);
}

class Vst3EditorLifecycleTest : public Vst3EditorTest {
 protected:
  WindowResources count() { return countedWindowResources(); }

  void cycle() {
    openEditor();
    editor->idleOnce();
    editor->idleOnce();
    editor->close();
  }

  void cycleWithParentDestroyedFirst() {
    openEditor();
    editor->idleOnce();
    editor->parent()->destroy();
    // Timers keep coming, values keep changing, until the host removes the view.
    for (int i = 0; i < 3; ++i) editor->idleOnce();
    hostSets(0, 0.5);
    editor->idleOnce();
    editor->close();
  }

  void expectNothingLeft(const WindowResources& before, const WindowResources& after, int cycles) {
    expectNoGrowth(before, after, cycles);
    EXPECT_EQ(vst3->runLoop().timerCount(), 0u);
    EXPECT_EQ(vst3->runLoop().handlerCount(), 0u);
  }
};

TEST_F(Vst3EditorLifecycleTest, AThousandViewCyclesLeaveNothingBehind) {
  for (int i = 0; i < 50; ++i) ASSERT_NO_FATAL_FAILURE(cycle());
  const WindowResources before = count();
  for (int i = 0; i < 1000; ++i) ASSERT_NO_FATAL_FAILURE(cycle()) << "cycle " << i;
  expectNothingLeft(before, count(), 1000);
  hostSets(3, 0.25);
  openEditor();
  EXPECT_TRUE(knobAt(3, knobLeftFor(0.25f))) << "and the editor still works";
}

TEST_F(Vst3EditorLifecycleTest, HostsDestroyingTheParentFirstLeaveNothingBehind) {
  for (int i = 0; i < 50; ++i) ASSERT_NO_FATAL_FAILURE(cycleWithParentDestroyedFirst());
  const WindowResources before = count();
  for (int i = 0; i < 200; ++i) ASSERT_NO_FATAL_FAILURE(cycleWithParentDestroyedFirst()) << "cycle " << i;
  expectNothingLeft(before, count(), 200);
  hostSets(3, 0.75);
  openEditor();
  EXPECT_TRUE(knobAt(3, knobLeftFor(0.75f)));
}

}  // namespace
}  // namespace torvix::test
