// The CLAP instance on a host's two threads at once: the audio thread
// processes blocks with parameter events and drains the editor's gestures,
// while the main thread drags sliders in a real window, services the host's
// timer, reads values and texts, saves and loads state and loads presets.
// Built with ThreadSanitizer (scripts/tsan.sh) every data race is a report
// that fails the run; in every build the audio stays finite, the values in
// range and the editor's gestures reach the host whole and in order.
#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "host/clap/ClapEditorHost.h"
#include "tests/clap/ClapFixture.h"
#include "tests/support/WetSliderDrag.h"

namespace torvix::test {
namespace {

constexpr uint32_t kBlock = 256;
constexpr int kMainRounds = 60;

TEST_F(ClapTest, AudioAndMainThreadsTogether) {
  auto clap = runningClap(48000.0, kBlock);
  ASSERT_TRUE(clap);
  std::atomic<bool> stop{false};
  std::atomic<bool> finite{true};
  std::atomic<bool> ordered{true};
  std::atomic<int> gestures{0};

  std::thread audio([&] {
    std::mt19937 random(17);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    float* inputs[2] = {inL.data(), inR.data()};
    float* outputs[2] = {outL.data(), outR.data()};
    host::InputEvents events;
    host::OutputEvents out;
    bool inGesture = false;
    while (!stop.load()) {
      for (uint32_t n = 0; n < kBlock; ++n) {
        inL[n] = noise(random);
        inR[n] = noise(random);
      }
      events.clear();
      for (uint32_t t = 0; t < kBlock; t += 64)
        events.addParamValue(t, static_cast<clap_id>(random() % 24), noise(random));
      out.clear();
      clap->process(inputs, outputs, kBlock, &events, &out);
      for (uint32_t n = 0; n < kBlock; ++n)
        if (!std::isfinite(outL[n]) || !std::isfinite(outR[n])) finite = false;
      for (const host::OutputEvent& e : out.events()) {
        if (!e.wellFormed) ordered = false;
        if (e.type == CLAP_EVENT_PARAM_GESTURE_BEGIN) {
          if (inGesture) ordered = false;
          inGesture = true;
        } else if (e.type == CLAP_EVENT_PARAM_GESTURE_END) {
          if (!inGesture) ordered = false;
          inGesture = false;
          ++gestures;
        } else if (e.type == CLAP_EVENT_PARAM_VALUE && !inGesture) {
          ordered = false;
        }
      }
    }
  });

  host::ClapEditorHost editor(*clap);
  std::string error;
  const bool windowed = editor.open(error);
  std::mt19937 random(19);
  for (int round = 0; round < kMainRounds; ++round) {
    if (windowed) dragWetSlider(editor);
    for (clap_id id = 0; id < 22; ++id) {
      const double v = clap->paramValue(id).value_or(-1.0);
      if (!(v >= 0.0 && v <= 1.0)) ADD_FAILURE() << "parameter " << id << " at " << v;
      (void)clap->valueToText(id, v);
    }
    if (round % 3 == 0) {
      const auto saved = clap->saveState();
      if (!saved || !clap->loadState(*saved)) ADD_FAILURE() << "state round " << round;
    }
    if (round % 5 == 0)
      clap->loadPreset(CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, std::to_string(random() % 8).c_str());
    if (round % 20 == 19 && windowed) {
      editor.close();
      if (!editor.open(error)) ADD_FAILURE() << error;
    }
  }
  if (windowed) editor.close();
  // The last gestures reach the audio thread's next blocks.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  stop = true;
  audio.join();

  EXPECT_TRUE(finite.load());
  EXPECT_TRUE(ordered.load());
  if (windowed) {
    EXPECT_EQ(gestures.load(), kMainRounds) << "every drag told once, whole";
  }
  EXPECT_TRUE(clap->requests().wrongThread.empty());
  RecordProperty("window", windowed ? "host window" : "none: " + error);
}

}  // namespace
}  // namespace torvix::test
