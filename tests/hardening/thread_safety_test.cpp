// Host automation, the audio thread and the user-interface thread at once,
// each on a thread of its own as hosts run them: parameters (any index, any
// float) and programs change while audio is processed and MIDI controllers
// arrive, and the editor is opened in a real window, idled, asked for its
// rectangle, renamed under and closed; program names are read on worker
// threads while they are renamed. Built with ThreadSanitizer
// (scripts/tsan.sh) every data race is a report that fails the run; in every
// build the audio stays finite and the values stay in range.
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "host/vst2/EditorHost.h"
#include "tests/support/EventBlock.h"
#include "tests/vst2/PluginFixture.h"

namespace torvix::test {
namespace {

constexpr int kEditorCycles = 40;
constexpr int32_t kBlock = 256;
constexpr size_t kEvents = 9;

// A MIDI block as a host lays it out: controllers on several channels and a
// note, the record's two declared pointers followed by the rest.
struct MidiBlock {
  MidiBlock() {
    for (size_t i = 0; i < kEvents; ++i)
      midi[i] = midiEvent(static_cast<uint8_t>(i + 1 == kEvents ? 0x90 : 0xB0 | i), static_cast<uint8_t>(i * 13 % 128),
                          static_cast<uint8_t>(i * 29 % 128));
  }
  std::vector<vst2::VstEvent*> pointers() {
    std::vector<vst2::VstEvent*> out;
    for (vst2::VstMidiEvent& e : midi) out.push_back(reinterpret_cast<vst2::VstEvent*>(&e));
    return out;
  }
  vst2::VstMidiEvent midi[kEvents]{};
  EventBlock block{pointers()};
};

// The editor's thread: a host window when the window system answers, else
// the editor composed without one; either way update races close.
void editorThread(host::Plugin& plugin, std::atomic<bool>& windowed) {
  host::EditorHost editor(plugin);
  std::mt19937 random(5);
  for (int cycle = 0; cycle < kEditorCycles; ++cycle) {
    std::string error;
    if (editor.open(error)) {
      windowed = true;
      editor.run(std::chrono::milliseconds(random() % 40));
      editor.rect();
      plugin.setProgramName("Cycle " + std::to_string(cycle));
      (void)plugin.getProgramName();
      editor.close();
    } else {
      plugin.dispatch(vst2::effEditOpen);
      plugin.dispatch(vst2::effEditIdle);
      plugin.setProgramName("Cycle " + std::to_string(cycle));
      plugin.dispatch(vst2::effEditClose);
    }
    // A careless host: idle and close with nothing open.
    plugin.dispatch(vst2::effEditIdle);
    plugin.dispatch(vst2::effEditClose);
  }
}

TEST_F(PluginTest, AutomationAudioAndEditorOnTheirOwnThreads) {
  plugin->open();
  plugin->setActive(true);
  std::atomic<bool> stop{false};
  std::atomic<bool> finite{true};
  std::atomic<bool> inRange{true};
  std::atomic<bool> windowed{false};

  std::thread automation([&] {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(-0.25f, 1.25f);
    constexpr float kOdd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::denorm_min()};
    for (int i = 0; !stop.load(); ++i) {
      const auto index = static_cast<vst2::int32>(random() % 30) - 2;
      plugin->setParameter(index, i % 16 == 0 ? kOdd[(i / 16) % 4] : unit(random));
      const float back = plugin->getParameter(index);
      if (!(back >= 0.0f && back <= 1.0f)) inRange = false;
      if (i % 64 == 0) plugin->setProgram(static_cast<vst2::int32>(random() % 10) - 1);
    }
  });

  std::thread audio([&] {
    MidiBlock midi;
    std::mt19937 random(13);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    float* inputs[2] = {inL.data(), inR.data()};
    float* outputs[2] = {outL.data(), outR.data()};
    for (int block = 0; !stop.load(); ++block) {
      for (int32_t n = 0; n < kBlock; ++n) {
        inL[static_cast<size_t>(n)] = noise(random);
        inR[static_cast<size_t>(n)] = noise(random);
        outL[static_cast<size_t>(n)] = outR[static_cast<size_t>(n)] = 0.0f;
      }
      if (block % 4 == 0) plugin->dispatch(vst2::effProcessEvents, 0, 0, midi.block.get());
      if (block % 2 == 0) {
        plugin->processReplacing(inputs, outputs, kBlock);
      } else {
        plugin->process(inputs, outputs, kBlock);
      }
      for (int32_t n = 0; n < kBlock; ++n) {
        if (!std::isfinite(outL[static_cast<size_t>(n)]) || !std::isfinite(outR[static_cast<size_t>(n)]))
          finite = false;
      }
    }
  });

  std::thread ui([&] { editorThread(*plugin, windowed); });
  ui.join();
  stop = true;
  automation.join();
  audio.join();

  EXPECT_TRUE(finite.load());
  EXPECT_TRUE(inRange.load());
  RecordProperty("window", windowed.load() ? "host window" : "none: no window system");
}

// A host that lists program names on worker threads while the user renames
// programs: every name read is one that was set, whole. The two names differ
// in length and in every character, so any mix of them shows.
TEST_F(PluginTest, ProgramNamesReadWholeWhileRenamed) {
  const std::string names[2] = {std::string(23, 'A'), std::string(11, 'b')};
  constexpr vst2::int32 kProgram = 3;
  constexpr int kRenames = 20000;
  plugin->setProgram(kProgram);
  plugin->setProgramName(names[0]);
  std::atomic<bool> stop{false};
  std::atomic<long> reads{0};
  std::atomic<bool> torn{false};
  std::string tornText;

  auto reader = [&](bool indexed) {
    while (!stop.load()) {
      const std::string text = indexed ? plugin->getProgramNameIndexed(kProgram) : plugin->getProgramName();
      if (text != names[0] && text != names[1] && !torn.exchange(true)) tornText = text;
      ++reads;
    }
  };
  std::thread current(reader, false);
  std::thread indexed(reader, true);
  // Renames go on until the readers have had their share of the machine.
  int renames = 0;
  while (renames < kRenames || reads.load() < kRenames) plugin->setProgramName(names[++renames % 2]);
  stop = true;
  current.join();
  indexed.join();

  EXPECT_FALSE(torn.load()) << "read \"" << tornText << '"';
  EXPECT_EQ(plugin->getProgramName(), names[renames % 2]);
}

}  // namespace
}  // namespace torvix::test
