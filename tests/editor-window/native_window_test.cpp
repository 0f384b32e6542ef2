// The platform window alone, inside a real host window: what it shows, what
// input it hands back, how its timer ticks and how it survives a host that
// takes its window away.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/ParentWindow.h"
#include "platform/NativeWindow.h"

namespace torvix::test {
namespace {

using platform::MouseButton;
using platform::MouseEvent;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 358;
constexpr int kHeight = 390;
constexpr int kTimerMs = 25;

struct Recorder : platform::WindowEvents {
  void onMouse(const MouseEvent& event) override { mouse.push_back(event); }
  bool onKey(const platform::KeyEvent& event) override {
    keys.push_back(event);
    return true;
  }
  void onTimer() override { ticks.push_back(Clock::now()); }
  std::vector<MouseEvent> mouse;
  std::vector<platform::KeyEvent> keys;
  std::vector<Clock::time_point> ticks;
};

// Every pixel different from its neighbours and from the host's background.
uint32_t patternAt(int x, int y) {
  return static_cast<uint32_t>((x * 7) & 0xFF) << 16 | static_cast<uint32_t>((y * 5) & 0xFF) << 8 |
         static_cast<uint32_t>((x + y) & 0x7F);
}

class NativeWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) pixels[size_t(y) * kWidth + size_t(x)] = patternAt(x, y);
    std::string error;
    parent = host::ParentWindow::create(kWidth + 40, kHeight + 20, error);
    ASSERT_TRUE(parent) << error;
    window = platform::NativeWindow::createChild(parent->handle(), {pixels.data(), kWidth, kHeight}, kTimerMs, events);
    ASSERT_TRUE(window);
    created = Clock::now();
    window->moveTo(0, 0);
    window->setVisible(true);
  }

  // One round of what a host and the editor do between two idle calls.
  void pump() {
    parent->pumpEvents();
    window->idle();
    window->flush();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  // Pumps until `done` holds; false after a generous time without it.
  template <typename Done>
  bool pumpUntil(Done done) {
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < end) {
      pump();
      if (done()) return true;
    }
    return false;
  }

  bool showsFramebuffer() {
    const host::Screenshot shot = parent->capture();
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (shot.at(x, y) != pixels[size_t(y) * kWidth + size_t(x)]) return false;
    return true;
  }

  std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(kWidth) * kHeight);
  Recorder events;
  std::unique_ptr<host::ParentWindow> parent;
  std::unique_ptr<platform::NativeWindow> window;
  Clock::time_point created;
};

TEST_F(NativeWindowTest, ShowsTheFramebufferPixelForPixelAndOnlyInsideItsArea) {
  EXPECT_EQ(window->clientWidth(), kWidth);
  EXPECT_EQ(window->clientHeight(), kHeight);
  EXPECT_TRUE(pumpUntil([&] { return showsFramebuffer(); }));
  const host::Screenshot shot = parent->capture();
  EXPECT_EQ(shot.at(kWidth + 10, 5), host::ParentWindow::kBackground);
  EXPECT_EQ(shot.at(5, kHeight + 10), host::ParentWindow::kBackground);
}

TEST_F(NativeWindowTest, PaintsAnInvalidatedRectangleAtFlush) {
  ASSERT_TRUE(pumpUntil([&] { return showsFramebuffer(); }));
  for (int y = 290; y < 303; ++y)
    for (int x = 115; x < 215; ++x) pixels[size_t(y) * kWidth + size_t(x)] = 0x123456;
  window->invalidate(115, 290, 100, 13);
  window->flush();
  EXPECT_TRUE(pumpUntil([&] { return parent->capture().at(150, 295) == 0x123456; }));
  EXPECT_TRUE(showsFramebuffer());
}

TEST_F(NativeWindowTest, HiddenShowsTheHostWindowAndShownAgainRepaints) {
  ASSERT_TRUE(pumpUntil([&] { return showsFramebuffer(); }));
  window->setVisible(false);
  EXPECT_TRUE(pumpUntil([&] { return parent->capture().at(100, 100) == host::ParentWindow::kBackground; }));
  window->setVisible(true);
  EXPECT_TRUE(pumpUntil([&] { return showsFramebuffer(); }));
}

TEST_F(NativeWindowTest, MovesInsideTheHostWindow) {
  window->moveTo(30, 10);
  EXPECT_TRUE(pumpUntil([&] {
    const host::Screenshot shot = parent->capture();
    return shot.at(30, 10) == patternAt(0, 0) && shot.at(30 + 200, 10 + 300) == patternAt(200, 300) &&
           shot.at(29, 100) == host::ParentWindow::kBackground;
  }));
}

TEST_F(NativeWindowTest, TicksNoFasterThanItsInterval) {
  EXPECT_TRUE(pumpUntil([&] { return events.ticks.size() >= 10; }));
  // A late tick may be followed by an early one, but they never come in bursts.
  const auto elapsed = events.ticks.back() - created;
  EXPECT_LE(events.ticks.size(), size_t(elapsed / std::chrono::milliseconds(kTimerMs)) + 1);
}

TEST_F(NativeWindowTest, HandsBackPressesMovesAndReleasesWithButtonAndShift) {
  ASSERT_TRUE(pumpUntil([&] { return showsFramebuffer(); }));
  parent->press(60, 36, host::Button::Left, true);
  // Held: the window keeps receiving the pointer beyond its right edge.
  parent->move(kWidth + 20, 36);
  parent->release(kWidth + 20, 36, host::Button::Left);
  parent->press(70, 76, host::Button::Right, false);
  parent->release(70, 76, host::Button::Right);
  parent->move(80, 116);
  ASSERT_TRUE(pumpUntil([&] { return !events.mouse.empty() && events.mouse.back().x == 80; }));

  struct Expected {
    MouseEvent::Kind kind;
    int x, y;
    MouseButton button;
    bool shift;
  };
  const std::vector<Expected> expected = {
      {MouseEvent::Kind::Down, 60, 36, MouseButton::Left, true},
      {MouseEvent::Kind::Move, kWidth + 20, 36, MouseButton::None, false},
      {MouseEvent::Kind::Up, kWidth + 20, 36, MouseButton::Left, false},
      {MouseEvent::Kind::Move, 70, 76, MouseButton::None, false},
      {MouseEvent::Kind::Down, 70, 76, MouseButton::Right, false},
      {MouseEvent::Kind::Up, 70, 76, MouseButton::Right, false},
      {MouseEvent::Kind::Move, 80, 116, MouseButton::None, false},
  };
  // The pointer's way to the first press may cross the window: moves before
  // it are not part of the script.
  std::vector<MouseEvent> seen;
  for (const MouseEvent& event : events.mouse)
    if ((!seen.empty() || event.kind == MouseEvent::Kind::Down) && event.kind != MouseEvent::Kind::Leave)
      seen.push_back(event);
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("event " + std::to_string(i));
    EXPECT_EQ(seen[i].kind, expected[i].kind);
    EXPECT_EQ(seen[i].x, expected[i].x);
    EXPECT_EQ(seen[i].y, expected[i].y);
    EXPECT_EQ(seen[i].button, expected[i].button);
    EXPECT_EQ(seen[i].shift, expected[i].shift);
  }
}

TEST_F(NativeWindowTest, OutlivesTheHostWindowWithoutCrashOrHang) {
  ASSERT_TRUE(pumpUntil([&] { return showsFramebuffer(); }));
  parent->destroy();
  const auto start = Clock::now();
  for (int i = 0; i < 10; ++i) {
    window->invalidate(0, 0, kWidth, kHeight);
    window->setVisible(i % 2 == 0);
    window->moveTo(i, i);
    window->idle();
    window->flush();
  }
  // Still answering, without waiting for a parent that will never reply.
  EXPECT_EQ(window->clientWidth(), kWidth);
  EXPECT_EQ(window->clientHeight(), kHeight);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
  window.reset();

  // The window system is left in order: a new host window shows a new editor.
  std::string error;
  parent = host::ParentWindow::create(kWidth + 40, kHeight + 20, error);
  ASSERT_TRUE(parent) << error;
  window = platform::NativeWindow::createChild(parent->handle(), {pixels.data(), kWidth, kHeight}, kTimerMs, events);
  ASSERT_TRUE(window);
  window->moveTo(0, 0);
  window->setVisible(true);
  EXPECT_TRUE(pumpUntil([&] { return showsFramebuffer(); }));
}

TEST(NativeWindow, RefusesAParentThatDoesNotExist) {
  std::vector<uint32_t> pixels(16, 0);
  Recorder events;
  std::string error;
  auto parent = host::ParentWindow::create(10, 10, error);
  ASSERT_TRUE(parent) << error;
  void* gone = parent->handle();
  parent->destroy();
  EXPECT_FALSE(platform::NativeWindow::createChild(gone, {pixels.data(), 4, 4}, kTimerMs, events));
}

}  // namespace
}  // namespace torvix::test
