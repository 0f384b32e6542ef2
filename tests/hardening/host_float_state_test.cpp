// Hosts whose threads are in another floating-point state than the default:
// exceptions unmasked, other rounding modes, denormals treated as zero, the
// x87 unit at 24 or 53 bits. Every call goes through the built library under
// the host's state: none may trap, every answer and every output sample must
// be bit-identical to the run in the default state, and after every call the
// host's MXCSR and x87 control word must be what they were before it.
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "model/Parameters.h"
#include "tests/support/HostFloatStates.h"
#include "tests/support/PortableSignal.h"
#include "tests/vst2/PluginFixture.h"

namespace torvix::test {
namespace {

constexpr int32_t kBlock = 512;
constexpr int32_t kProgramBlocks = 3 * 44100 / kBlock;

// One session as a host in `state` runs it.
class HostRun : HostStateRun {
 public:
  HostRun(const host::Module& module, const Registers& state) : HostStateRun(state), module_(module) {}

  HostStateSession run() {
    session_ = {};
    parameters();
    programs();
    specialInput();
    for (int32_t program = 0; program < 8; ++program) programAudio(program);
    return session_;
  }

 private:
  std::unique_ptr<host::Plugin> instance() {
    std::unique_ptr<host::Plugin> plugin;
    call("VSTPluginMain", [&] { plugin = host::Plugin::create(module_); });
    if (!plugin) return nullptr;
    call("effOpen", [&] { plugin->open(); });
    call("effMainsChanged", [&] { plugin->setActive(true); });
    return plugin;
  }

  void answer(host::Plugin& plugin, int32_t index) {
    long double value = 0.0L;
    call("getParameter " + std::to_string(index), [&] { value = wholeAnswer(plugin, index); });
    session_.answers.push_back(static_cast<float>(value));
  }

  // On win32 the answer comes on the x87 stack, where a host that unmasks
  // underflow traps in its own store of a subnormal float, whatever the
  // plug-in did. There the answer is taken off the stack whole (a float and
  // a long double come back in the same register) and rounded to a float
  // in the test's own state.
  static long double wholeAnswer(host::Plugin& plugin, int32_t index) {
#if defined(__i386__)
    using WholeGetParameter = long double(VST_CALL*)(vst2::AEffect*, vst2::int32);
    vst2::AEffect& effect = plugin.effect();
    const auto get = reinterpret_cast<WholeGetParameter>(reinterpret_cast<void (*)()>(effect.getParameter));
    return get(&effect, index);
#else
    return plugin.getParameter(index);
#endif
  }

  void parameters() {
    auto plugin = instance();
    ASSERT_TRUE(plugin);
    const float values[] = {std::numeric_limits<float>::quiet_NaN(),
                            signallingNaN(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            3.4e38f,
                            -3.4e38f,
                            std::numeric_limits<float>::denorm_min(),
                            0.37f};
    for (const int32_t index :
         {int32_t{ParamWet}, int32_t{ParamBands}, int32_t{ParamInitialPhaseSpeed}, int32_t{ParamLimit}, int32_t{40}}) {
      for (const float value : values) {
        call("setParameter " + std::to_string(index), [&] { plugin->setParameter(index, value); });
        answer(*plugin, index);
      }
    }
    // The derived values: what the engine made of the last of them.
    audio(*plugin, 4, false);
  }

  void programs() {
    auto plugin = instance();
    ASSERT_TRUE(plugin);
    for (int32_t program = 7; program >= 0; --program) {
      call("effSetProgram", [&] { plugin->setProgram(program); });
      for (int32_t index = 0; index < kNumParams; ++index) answer(*plugin, index);
    }
  }

  // Blocks through both audio routines, some samples replaced by values no
  // finite signal has.
  void specialInput() {
    auto plugin = instance();
    ASSERT_TRUE(plugin);
    call("effSetProgram", [&] { plugin->setProgram(6); });
    const float specials[] = {
        std::numeric_limits<float>::quiet_NaN(), signallingNaN(), std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(), 3.4e38f,         std::numeric_limits<float>::denorm_min()};
    for (const float special : specials) {
      for (const bool accumulate : {false, true}) {
        // A whole block of it, then single samples of it in the signal.
        audio(*plugin, 1, accumulate, [&](int32_t, float& left, float& right) { left = right = special; });
        audio(*plugin, 2, accumulate, [&](int32_t i, float& left, float& right) {
          if (i % 97 == 3) left = special;
          if (i % 131 == 5) right = -special;
        });
      }
    }
  }

  void programAudio(int32_t program) {
    auto plugin = instance();
    ASSERT_TRUE(plugin);
    call("effSetProgram", [&] { plugin->setProgram(program); });
    audio(*plugin, kProgramBlocks, program % 2 == 1);
  }

  template <typename Alter = void (*)(int32_t, float&, float&)>
  void audio(
      host::Plugin& plugin, int32_t blocks, bool accumulate, Alter alter = [](int32_t, float&, float&) {}) {
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    float* inputs[2] = {inL.data(), inR.data()};
    float* outputs[2] = {outL.data(), outR.data()};
    for (int32_t b = 0; b < blocks; ++b) {
      signal_.fill(inL.data(), inR.data(), kBlock);
      for (int32_t i = 0; i < kBlock; ++i) alter(i, inL[size_t(i)], inR[size_t(i)]);
      if (accumulate) {
        // process adds to what the host's buffers hold.
        for (int32_t i = 0; i < kBlock; ++i) outL[size_t(i)] = outR[size_t(i)] = 0.25f;
        call("process", [&] { plugin.process(inputs, outputs, kBlock); });
      } else {
        call("processReplacing", [&] { plugin.processReplacing(inputs, outputs, kBlock); });
      }
      session_.answers.insert(session_.answers.end(), outL.begin(), outL.end());
      session_.answers.insert(session_.answers.end(), outR.begin(), outR.end());
    }
  }

  const host::Module& module_;
  PortableSignal signal_;
};

class HostFloatState : public PluginTest, public ::testing::WithParamInterface<HostState> {
 protected:
  // The default state's session, the one every other state must reproduce.
  static const HostStateSession& reference() {
    static const HostStateSession session = HostRun(*module, kDefault).run();
    return session;
  }
};

TEST_P(HostFloatState, ChangesNoResultAndIsGivenBack) {
  ASSERT_TRUE(trapsReported);
  expectSameAsDefaultState(HostRun(*module, GetParam().registers).run(), reference(), 1000);
}

INSTANTIATE_TEST_SUITE_P(States, HostFloatState, ::testing::ValuesIn(kHostStates),
                         [](const ::testing::TestParamInfo<HostState>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace torvix::test
