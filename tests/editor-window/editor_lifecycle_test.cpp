// Hosts that open and close the editor again and again, and hosts that take
// their window away before closing the editor: no crash, no hang, nothing
// left behind in the window system or in memory, and an editor that opens
// again in whatever window the host gives it next.
#include <string>

#include "tests/editor-window/EditorFixture.h"
#include "tests/editor-window/WindowResourceChecks.h"

namespace torvix::test {
namespace {

constexpr int kWarmUpCycles = 50;
constexpr int kCycles = 1000;
constexpr int kDestroyedParentCycles = 200;

class EditorLifecycleTest : public EditorTest {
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
    // The editor lives on without a window until the host closes it: idle
    // calls, its timer and values from the host must all be harmless.
    for (int i = 0; i < 3; ++i) editor->idleOnce();
    plugin->setParameter(0, 0.5f);
    editor->idleOnce();
    editor->close();
  }

  // The host destroys window A without closing the editor, opens it in B,
  // closes it, and opens it in C: the editor lives in B and in C.
  void cycleReopenedAfterParentDestroyed() {
    openEditor();
    editor->idleOnce();
    editor->parent()->destroy();
    editor->idleOnce();
    for (const char* window : {"B", "C"}) {
      openEditor();
      editor->idleOnce();
      ASSERT_EQ(editor->parent()->children().size(), 1u) << "no editor in window " << window;
      editor->close();
    }
  }

  // And the count does see an open editor and its host window.
  void expectEditorWorks(const WindowResources& closed) {
    openEditor();
    plugin->setParameter(2, 0.25f);
    EXPECT_TRUE(knobAt(2, knobLeftFor(0.25f)));
    const WindowResources open = count();
    EXPECT_GT(open.objects, closed.objects) << "open: " << open << "; closed: " << closed;
    editor->close();
  }
};

TEST_F(EditorLifecycleTest, AThousandOpenCloseCyclesLeaveNothingBehind) {
  for (int i = 0; i < kWarmUpCycles; ++i) ASSERT_NO_FATAL_FAILURE(cycle());
  const WindowResources before = count();
  for (int i = 0; i < kCycles; ++i) ASSERT_NO_FATAL_FAILURE(cycle()) << "cycle " << i;
  expectNoGrowth(before, count(), kCycles);
  expectEditorWorks(before);
}

TEST_F(EditorLifecycleTest, HostsDestroyingTheirWindowBeforeCloseLeaveNothingBehind) {
  for (int i = 0; i < kWarmUpCycles; ++i) ASSERT_NO_FATAL_FAILURE(cycleWithParentDestroyedFirst());
  const WindowResources before = count();
  for (int i = 0; i < kDestroyedParentCycles; ++i)
    ASSERT_NO_FATAL_FAILURE(cycleWithParentDestroyedFirst()) << "cycle " << i;
  expectNoGrowth(before, count(), kDestroyedParentCycles);
  expectEditorWorks(before);
}

TEST_F(EditorLifecycleTest, OpensInTheNextWindowAfterTheHostDestroyedItsWindowWithoutClosing) {
  openEditor();
  editor->idleOnce();
  editor->parent()->destroy();
  for (int i = 0; i < 3; ++i) editor->idleOnce();
  {
    SCOPED_TRACE("window B, while the editor was never closed");
    openEditor();
    expectSlidersWork();
    editor->close();
  }
  {
    SCOPED_TRACE("window C, after a close");
    openEditor();
    expectSlidersWork();
    // The last close releases the editor's window rather than hiding it.
    plugin->dispatch(vst2::effEditClose);
    EXPECT_TRUE(editor->parent()->children().empty()) << "the last close did not close the editor";
    editor->close();
  }
}

TEST_F(EditorLifecycleTest, ReopeningAfterADestroyedWindowLeavesNothingBehind) {
  for (int i = 0; i < kWarmUpCycles; ++i) ASSERT_NO_FATAL_FAILURE(cycleReopenedAfterParentDestroyed());
  const WindowResources before = count();
  for (int i = 0; i < kDestroyedParentCycles; ++i)
    ASSERT_NO_FATAL_FAILURE(cycleReopenedAfterParentDestroyed()) << "cycle " << i;
  expectNoGrowth(before, count(), kDestroyedParentCycles);
  expectEditorWorks(before);
}

TEST_F(EditorLifecycleTest, AnEditorWithoutItsWindowKeepsItsSizeUntilClosed) {
  openEditor();
  editor->parent()->destroy();
  // Idle calls and values from the host while only the editor's own
  // picture is left: nothing is shown and nothing breaks.
  for (int i = 0; i < 10; ++i) {
    plugin->setParameter(i, 0.1f * float(i));
    editor->run(std::chrono::milliseconds(30));
  }
  const vst2::ERect open = editor->rect();
  EXPECT_EQ(open.bottom, 390);
  EXPECT_EQ(open.right, 358);
  editor->close();
  const vst2::ERect closed = editor->rect();
  EXPECT_EQ(closed.bottom, 390);
  EXPECT_EQ(closed.right, 358);
}

// The window class of the Windows build is registered by the library and
// unregistered when it unloads; a stale class would refuse the next load's.
TEST(EditorLibrary, OpensItsEditorAgainAfterBeingUnloadedAndLoadedAgain) {
  for (int load = 0; load < 3; ++load) {
    SCOPED_TRACE("load " + std::to_string(load));
    std::string error;
    auto module = host::Module::load(pluginPath(), error);
    ASSERT_TRUE(module) << error;
    auto instance = host::Plugin::create(*module);
    ASSERT_TRUE(instance);
    instance->open();
    {
      host::EditorHost editor(*instance);
      ASSERT_TRUE(editor.open(error)) << error;
      editor.run(std::chrono::milliseconds(60));
      EXPECT_EQ(editor.parent()->children().size(), 1u);
      editor.close();
    }
    instance.reset();
    module.reset();
  }
}

}  // namespace
}  // namespace torvix::test
