// The built CLAP plug-in with its editor embedded in a real host window by
// the project's CLAP host, which services the plug-in's timers on this
// thread as a host's main loop does.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "host/clap/ClapEditorHost.h"
#include "tests/clap/ClapFixture.h"
#include "tests/editor-window/EditorFixture.h"

namespace torvix::test {

class ClapEditorTest : public ClapTest {
 protected:
  using Clock = std::chrono::steady_clock;

  void SetUp() override {
    ClapTest::SetUp();
    clap = newClap();
    ASSERT_TRUE(clap);
    editor = std::make_unique<host::ClapEditorHost>(*clap);
  }
  void TearDown() override {
    editor.reset();
    clap.reset();
  }

  void openEditor() {
    std::string error;
    ASSERT_TRUE(editor->open(error)) << error;
  }

  // Sets a value as a host does when it is not processing.
  void hostSets(clap_id param, double value) {
    host::InputEvents in;
    in.addParamValue(0, param, value);
    host::OutputEvents out;
    clap->flush(in, out);
  }

  float value(clap_id param) { return static_cast<float>(*clap->paramValue(param)); }

  template <typename Shows>
  bool eventually(Shows shows) {
    return eventuallyShows(*editor, host::ClapEditorHost::kLoopInterval, shows);
  }

  bool knobAt(int index, int left) {
    return eventually([&](const host::Screenshot& shot) { return knobLeftShown(shot, index) == left; });
  }

  std::unique_ptr<host::ClapInstance> clap;
  std::unique_ptr<host::ClapEditorHost> editor;
};

}  // namespace torvix::test
