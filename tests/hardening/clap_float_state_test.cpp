// The CLAP module under hosts whose threads are in another floating-point
// state (see HostFloatStates.h): every call through the built module is made
// under the host's state; none may trap, every answer, text, state byte and
// output sample must be bit-identical to the run in the default state, and
// after every call the host's MXCSR and x87 control word must be as before.
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tests/clap/ClapFixture.h"
#include "tests/support/HostFloatStates.h"
#include "tests/support/PortableSignal.h"

namespace torvix::test {
namespace {

constexpr uint32_t kBlock = 512;
// Integer division: 88200 / 512 gives 172 whole blocks, or 88064 frames for each program.
constexpr int kProgramBlocks = 2 * 44100 / static_cast<int>(kBlock);

// Drives the module through one fixed script and records what it answers. Two runs are comparable
// only if they append to the session in the same order, so nothing in the script may depend on the
// floating-point state. Use a new object for each run: run() empties the session but does not
// restart signal_.
class ClapHostRun : HostStateRun {
 public:
  ClapHostRun(const host::ClapModule& module, const Registers& state) : HostStateRun(state), module_(module) {}

  HostStateSession run() {
    session_ = {};
    parameters();
    for (int program = 0; program < 8; ++program) programAudio(program);
    return session_;
  }

 private:
  // Returns null instead of asserting, because gtest's ASSERT macros need a function returning
  // void; the callers assert on the pointer.
  std::unique_ptr<host::ClapInstance> instance() {
    std::unique_ptr<host::ClapInstance> clap;
    call("create_plugin", [&] { clap = host::ClapInstance::create(module_); });
    if (!clap) return nullptr;
    call("init", [&] { clap->init(); });
    return clap;
  }

  void parameters() {
    auto clap = instance();
    ASSERT_TRUE(clap);
    // Values that stress the narrowing to float: 1e300 lies beyond its range and -3.4e38 just
    // inside, float's denorm_min is an ordinary double that becomes denormal as a float, and
    // double's denorm_min is too small for float altogether.
    const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                             static_cast<double>(signallingNaN()),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             1e300,
                             -3.4e38,
                             static_cast<double>(std::numeric_limits<float>::denorm_min()),
                             std::numeric_limits<double>::denorm_min(),
                             0.37};
    for (const clap_id id : {0u, 3u, 8u, 2u, 14u}) {
      for (const double value : values) {
        host::InputEvents in;
        in.addParamValue(0, id, value);
        host::OutputEvents out;
        call("params.flush", [&] { clap->flush(in, out); });
        double now = 0.0;
        // A refused read is recorded as -1, so that a refusal in one state and an answer in the
        // other show up as a difference.
        call("params.get_value", [&] { now = clap->paramValue(id).value_or(-1.0); });
        session_.answers.push_back(static_cast<float>(now));
        std::string text;
        // Formats the value as it was sent, not the one just read back, so the text conversion
        // meets the NaNs and infinities itself.
        call("params.value_to_text", [&] { text = clap->valueToText(id, value).value_or("<refused>"); });
        session_.texts.push_back(text);
      }
    }
    call("state.save", [&] { session_.bytes = clap->saveState().value_or(std::vector<uint8_t>{}); });
    bool loaded = false;
    // Loads the bytes saved just above into the same instance; success goes into the answers as 1
    // or 0.
    call("state.load", [&] { loaded = clap->loadState(session_.bytes); });
    session_.answers.push_back(loaded ? 1.0f : 0.0f);
  }

  // Follows CLAP's life cycle: the preset is loaded while inactive, then activate,
  // start_processing, the blocks, and the same steps undone in reverse. signal_ runs on from one
  // program to the next.
  void programAudio(int program) {
    auto clap = instance();
    ASSERT_TRUE(clap);
    const std::string key = std::to_string(program);
    call("preset_load.from_location",
         [&] { clap->loadPreset(CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, key.c_str()); });
    call("activate", [&] { clap->activate(48000.0, 1, kBlock); });
    call("start_processing", [&] { clap->startProcessing(); });
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    float* inputs[2] = {inL.data(), inR.data()};
    float* outputs[2] = {outL.data(), outR.data()};
    for (int b = 0; b < kProgramBlocks; ++b) {
      signal_.fill(inL.data(), inR.data(), static_cast<int32_t>(kBlock));
      // The events sit at frame 170 of blocks 5, 21, 37 and so on up to 165, alternating between
      // NaN (5, 37, ...) and 0.75 (21, 53, ...).
      host::InputEvents events;
      // A sweep of the stage count inside the blocks, NaN now and then.
      if (b % 16 == 5)
        events.addParamValue(kBlock / 3, 3, b % 32 == 5 ? std::numeric_limits<double>::quiet_NaN() : 0.75);
      call("process", [&] { clap->process(inputs, outputs, kBlock, &events); });
      // Each block adds 512 left samples, then 512 right. After the 46 answers from parameters(),
      // block b of program p starts at index 46 + p * 176128 + b * 1024, which helps to place a
      // mismatch.
      session_.answers.insert(session_.answers.end(), outL.begin(), outL.end());
      session_.answers.insert(session_.answers.end(), outR.begin(), outR.end());
    }
    call("stop_processing", [&] { clap->stopProcessing(); });
    call("deactivate", [&] { clap->deactivate(); });
    // Reset inside call, so that destruction also runs under the host's state instead of at the
    // end of the scope.
    call("destroy", [&] { clap.reset(); });
  }

  const host::ClapModule& module_;
  PortableSignal signal_;
};

class ClapHostFloatState : public ClapTest, public ::testing::WithParamInterface<HostState> {
 protected:
  // The default-state run is made once, on first use, and shared by the tests of all states. It
  // must stay inside a function, as it dereferences clapModule.
  static const HostStateSession& reference() {
    static const HostStateSession session = ClapHostRun(*clapModule, kDefault).run();
    return session;
  }
};

TEST_P(ClapHostFloatState, ChangesNoResultAndIsGivenBack) {
  ASSERT_TRUE(trapsReported);
  expectSameAsDefaultState(ClapHostRun(*clapModule, GetParam().registers).run(), reference(), 500);
}

// gtest needs these names to be unique and made of letters, digits and underscores, which binds
// the names in kHostStates.
INSTANTIATE_TEST_SUITE_P(States, ClapHostFloatState, ::testing::ValuesIn(kHostStates),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace torvix::test
