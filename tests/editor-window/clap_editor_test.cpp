// The CLAP editor embedded in a real host window (X11 under Xvfb, Win32
// under Wine): what the gui extension answers, host values on the sliders,
// a drag told to the host as gesture and value events in order, show and
// hide, and many create/destroy cycles, some with the parent gone first.
// The handling beyond drags is the table of editor_handling_window_test.
#include <cstring>
#include <string>
#include <vector>

#include "tests/editor-window/ClapEditorFixture.h"
#include "tests/editor-window/WindowResourceChecks.h"

namespace torvix::test {
namespace {

// Plays the host's part against one plug-in instance and checks both sides of the editor: the
// pixels captured from the parent window, and the events and requests that reach the host. The
// first tests call the gui extension directly, while later ones open the editor through the
// fixture and act on its window. For edits, drag() makes the pointer input, flush or process
// collects what the plug-in tells, and expectGesture compares that with kDragged. The lifecycle
// tests count resources after a warm-up and again after many cycles, with the editor closed both
// times.
const clap_plugin_gui_t& guiOf(const host::ClapInstance& clap) {
  return *clap.extension<clap_plugin_gui_t>(CLAP_EXT_GUI);
}

TEST_F(ClapEditorTest, EmbedsInThisSystemsWindowsAtItsOwnSizes) {
  const clap_plugin_gui_t& gui = guiOf(*clap);
  const clap_plugin_t* p = clap->plugin();
  const std::string native = host::ClapEditorHost::api();
  for (const char* api : {"x11", "win32", "cocoa", "wayland", ""})
    EXPECT_EQ(gui.is_api_supported(p, api, false), native == api) << api;
  EXPECT_FALSE(gui.is_api_supported(p, native.c_str(), true)) << "no floating window";
  EXPECT_FALSE(gui.is_api_supported(p, nullptr, false));
  const char* preferred = nullptr;
  bool floating = true;
  ASSERT_TRUE(gui.get_preferred_api(p, &preferred, &floating));
  EXPECT_EQ(preferred, native);
  EXPECT_FALSE(floating);
  EXPECT_FALSE(gui.create(p, native.c_str(), true));

  uint32_t width = 0, height = 0;
  EXPECT_FALSE(gui.get_size(p, &width, &height)) << "no size before create";
  ASSERT_TRUE(gui.create(p, native.c_str(), false));
  EXPECT_FALSE(gui.create(p, native.c_str(), false)) << "one editor at a time";
  ASSERT_TRUE(gui.get_size(p, &width, &height));
  EXPECT_EQ(width, 358u);
  EXPECT_EQ(height, 390u);
  EXPECT_FALSE(gui.can_resize(p));
  clap_gui_resize_hints_t hints{true, true, true, 1, 1};
  ASSERT_TRUE(gui.get_resize_hints(p, &hints));
  EXPECT_FALSE(hints.can_resize_horizontally || hints.can_resize_vertically);
  uint32_t w = 1000, h = 20;
  ASSERT_TRUE(gui.adjust_size(p, &w, &h));
  EXPECT_EQ(w, 358u);
  EXPECT_EQ(h, 390u);
  EXPECT_FALSE(gui.set_size(p, 400, 400));
  EXPECT_TRUE(gui.set_size(p, 358, 390));
  // The host's scale picks the size at or above it; the host may set any
  // of the editor's sizes, and nothing between them.
  const struct {
    double scale;
    uint32_t width, height;
  } scales[] = {{2.0, 716, 780}, {1.1, 448, 488}, {1.5, 537, 585}, {3.0, 716, 780}, {1.0, 358, 390}};
  for (const auto& s : scales) {
    ASSERT_TRUE(gui.set_scale(p, s.scale)) << s.scale;
    ASSERT_TRUE(gui.get_size(p, &width, &height));
    EXPECT_EQ(width, s.width) << s.scale;
    EXPECT_EQ(height, s.height) << s.scale;
  }
  EXPECT_FALSE(gui.set_scale(p, 0.0));
  EXPECT_FALSE(gui.set_scale(p, -1.0));
  EXPECT_TRUE(gui.set_size(p, 627, 683));
  ASSERT_TRUE(gui.get_size(p, &width, &height));
  EXPECT_EQ(width, 627u) << "175 %";
  EXPECT_FALSE(gui.set_size(p, 626, 683));
  EXPECT_FALSE(gui.show(p)) << "nothing to show without a parent";
  const clap_window_t wrong{native == "x11" ? "win32" : "x11", {nullptr}};
  EXPECT_FALSE(gui.set_parent(p, &wrong));
  gui.destroy(p);
  gui.destroy(p);
}

#if !defined(_WIN32)
TEST_F(ClapTest, OnLinuxTheEditorNeedsTheHostsTimers) {
  auto clap = newClap({CLAP_VERSION, false, true});
  ASSERT_TRUE(clap);
  const clap_plugin_gui_t& gui = guiOf(*clap);
  EXPECT_FALSE(gui.create(clap->plugin(), "x11", false)) << "the plug-in runs no event thread of its own";
}

TEST_F(ClapEditorTest, ServicedOnlyThroughOneHostTimerOnTheMainThread) {
  openEditor();
  ASSERT_EQ(clap->timers().size(), 1u);
  EXPECT_LE(clap->timers()[0].periodMs, 33u);
  editor->close();
  EXPECT_TRUE(clap->timers().empty()) << "unregistered by destroy";
  EXPECT_TRUE(clap->requests().wrongThread.empty());
}
#endif

TEST_F(ClapEditorTest, HostValuesShowOnTheSliders) {
  // Set before the editor exists, so this value has to be read at opening; the next one has to
  // reach an editor already open.
  hostSets(5, 0.75);
  openEditor();
  ASSERT_TRUE(knobAt(5, knobLeftFor(0.75f)));
  hostSets(5, 0.125);
  EXPECT_TRUE(knobAt(5, knobLeftFor(0.125f)));
  ASSERT_TRUE(clap->loadPreset(CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "1"));
  EXPECT_TRUE(eventually([&](const host::Screenshot& shot) {
    // The expected positions come from the plug-in's own values, so the test needs no knowledge of
    // the preset. All 22 sliders have to match in the same screenshot.
    for (int i = 0; i < 22; ++i)
      if (knobLeftShown(shot, i) != knobLeftFor(value(static_cast<clap_id>(i)))) return false;
    return true;
  }));
}

TEST_F(ClapEditorTest, HideAndShowAgain) {
  hostSets(2, 0.5);
  openEditor();
  ASSERT_TRUE(knobAt(2, knobLeftFor(0.5f)));
  ASSERT_TRUE(editor->hide());
  EXPECT_TRUE(eventually([&](const host::Screenshot& shot) {
    const SliderPlace place = sliderPlace(2);
    return shot.at(place.x + 50, place.y + 6) == host::ParentWindow::kBackground;
  })) << "hidden, the host's window shows through";
  // Changed while hidden: the knob has to stand at the new value after show, not at the 0.5 drawn
  // earlier.
  hostSets(2, 0.25);
  ASSERT_TRUE(editor->show());
  EXPECT_TRUE(knobAt(2, knobLeftFor(0.25f)));
}

// A drag: press in the middle of the track, two moves, release; the
// editor's window is on the screen first.
void drag(host::ClapEditorHost& editor, int index) {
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

std::string describe(const std::vector<host::OutputEvent>& events) {
  std::string text;
  for (const host::OutputEvent& e : events)
    text += std::to_string(e.type) + "(" + std::to_string(e.param) + ", " + std::to_string(e.value) + ") ";
  return text;
}

// One gesture: its begin, the values in order (a window system may deliver
// the same pointer position twice, which repeats a value and changes
// nothing), its end.
void expectGesture(const std::vector<host::OutputEvent>& events, clap_id param, const std::vector<float>& values) {
  // Room for the values plus begin and end, five events for kDragged. It also keeps front() and
  // back() off an empty list.
  ASSERT_GE(events.size(), values.size() + 2) << describe(events);
  EXPECT_EQ(events.front().type, CLAP_EVENT_PARAM_GESTURE_BEGIN) << describe(events);
  EXPECT_EQ(events.back().type, CLAP_EVENT_PARAM_GESTURE_END) << describe(events);
  std::vector<float> told;
  for (size_t i = 1; i + 1 < events.size(); ++i) {
    const host::OutputEvent& e = events[i];
    EXPECT_EQ(e.type, CLAP_EVENT_PARAM_VALUE) << describe(events);
    EXPECT_EQ(e.cookie, nullptr);
    const auto value = static_cast<float>(e.value);
    // Drops only neighbouring repeats: 0.5, 0.5, 0.25, 0.75 passes, but 0.5, 0.25, 0.5, 0.75 fails
    // because the pointer never went back.
    if (told.empty() || told.back() != value) told.push_back(value);
  }
  EXPECT_EQ(told, values) << describe(events);
  for (const host::OutputEvent& e : events) {
    EXPECT_EQ(e.param, param);
    EXPECT_EQ(e.time, 0u);
    EXPECT_TRUE(e.wellFormed);
  }
}

// A drag between two drains reaches the host as its begin, its last value
// and its end.
const std::vector<float> kDragged = {0.75f};

TEST_F(ClapEditorTest, ADragWhileNotProcessingGoesOutThroughFlush) {
  openEditor();
  drag(*editor, 6);
  EXPECT_EQ(value(6), 0.75f) << "get_value answers the new value at once";
  EXPECT_GE(clap->requests().flush, 1) << "the host was asked for a flush";
  host::InputEvents none;
  host::OutputEvents out;
  clap->flush(none, out);
  expectGesture(out.events(), 6, kDragged);
  // A fresh list, so anything in it would be an edit told a second time.
  host::OutputEvents again;
  clap->flush(none, again);
  EXPECT_TRUE(again.events().empty()) << "told once";
  EXPECT_TRUE(clap->requests().wrongThread.empty());
}

TEST_F(ClapEditorTest, ADragWhileProcessingGoesOutWithTheNextBlock) {
  ASSERT_TRUE(clap->activate(44100.0, 1, 256));
  ASSERT_TRUE(clap->startProcessing());
  openEditor();
  drag(*editor, 17);
  EXPECT_EQ(clap->requests().flush, 0) << "the next block takes them without asking";
  float l[256]{}, r[256]{};
  float* io[2] = {l, r};
  host::OutputEvents out;
  ASSERT_EQ(clap->process(io, io, 256, nullptr, &out), CLAP_PROCESS_CONTINUE);
  expectGesture(out.events(), 17, kDragged);
}

TEST_F(ClapEditorTest, EditsLeftWhenProcessingStopsAreAskedToBeFlushed) {
  ASSERT_TRUE(clap->activate(44100.0, 1, 256));
  ASSERT_TRUE(clap->startProcessing());
  openEditor();
  drag(*editor, 9);
  // The edits are still waiting and no further block will carry them. CLAP forbids request_flush
  // on the audio thread, where processing stops, so the plug-in first asks for a main-thread
  // callback and requests the flush from there.
  clap->stopProcessing();
  EXPECT_GE(clap->requests().callback, 1);
  clap->runCallbacks();
  EXPECT_GE(clap->requests().flush, 1) << "asked from the main thread";
  host::InputEvents none;
  host::OutputEvents out;
  clap->flush(none, out);
  expectGesture(out.events(), 9, kDragged);
  EXPECT_TRUE(clap->requests().wrongThread.empty());
}

// The hosts a drag may meet, each told of two drags in turn (a refused event
// stalls nothing after it): every one gets the last value, equal to the
// plug-in's; gesture events go to a host that takes them, and whole.
struct DrainingHost {
  const char* name;
  bool refusesGestures;
  int flushesOutOfRoom;  // before the one that takes the edits
  bool toldGestures;
};

const DrainingHost kDrainingHosts[] = {
    {"TakesEveryEvent", false, 0, true},
    {"RefusesGestureEvents", true, 0, false},
    {"OutOfRoomForOneFlush", false, 1, false},
};

TEST_F(ClapEditorTest, EveryHostGetsTheLastValueOfEachDrag) {
  openEditor();
  host::InputEvents none;
  for (const DrainingHost& host : kDrainingHosts) {
    for (const int slider : {0, 4}) {
      SCOPED_TRACE(std::string(host.name) + ", slider " + std::to_string(slider));
      drag(*editor, slider);
      for (int i = 0; i < host.flushesOutOfRoom; ++i) {
        host::OutputEvents full;
        full.refuse(true);
        clap->flush(none, full);
      }
      host::OutputEvents out;
      out.refuseGestures(host.refusesGestures);
      clap->flush(none, out);
      const auto slot = static_cast<clap_id>(slider);
      if (host.toldGestures) {
        expectGesture(out.events(), slot, {value(slot)});
      } else {
        ASSERT_EQ(out.events().size(), 1u) << describe(out.events());
        EXPECT_EQ(out.events()[0].type, CLAP_EVENT_PARAM_VALUE);
        EXPECT_EQ(out.events()[0].param, slot);
        EXPECT_EQ(static_cast<float>(out.events()[0].value), value(slot));
      }
      host::OutputEvents again;
      clap->flush(none, again);
      EXPECT_TRUE(again.events().empty()) << describe(again.events());
    }
  }
}

// Far more moves than a list of every move would hold before the host
// drains: its end and last value still come.
TEST_F(ClapEditorTest, ALongDragBeforeTheHostDrainsEndsWithItsLastValue) {
  openEditor();
  drag(*editor, 11);
  host::InputEvents none;
  host::OutputEvents first;
  clap->flush(none, first);
  const SliderPlace place = sliderPlace(11);
  const int y = place.y + 6;
  host::ParentWindow& window = *editor->parent();
  window.press(place.x + 50, y, host::Button::Left, false);
  editor->idleOnce();
  for (int move = 0; move < 3000; ++move) {
    window.move(place.x + (move % 2 ? 30 : 70), y);
    editor->idleOnce();
  }
  window.move(place.x + 40, y);
  editor->run(std::chrono::milliseconds(30));
  window.release(place.x + 40, y, host::Button::Left);
  editor->run(std::chrono::milliseconds(30));
  const float last = value(11);
  EXPECT_TRUE(last > 0.25f && last < 0.75f) << last << ": the drag ends between the places it swung between";
  host::OutputEvents out;
  clap->flush(none, out);
  expectGesture(out.events(), 11, {last});
}

// A careless host that destroys the plug-in while a slider is held: the
// drag ends inside destroy, which asks the host for nothing.
TEST_F(ClapEditorTest, DestroyedMidDragAsksTheHostNothing) {
  openEditor();
  drag(*editor, 2);
  const SliderPlace place = sliderPlace(2);
  host::ParentWindow& window = *editor->parent();
  window.press(place.x + 50, place.y + 6, host::Button::Left, false);
  editor->run(std::chrono::milliseconds(30));
  window.move(place.x + 20, place.y + 6);
  editor->run(std::chrono::milliseconds(30));
  ASSERT_LT(value(2), 0.5f) << "the slider is held at its new place";
  clap->clearRequests();
  clap->destroy();
  // The button goes up over the host's window, or it stays down for the
  // tests after this one.
  window.release(place.x + 20, place.y + 6, host::Button::Left);
  editor->instanceDestroyed();
  const host::ClapRequests requests = clap->requests();
  EXPECT_EQ(requests.flush, 0);
  EXPECT_EQ(requests.callback, 0);
  EXPECT_EQ(requests.process, 0);
  EXPECT_TRUE(requests.wrongThread.empty());
}

class ClapEditorLifecycleTest : public ClapEditorTest {
 protected:
  WindowResources count() { return countedWindowResources(); }

  void cycle() {
    openEditor();
    editor->idleOnce();
    editor->idleOnce();
    editor->close();
  }

  // Destroying the parent takes the embedded window with it, so the idle calls, the value and the
  // close all meet an editor whose window is gone.
  void cycleWithParentDestroyedFirst() {
    openEditor();
    editor->idleOnce();
    editor->parent()->destroy();
    // Timers keep coming, values keep changing, until the host destroys the editor.
    for (int i = 0; i < 3; ++i) editor->idleOnce();
    hostSets(0, 0.5);
    editor->idleOnce();
    editor->close();
  }

  // As for any editor, and every timer it asked for is given back.
  void expectNothingLeft(const WindowResources& before, const WindowResources& after, int cycles) {
    expectNoGrowth(before, after, cycles);
    EXPECT_TRUE(clap->timers().empty());
  }
};

TEST_F(ClapEditorLifecycleTest, AThousandCreateDestroyCyclesLeaveNothingBehind) {
  // A fatal failure inside cycle() only returns from cycle(); the macro is what stops the test
  // here.
  for (int i = 0; i < 50; ++i) ASSERT_NO_FATAL_FAILURE(cycle());
  const WindowResources before = count();
  for (int i = 0; i < 1000; ++i) ASSERT_NO_FATAL_FAILURE(cycle()) << "cycle " << i;
  expectNothingLeft(before, count(), 1000);
  // An editor that had stopped opening would leave nothing behind either, so one more has to open
  // and show a value.
  hostSets(3, 0.25);
  openEditor();
  EXPECT_TRUE(knobAt(3, knobLeftFor(0.25f))) << "and the editor still works";
}

TEST_F(ClapEditorLifecycleTest, HostsDestroyingTheParentFirstLeaveNothingBehind) {
  for (int i = 0; i < 50; ++i) ASSERT_NO_FATAL_FAILURE(cycleWithParentDestroyedFirst());
  const WindowResources before = count();
  // Fewer cycles still suffice: 500 kB left behind each time would add 100,000 kB, far above the
  // 4096 kB allowed as noise.
  for (int i = 0; i < 200; ++i) ASSERT_NO_FATAL_FAILURE(cycleWithParentDestroyedFirst()) << "cycle " << i;
  expectNothingLeft(before, count(), 200);
  hostSets(3, 0.75);
  openEditor();
  EXPECT_TRUE(knobAt(3, knobLeftFor(0.75f)));
}

}  // namespace
}  // namespace torvix::test
