// The editor closed and opened on the user-interface thread while other
// threads change parameters and programs and process audio, as hosts do.
// Built with ThreadSanitizer (TORVIX_TSAN) this shows that update never
// writes into a window being released.
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "tests/editor-window/EditorFixture.h"

namespace torvix::test {
namespace {

constexpr int kCycles = 100;
constexpr int kFrames = 64;

TEST_F(EditorTest, CloseRacesUpdatesFromAutomationAndAudioThreads) {
  std::atomic<bool> stop{false};
  std::atomic<bool> finite{true};

  // Host automation: every parameter, and now and then a program.
  std::thread automation([&] {
    for (int i = 0; !stop.load(); ++i) {
      plugin->setParameter(i % 25, float(i % 101) / 100.0f);
      if (i % 97 == 0) plugin->setProgram(i % 8);
    }
  });
  // The audio thread.
  std::thread audio([&] {
    std::vector<float> left(kFrames), right(kFrames), outLeft(kFrames), outRight(kFrames);
    float* inputs[] = {left.data(), right.data()};
    float* outputs[] = {outLeft.data(), outRight.data()};
    for (int block = 0; !stop.load(); ++block) {
      for (int i = 0; i < kFrames; ++i)
        left[size_t(i)] = right[size_t(i)] = std::sin(float(block * kFrames + i) * 0.01f);
      plugin->processReplacing(inputs, outputs, kFrames);
      for (int i = 0; i < kFrames; ++i)
        if (!std::isfinite(outLeft[size_t(i)]) || !std::isfinite(outRight[size_t(i)])) finite = false;
    }
  });

  for (int cycle = 0; cycle < kCycles; ++cycle) {
    openEditor();
    editor->run(std::chrono::milliseconds(cycle % 4 == 0 ? 30 : 0));
    editor->close();
  }
  // And once more open while the values keep changing: the sliders follow.
  openEditor();
  editor->run(std::chrono::milliseconds(100));
  stop = true;
  automation.join();
  audio.join();
  EXPECT_TRUE(finite.load());
  EXPECT_TRUE(slidersFollowThePlugin());
}

}  // namespace
}  // namespace torvix::test
