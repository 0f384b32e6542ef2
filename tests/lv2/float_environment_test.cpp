// Hosts whose audio thread is in another floating-point state than the
// default: the DSP library computes the same bits under every one of them,
// traps on none, and gives the host back its own registers after each call.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "formats/lv2/Bundle.h"
#include "model/Parameters.h"
#include "tests/lv2/LilvHost.h"
#include "tests/support/HostFloatStates.h"
#include "tests/tools/SoundFiles.h"

namespace torvix::test {
namespace {

// Runs a new instance over the signal in blocks, with port changes, every
// call in the host's state; a call that leaves the registers changed is
// listed in `changed`.
std::vector<float> render(LilvHost& host, const Registers& state, const Sound& input,
                          std::vector<std::string>& changed) {
  std::vector<float> controls(kNamedParams);
  std::vector<float> inL = input.channel(0), inR = input.channel(1);
  std::vector<float> outL(inL.size()), outR(inR.size());
  auto checkedCall = [&](const char* what, auto call) { callInHostState(state, what, changed, call); };
  Instance instance;
  checkedCall("instantiate", [&] { instance.reset(host.instantiate(44100.0)); });
  if (!instance) return {};
  for (int i = 0; i < kNamedParams; ++i) {
    controls[static_cast<size_t>(i)] = host.portDefault(lv2::kFirstControlPort + static_cast<uint32_t>(i));
    lilv_instance_connect_port(instance.get(), lv2::kFirstControlPort + static_cast<uint32_t>(i),
                               &controls[static_cast<size_t>(i)]);
  }
  constexpr size_t kBlock = 300;
  for (size_t offset = 0; offset < inL.size(); offset += kBlock) {
    const auto frames = static_cast<uint32_t>(std::min(kBlock, inL.size() - offset));
    controls[ParamBands] = offset < inL.size() / 2 ? 5.0f : 16.0f;  // stages
    lilv_instance_connect_port(instance.get(), lv2::kAudioInLeft, inL.data() + offset);
    lilv_instance_connect_port(instance.get(), lv2::kAudioInRight, inR.data() + offset);
    lilv_instance_connect_port(instance.get(), lv2::kAudioOutLeft, outL.data() + offset);
    lilv_instance_connect_port(instance.get(), lv2::kAudioOutRight, outR.data() + offset);
    checkedCall("run", [&] { lilv_instance_run(instance.get(), frames); });
  }
  checkedCall("cleanup", [&] { instance.reset(); });
  outL.insert(outL.end(), outR.begin(), outR.end());
  return outL;
}

TEST(FloatEnvironmentTest, DspComputesTheSameBitsUnderEveryHostStateAndGivesTheStateBack) {
  LilvHost host;
  // Quiet passages decay below the normal range, where flushing matters.
  const Sound input = testSound(2, 20000, 44100, 9);
  std::vector<std::string> changed;
  const std::vector<float> reference = render(host, kDefault, input, changed);
  ASSERT_FALSE(reference.empty());
  for (const HostState& state : kHostStates) {
    SCOPED_TRACE(state.name);
    changed.clear();
    const std::vector<float> output = render(host, state.registers, input, changed);
    EXPECT_TRUE(changed.empty()) << changed.front();
    ASSERT_EQ(output.size(), reference.size());
    EXPECT_EQ(std::memcmp(output.data(), reference.data(), output.size() * sizeof(float)), 0);
  }
}

}  // namespace
}  // namespace torvix::test
