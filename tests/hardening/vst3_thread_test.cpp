// The VST 3 processor and controller on a host's two threads at once: the
// audio thread processes blocks with parameter changes (the host's own and
// the edits the controller reported), toggling setProcessing now and then,
// while the main thread drags sliders in a real window, services the run
// loop, sets and reads values and texts, saves and loads both sides' state
// and selects programs. Built with ThreadSanitizer (scripts/tsan.sh) every
// data race is a report that fails the run; in every build the audio stays
// finite, the values in range and every edit reaches the host whole, in
// order and on the main thread.
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/vst3/Vst3EditorHost.h"
#include "tests/editor-window/EditorFixture.h"
#include "tests/support/WetSliderDrag.h"
#include "tests/vst3/Vst3Fixture.h"

namespace torvix::test {
namespace {

constexpr int32_t kBlock = 256;
constexpr int kMainRounds = 60;

// The host's hand-over of edits from the main thread to the next block.
class EditQueue {
 public:
  void push(vst3::ParamID id, double value) {
    std::lock_guard lock(mutex_);
    edits_.emplace_back(id, value);
  }
  std::vector<std::pair<vst3::ParamID, double>> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(edits_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<std::pair<vst3::ParamID, double>> edits_;
};

// The host's window shows the editor: on Linux the view maps its window
// once the host's run loop has serviced it.
bool shown(host::Vst3EditorHost& editor) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < end) {
    editor.idleOnce();
    if (knobLeftShown(editor.parent()->capture(), 0) >= 0) return true;
    std::this_thread::sleep_for(host::Vst3EditorHost::kLoopInterval);
  }
  return false;
}

TEST_F(Vst3Test, AudioAndMainThreadsTogether) {
  auto vst3 = runningVst3(48000.0, kBlock);
  ASSERT_TRUE(vst3);
  const vst3::ParameterInfo program = programParameter(*vst3);
  std::atomic<bool> stop{false};
  std::atomic<bool> finite{true};
  std::atomic<bool> refused{false};
  EditQueue edits;

  std::thread audio([&] {
    std::mt19937 random(17);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    float* inputs[2] = {inL.data(), inR.data()};
    float* outputs[2] = {outL.data(), outR.data()};
    auto changes = host::makeHostObject<host::ParameterChanges>();
    for (int block = 0; !stop.load(); ++block) {
      for (int32_t n = 0; n < kBlock; ++n) {
        inL[static_cast<size_t>(n)] = noise(random);
        inR[static_cast<size_t>(n)] = noise(random);
      }
      changes->clear();
      for (const auto& [id, value] : edits.take()) changes->add(id, 0, value);
      for (int32_t t = 0; t < kBlock; t += 64)
        changes->add(static_cast<vst3::ParamID>(random() % 22), t, (noise(random) + 1.0f) / 2.0f);
      if (block % 50 == 7) changes->add(program.id, kBlock / 2, static_cast<double>(random() % 8) / 7.0);
      if (block % 40 == 39) {
        // Hosts may toggle processing from the audio thread.
        if (vst3->processor()->setProcessing(0) != vst3::kResultOk ||
            vst3->processor()->setProcessing(1) != vst3::kResultOk)
          refused = true;
      }
      if (vst3->process(inputs, outputs, kBlock, changes.get()) != vst3::kResultOk) refused = true;
      for (int32_t n = 0; n < kBlock; ++n)
        if (!std::isfinite(outL[static_cast<size_t>(n)]) || !std::isfinite(outR[static_cast<size_t>(n)]))
          finite = false;
    }
  });

  host::Vst3EditorHost editor(*vst3);
  std::string error;
  const bool windowed = editor.open(error) && shown(editor);
  std::mt19937 random(19);
  size_t told = 0;
  for (int round = 0; round < kMainRounds; ++round) {
    if (windowed) dragWetSlider(editor);
    const auto calls = vst3->handler().calls();
    for (; told < calls.size(); ++told)
      if (calls[told].kind == host::HandlerCall::Perform)
        edits.push(static_cast<vst3::ParamID>(calls[told].id), calls[told].value);
    for (vst3::ParamID id = 0; id < 22; ++id) {
      const double v = vst3->value(id);
      if (!(v >= 0.0 && v <= 1.0)) ADD_FAILURE() << "parameter " << id << " at " << v;
      (void)vst3->valueText(id, v);
    }
    vst3->setValue(static_cast<vst3::ParamID>(random() % 22), static_cast<double>(random() % 1000) / 1000.0);
    if (round % 3 == 0) {
      const auto saved = vst3->componentState();
      const auto own = vst3->controllerState();
      if (!saved || !own || !vst3->loadState(*saved, &*own)) ADD_FAILURE() << "state round " << round;
    }
    if (round % 5 == 0) {
      const double value = static_cast<double>(random() % 8) / 7.0;
      vst3->setValue(program.id, value);
      edits.push(program.id, value);
    }
    if (round % 20 == 19 && windowed) {
      editor.close();
      if (!editor.open(error) || !shown(editor)) ADD_FAILURE() << error;
    }
  }
  if (windowed) editor.close();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  stop = true;
  audio.join();

  EXPECT_TRUE(finite.load());
  EXPECT_FALSE(refused.load()) << "a block or a processing switch refused";
  EXPECT_TRUE(vst3->handler().wrongThread().empty()) << vst3->handler().wrongThread().front();
  if (windowed) {
    int begins = 0, ends = 0;
    bool inEdit = false, ordered = true;
    for (const host::HandlerCall& call : vst3->handler().calls()) {
      if (call.kind == host::HandlerCall::Begin) {
        ordered &= !inEdit;
        inEdit = true;
        ++begins;
      } else if (call.kind == host::HandlerCall::End) {
        ordered &= inEdit;
        inEdit = false;
        ++ends;
      } else if (call.kind == host::HandlerCall::Perform) {
        ordered &= inEdit;
      }
    }
    EXPECT_TRUE(ordered) << "begin, perform, end";
    EXPECT_EQ(begins, kMainRounds) << "every drag told once, whole";
    EXPECT_EQ(ends, kMainRounds);
  }
  RecordProperty("window", windowed ? "host window" : "none: " + error);
}

}  // namespace
}  // namespace torvix::test
