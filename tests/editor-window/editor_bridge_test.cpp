// The editor bridge through the dispatcher, as a host reaches it, with real
// host windows: rectangles, open and close counting, values while closed,
// and the plug-in closed under an open editor.
#include <memory>
#include <string>
#include <vector>

#include "tests/editor-window/EditorFixture.h"

namespace torvix::test {
namespace {

struct Rect {
  int top, left, bottom, right;
  bool operator==(const Rect&) const = default;
};

void PrintTo(const Rect& r, std::ostream* out) {
  *out << "{" << r.top << ", " << r.left << ", " << r.bottom << ", " << r.right << "}";
}

constexpr Rect kWindow{0, 0, 390, 358};

class BridgeTest : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    plugin->open();
    first = newParent();
  }

  std::unique_ptr<host::ParentWindow> newParent() {
    std::string error;
    auto window = host::ParentWindow::create(kWindow.right, kWindow.bottom, error);
    EXPECT_TRUE(window) << error;
    return window;
  }

  Rect rect() {
    vst2::ERect* reported = nullptr;
    EXPECT_EQ(plugin->dispatch(vst2::effEditGetRect, 0, 0, &reported), 1);
    if (!reported) return {};
    if (!rectAddress) rectAddress = reported;
    // The host may keep the pointer: it stays the same while the plug-in lives.
    EXPECT_EQ(reported, rectAddress);
    return {reported->top, reported->left, reported->bottom, reported->right};
  }

  vst2::intptr open(host::ParentWindow& window) { return plugin->dispatch(vst2::effEditOpen, 0, 0, window.handle()); }
  vst2::intptr close() { return plugin->dispatch(vst2::effEditClose); }

  // Whether the editor's picture shows in `window` after the host's idle
  // calls: its background covers the corner, the host's own colour
  // otherwise.
  bool showsEditor(host::ParentWindow& window, bool expected) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
      window.pumpEvents();
      plugin->dispatch(vst2::effEditIdle);
      if ((window.capture().at(5, 5) != host::ParentWindow::kBackground) == expected) return true;
      std::this_thread::sleep_for(host::EditorHost::kIdleInterval);
    }
    return false;
  }

  std::unique_ptr<host::ParentWindow> first;
  vst2::ERect* rectAddress = nullptr;
};

// A host sizes its window from the rectangle before it opens the editor.
TEST_F(BridgeTest, ReportsTheWindowsRectangleBeforeWhileAndAfterOpen) {
  EXPECT_EQ(rect(), kWindow);
  ASSERT_EQ(open(*first), 1);
  EXPECT_EQ(rect(), kWindow);
  EXPECT_EQ(close(), 0);
  EXPECT_EQ(rect(), kWindow);
}

TEST_F(BridgeTest, OpenOpenCloseHidesTheWindowAndAFurtherOpenShowsTheSameOne) {
  ASSERT_EQ(open(*first), 1);
  ASSERT_TRUE(showsEditor(*first, true));
  const std::vector<uintptr_t> created = first->children();
  ASSERT_EQ(created.size(), 1u);

  ASSERT_EQ(open(*first), 1);
  EXPECT_EQ(close(), 0);
  EXPECT_TRUE(showsEditor(*first, false));
  EXPECT_EQ(first->children(), created);
  EXPECT_EQ(rect(), kWindow);

  ASSERT_EQ(open(*first), 1);
  EXPECT_TRUE(showsEditor(*first, true));
  EXPECT_EQ(first->children(), created);

  close();
  close();
  EXPECT_TRUE(first->children().empty());
  EXPECT_EQ(rect(), kWindow);
}

TEST_F(BridgeTest, UnmatchedClosesLeaveTheCountAtZero) {
  for (int i = 0; i < 3; ++i) EXPECT_EQ(close(), 0);
  EXPECT_EQ(plugin->dispatch(vst2::effEditIdle), 0);
  EXPECT_EQ(rect(), kWindow);
  ASSERT_EQ(open(*first), 1);
  EXPECT_EQ(first->children().size(), 1u);
  close();
  EXPECT_TRUE(first->children().empty());
  EXPECT_EQ(rect(), kWindow);
}

TEST_F(BridgeTest, ValuesChangedWhileClosedShowAtTheNextOpen) {
  plugin->setParameter(5, 0.1f);  // before the first open
  ASSERT_EQ(open(*first), 1);
  close();
  plugin->setParameter(6, 0.75f);  // after the last close
  plugin->setProgramName("Closed");
  ASSERT_EQ(open(*first), 1);
  EXPECT_TRUE(showsEditor(*first, true));
  const host::Screenshot shot = first->capture();
  EXPECT_EQ(knobLeftShown(shot, 5), knobLeftFor(0.1f));
  EXPECT_EQ(knobLeftShown(shot, 6), knobLeftFor(0.75f));
  close();
}

TEST_F(BridgeTest, ASecondOpenWithAnotherParentLeavesTheWindowWhereItWas) {
  auto second = newParent();
  ASSERT_EQ(open(*first), 1);
  ASSERT_EQ(open(*second), 1);
  EXPECT_EQ(first->children().size(), 1u);
  EXPECT_TRUE(second->children().empty());
  close();
  EXPECT_EQ(first->children().size(), 1u);
  close();
  EXPECT_TRUE(first->children().empty());
}

TEST_F(BridgeTest, PluginClosedWithItsEditorOpenReleasesTheWindow) {
  ASSERT_EQ(open(*first), 1);
  ASSERT_TRUE(showsEditor(*first, true));
  plugin->close();
  first->pumpEvents();
  EXPECT_TRUE(first->children().empty());
}

TEST_F(BridgeTest, RefusesAParentThatIsGoneAndOpensInTheNextOne) {
  void* gone = first->handle();
  first->destroy();
  EXPECT_EQ(plugin->dispatch(vst2::effEditOpen, 0, 0, gone), 0);
  EXPECT_EQ(rect(), kWindow);
  auto next = newParent();
  ASSERT_EQ(open(*next), 1);
  EXPECT_TRUE(showsEditor(*next, true));
  close();
  EXPECT_TRUE(next->children().empty());
}

}  // namespace
}  // namespace torvix::test
