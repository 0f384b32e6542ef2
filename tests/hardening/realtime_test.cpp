// The audio routines, and everything a host may call on its audio thread
// (parameters, programs and their names, MIDI blocks), take nothing from the
// heap and no lock: either can stall the audio thread for as long as the
// system or another thread likes. Checked
// with the editor closed and with it open (composed without a window system).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "formats/vst2/Vst2Plugin.h"
#include "tests/hardening/RealtimeProbe.h"
#include "tests/support/EventBlock.h"

namespace torvix::test {
namespace {

constexpr int32_t kBlock = 512;

vst2::intptr VST_CALL quietHost(vst2::AEffect*, vst2::int32 opcode, vst2::int32, vst2::intptr, void*, float) {
  return opcode == vst2::audioMasterVersion ? 2400 : 0;
}

struct Operation {
  std::string name;
  std::function<void()> call;
};

class Realtime : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    effect = (new Vst2Plugin(quietHost))->effect();
    if (GetParam()) {
      ASSERT_EQ(dispatch(vst2::effEditOpen), 1);
    }
    std::mt19937 random(3);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    for (auto* channel : {&inL, &inR, &outL, &outR}) {
      channel->resize(kBlock);
      for (float& x : *channel) x = noise(random);
    }
    // Controllers, notes, pitch bend, a SysEx and a null.
    std::vector<vst2::VstEvent*> pointers;
    for (int32_t i = 0; i < 12; ++i) {
      const uint8_t status[] = {0xB0, 0x90, 0x80, 0xE0};
      vst2::VstMidiEvent& e = midi[static_cast<size_t>(i)];
      e = midiEvent(status[i % 4], static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i * 11));
      if (i == 11) e.type = vst2::kVstSysExType;
      pointers.push_back(reinterpret_cast<vst2::VstEvent*>(&e));
    }
    pointers.push_back(nullptr);
    block = std::make_unique<EventBlock>(pointers);
  }

  void TearDown() override { dispatch(vst2::effClose); }

  vst2::intptr dispatch(vst2::int32 opcode, vst2::int32 index = 0, vst2::intptr value = 0, void* ptr = nullptr) {
    return effect->dispatcher(effect, opcode, index, value, ptr, 0.0f);
  }

  std::vector<Operation> operations() {
    return {
        {"processReplacing",
         [this] {
           float* inputs[2] = {inL.data(), inR.data()};
           float* outputs[2] = {outL.data(), outR.data()};
           for (int b = 0; b < 16; ++b) effect->processReplacing(effect, inputs, outputs, kBlock);
         }},
        {"process",
         [this] {
           float* inputs[2] = {inL.data(), inR.data()};
           float* outputs[2] = {outL.data(), outR.data()};
           for (int b = 0; b < 16; ++b) effect->process(effect, inputs, outputs, kBlock);
         }},
        {"setParameter",
         [this] {
           constexpr float kValues[] = {0.5f, 0.0f, 1.0f, 2.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()};
           for (int32_t i = -1; i <= kSlotCount; ++i)
             for (float v : kValues) effect->setParameter(effect, i, v);
         }},
        {"getParameter",
         [this] {
           volatile float sum = 0.0f;
           for (int32_t i = -1; i <= kNumParams; ++i) sum = sum + effect->getParameter(effect, i);
         }},
        {"setProgram",
         [this] {
           for (int32_t p = 0; p < kProgramCount; ++p) dispatch(vst2::effSetProgram, 0, p);
         }},
        {"processEvents", [this] { dispatch(vst2::effProcessEvents, 0, 0, block->get()); }},
        // Hosts list program names on worker threads, some on the audio thread.
        {"programNames",
         [this] {
           char text[vst2::kVstMaxProgNameLen];
           dispatch(vst2::effGetProgramName, 0, 0, text);
           for (int32_t p = 0; p < kProgramCount; ++p) dispatch(vst2::effGetProgramNameIndexed, p, 0, text);
         }},
    };
  }

  vst2::AEffect* effect = nullptr;
  std::vector<float> inL, inR, outL, outR;
  vst2::VstMidiEvent midi[12]{};
  // Built before the probe starts: the builder allocates.
  std::unique_ptr<EventBlock> block;
};

TEST_P(Realtime, NoAllocationAndNoLock) {
  for (const Operation& op : operations()) {
    RealtimeCounts counts;
    {
      RealtimeProbe probe;
      op.call();
      counts = probe.counts();
    }
    EXPECT_EQ(counts.allocations, 0) << op.name;
    EXPECT_EQ(counts.releases, 0) << op.name;
    EXPECT_EQ(counts.locks, 0) << op.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Editor, Realtime, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "Open" : "Closed"; });

// The probe itself must see what it is there to catch, or the test above
// proves nothing.
// Keeps the compiler from eliding an allocation and its release.
void* volatile escaped = nullptr;

TEST(RealtimeProbeTest, SeesAllocationsReleasesAndLocks) {
  RealtimeCounts counts;
  {
    RealtimeProbe probe;
    auto* values = new std::vector<int>(100);  // the object and its buffer
    escaped = values;
    delete values;
    escaped = std::malloc(16);
    std::free(escaped);
    std::mutex mutex;
    mutex.lock();
    mutex.unlock();
    counts = probe.counts();
  }
  EXPECT_EQ(counts.allocations, 3);
  EXPECT_EQ(counts.releases, 3);
  EXPECT_EQ(counts.locks, 1);
}

}  // namespace
}  // namespace torvix::test
