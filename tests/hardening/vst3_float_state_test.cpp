// The VST 3 module under hosts whose threads are in another floating-point
// state (see HostFloatStates.h): every call through the built bundle is made
// under the host's state; none may trap, every answer, text, state byte and
// output sample must be bit-identical to the run in the default state, and
// after every call the host's MXCSR and x87 control word must be as before.
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/HostFloatStates.h"
#include "tests/support/PortableSignal.h"
#include "tests/vst3/Vst3Fixture.h"

namespace torvix::test {
namespace {

constexpr int32_t kBlock = 512;
// Integer division rounds down: 88200 / 512 gives 172 blocks, so each program renders 88064 frames
// per channel.
constexpr int kProgramBlocks = 2 * 44100 / kBlock;

// One whole run under one register state, gathered in session_. The entries carry no labels and
// are known only by their position, so every run has to push in the same order. With 5 ids and 7
// values, parameters() pushes 35 texts and 71 answers, so the audio of program 0 starts at
// answers[71].
class Vst3HostRun : HostStateRun {
 public:
  Vst3HostRun(const host::Vst3Module& module, const Registers& state) : HostStateRun(state), module_(module) {}

  HostStateSession run() {
    session_ = {};
    parameters();
    for (int program = 0; program < 8; ++program) programAudio(program);
    return session_;
  }

 private:
  std::unique_ptr<host::Vst3Instance> instance() {
    std::unique_ptr<host::Vst3Instance> vst3;
    std::string error;
    call("create and initialize", [&] { vst3 = host::Vst3Instance::create(module_, error); });
    return vst3;
  }

  void parameters() {
    auto vst3 = instance();
    // A failed ASSERT leaves only this function; run() still goes on to the programs.
    ASSERT_TRUE(vst3);
    // Only 0.37 lies in the normalized range. 1e300 is beyond what a float can hold while -3.4e38
    // still just fits, so narrowing to float overflows for the one and not for the other.
    const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                             static_cast<double>(signallingNaN()),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             1e300,
                             -3.4e38,
                             0.37};
    for (const vst3::ParamID id : {0u, 3u, 8u, 2u, 14u}) {
      for (const double value : values) {
        call("setParamNormalized", [&] { vst3->setValue(id, value); });
        auto changes = host::makeHostObject<host::ParameterChanges>();
        changes->add(id, 0, value);
        call("process (flush)", [&] { vst3->flush(*changes); });
        double now = 0.0;
        call("getParamNormalized", [&] { now = vst3->value(id); });
        session_.answers.push_back(static_cast<float>(now));
        std::string text;
        // A refusal is kept as a text of its own, so one that happens in a single state shows as a
        // difference. It is then parsed like any other text.
        call("getParamStringByValue", [&] { text = vst3->valueText(id, value).value_or("<refused>"); });
        session_.texts.push_back(text);
        double typed = -1.0;
        call("getParamValueByString", [&] { typed = vst3->textValue(id, text).value_or(-1.0); });
        session_.answers.push_back(static_cast<float>(typed));
      }
    }
    call("component getState", [&] { session_.bytes = vst3->componentState().value_or(std::vector<uint8_t>{}); });
    bool loaded = false;
    call("setState and setComponentState", [&] { loaded = vst3->loadState(session_.bytes); });
    session_.answers.push_back(loaded ? 1.0f : 0.0f);
  }

  void programAudio(int program) {
    auto vst3 = instance();
    ASSERT_TRUE(vst3);
    const auto selector = vst3->parameterWithFlags(vst3::kParamIsProgramChange);
    ASSERT_TRUE(selector);
    auto changes = host::makeHostObject<host::ParameterChanges>();
    // The cast comes before the division to keep the fraction: with a stepCount of 7, program 3
    // becomes 3 / 7, about 0.43.
    changes->add(selector->id, 0, static_cast<double>(program) / selector->stepCount);
    call("program change (flush)", [&] { vst3->flush(*changes); });
    call("setupProcessing, setActive, setProcessing", [&] { vst3->start(48000.0, kBlock); });
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    float* inputs[2] = {inL.data(), inR.data()};
    float* outputs[2] = {outL.data(), outR.data()};
    for (int b = 0; b < kProgramBlocks; ++b) {
      signal_.fill(inL.data(), inR.data(), kBlock);
      // The list is reused, so the last block's points have to go first. Blocks 5 and 37 then send
      // NaN, and 21 and 53 send 0.75, at sample 512 / 3 = 170.
      changes->clear();
      // A sweep of the stage count inside the blocks, NaN now and then.
      if (b % 16 == 5) changes->add(3, kBlock / 3, b % 32 == 5 ? std::numeric_limits<double>::quiet_NaN() : 0.75);
      call("process", [&] { vst3->process(inputs, outputs, kBlock, changes->empty() ? nullptr : changes.get()); });
      session_.answers.insert(session_.answers.end(), outL.begin(), outL.end());
      session_.answers.insert(session_.answers.end(), outR.begin(), outR.end());
    }
    call("setProcessing(false), setActive(false)", [&] { vst3->stop(); });
    // Reset inside call() so that the teardown is checked too; left to the end of the function, it
    // would run outside the host's state.
    call("terminate and release", [&] { vst3.reset(); });
  }

  const host::Vst3Module& module_;
  PortableSignal signal_;
};

class Vst3HostFloatState : public Vst3Test, public ::testing::WithParamInterface<HostState> {
 protected:
  // Computed on first use and then shared by the tests of all states. vst3Module is dereferenced
  // at that moment, so it has to be loaded by then.
  static const HostStateSession& reference() {
    static const HostStateSession session = Vst3HostRun(*vst3Module, kDefault).run();
    return session;
  }
};

TEST_P(Vst3HostFloatState, ChangesNoResultAndIsGivenBack) {
  ASSERT_TRUE(trapsReported);
  expectSameAsDefaultState(Vst3HostRun(*vst3Module, GetParam().registers).run(), reference(), 500);
}

// GoogleTest takes only letters, digits and underscores in these names, and no duplicates, so the
// names in kHostStates have to keep to that.
INSTANTIATE_TEST_SUITE_P(States, Vst3HostFloatState, ::testing::ValuesIn(kHostStates),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace torvix::test
