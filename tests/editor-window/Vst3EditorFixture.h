// The built VST 3 bundle with its editor embedded in a real host window by
// the project's VST 3 host, which services the plug-in's run-loop timers and
// descriptors on this thread as a host's main loop does.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "host/vst3/Vst3EditorHost.h"
#include "tests/editor-window/EditorFixture.h"
#include "tests/vst3/Vst3Fixture.h"

namespace torvix::test {

class Vst3EditorTest : public Vst3Test {
 protected:
  using Clock = std::chrono::steady_clock;

  void SetUp() override {
    Vst3Test::SetUp();
    vst3 = newVst3();
    ASSERT_TRUE(vst3);
    editor = std::make_unique<host::Vst3EditorHost>(*vst3);
  }
  void TearDown() override {
    editor.reset();
    vst3.reset();
  }

  void openEditor() {
    std::string error;
    ASSERT_TRUE(editor->open(error)) << error;
  }

  // Sets a value as a host does: on the controller.
  void hostSets(vst3::ParamID param, double value) { vst3->setValue(param, value); }

  float value(vst3::ParamID param) { return static_cast<float>(vst3->value(param)); }

  template <typename Shows>
  bool eventually(Shows shows) {
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < end) {
      editor->idleOnce();
      if (shows(editor->parent()->capture())) return true;
      std::this_thread::sleep_for(host::Vst3EditorHost::kLoopInterval);
    }
    return false;
  }

  bool knobAt(int index, int left) {
    return eventually([&](const host::Screenshot& shot) { return knobLeftShown(shot, index) == left; });
  }

  std::unique_ptr<host::Vst3Instance> vst3;
  std::unique_ptr<host::Vst3EditorHost> editor;
};

}  // namespace torvix::test
