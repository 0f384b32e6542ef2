// The plug-in, loaded as a host loads it, produces exactly the bits of the
// plain frame-by-frame engine: every program, short and long chains, any
// host block size, at every vector width this processor runs.
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <vector>

#include "tests/support/ReferenceInstance.h"
#include "tests/support/Stereo.h"
#include "tests/support/WidthLimit.h"
#include "tests/vst2/PluginFixture.h"

namespace torvix::test {
namespace {

// Seeded test signals go through a plug-in instance and, beside it, through either a reference
// engine or a second instance, and the outputs are compared for exact equality. The parameterized
// test walks programs, chain lengths and block sizes at one vector width at a time; the plain
// fixture tests cover the host's sample rate, adding versus replacing, and shared buffers. Both
// sides of a comparison must start fresh and receive the same settings and frames in the same
// order, since what an engine outputs depends on what it processed before.
constexpr int32_t kFrames = 2 * 44100;

// A sine pair with noise, different in each channel, with quiet passages so
// that the limiters both engage and let go.
Stereo testSignal(int32_t frames, uint32_t seed) {
  // One generator feeds both channels, left drawn before right, so a seed fixes the whole signal.
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> noise(-0.3f, 0.3f);
  Stereo s(frames);
  for (int32_t n = 0; n < frames; ++n) {
    const double t = n / 44100.0;
    // Integer division counts quarter seconds, and every third one is quiet: frames 22050 to 33074
    // give 2 % 3 == 2. Only the sine is scaled; the noise stays at full level.
    const double envelope = (n / 11025) % 3 == 2 ? 0.05 : 1.0;
    s.left[static_cast<size_t>(n)] =
        static_cast<float>(envelope * 0.6 * std::sin(2 * std::numbers::pi * 220 * t)) + noise(random);
    s.right[static_cast<size_t>(n)] =
        static_cast<float>(envelope * 0.6 * std::sin(2 * std::numbers::pi * 331 * t)) + noise(random);
  }
  return s;
}

// Feeds the signal in blocks of `block` frames to both, output buffers
// pre-filled with garbage that processReplacing must overwrite.
void expectSameBits(host::Plugin& plugin, ReferenceEngine& reference, const Stereo& in, int32_t block,
                    const std::string& what) {
  std::vector<float> outL(static_cast<size_t>(block)), outR(static_cast<size_t>(block));
  std::vector<float> refL(static_cast<size_t>(block)), refR(static_cast<size_t>(block));
  for (int32_t start = 0; start < kFrames; start += block) {
    // The last block may be short: in blocks of 4096, 21 full ones cover 86016 of the 88200 frames
    // and 2184 remain.
    const int32_t frames = std::min(block, kFrames - start);
    float* inputs[2] = {const_cast<float*>(in.left.data()) + start, const_cast<float*>(in.right.data()) + start};
    std::fill(outL.begin(), outL.end(), 7.0f);
    std::fill(outR.begin(), outR.end(), 7.0f);
    float* outputs[2] = {outL.data(), outR.data()};
    float* refOutputs[2] = {refL.data(), refR.data()};
    plugin.processReplacing(inputs, outputs, frames);
    reference.processReplacing(inputs, refOutputs, frames);
    // Comparing bytes also tells -0.0 from 0.0, which == would not. A failure returns from this
    // function only, so the caller has to check for it.
    ASSERT_EQ(std::memcmp(outL.data(), refL.data(), sizeof(float) * static_cast<size_t>(frames)), 0)
        << what << ", left channel differs in the block at frame " << start;
    ASSERT_EQ(std::memcmp(outR.data(), refR.data(), sizeof(float) * static_cast<size_t>(frames)), 0)
        << what << ", right channel differs in the block at frame " << start;
  }
}

// Instances created while the limit is set run at that width.
class PluginAtWidth : public PluginTest, public ::testing::WithParamInterface<VectorWidth> {
 protected:
  void SetUp() override {
    // Skipping returns before the base SetUp, so no instance is created at a width the processor
    // cannot run.
    if (!processorRuns(GetParam())) GTEST_SKIP() << cannotRun(GetParam());
    PluginTest::SetUp();
  }
  // A member, so it is in force before SetUp creates the first instance and lasts through the test
  // body.
  WidthLimit limit{GetParam()};
};

TEST_P(PluginAtWidth, EveryProgramMatchesThePlainEngineBitForBit) {
  const Stereo in = testSignal(kFrames, 1);
  const int32_t blocks[] = {1, 31, 32, 512, 4096};
  struct Chain {
    float bands;
    int stages;
  };
  const Chain chains[] = {{0.0f, 1}, {0.5f, 8}, {1.0f, 16}};
  int combination = 0;
  for (int32_t program = 0; program < 8; ++program) {
    for (const Chain& chain : chains) {
      // Three chains against five sizes: program 0 gets 1, 31 and 32, program 1 gets 512, 4096 and
      // 1. Over eight programs every chain length meets every block size.
      const int32_t block = blocks[combination++ % 5];
      auto instance = newInstance();
      ASSERT_TRUE(instance);
      const auto reference = referenceInstance();
      instance->setProgram(program);
      factory::applyProgram(*reference, program);
      // Set after the program, so that the chain length is the one under test whatever the program
      // chose.
      instance->setParameter(3, chain.bands);
      reference->setParameter(3, chain.bands);
      ASSERT_EQ(reference->lastStage + 1, chain.stages);
      expectSameBits(*instance, *reference, in, block,
                     "program " + std::to_string(program) + ", " + std::to_string(chain.stages) +
                         " stages, blocks of " + std::to_string(block));
      if (HasFatalFailure()) return;
    }
  }
}

TEST_F(PluginTest, HostSampleRateDoesNotChangeTheSound) {
  const Stereo in = testSignal(8192, 2);
  auto at48k = newInstance({2400, 48000.0f});
  ASSERT_TRUE(at48k);
  at48k->dispatch(vst2::effSetSampleRate, 0, 0, nullptr, 48000.0f);
  at48k->dispatch(vst2::effSetBlockSize, 0, 256);
  const auto reference = referenceInstance();  // 44,100 Hz timing, whatever the host says
  std::vector<float> outL(8192), outR(8192), refL(8192), refR(8192);
  float* inputs[2] = {const_cast<float*>(in.left.data()), const_cast<float*>(in.right.data())};
  float* outputs[2] = {outL.data(), outR.data()};
  float* refOutputs[2] = {refL.data(), refR.data()};
  // One call with far more frames than the 256 just announced.
  at48k->processReplacing(inputs, outputs, 8192);
  reference->processReplacing(inputs, refOutputs, 8192);
  EXPECT_EQ(outL, refL);
  EXPECT_EQ(outR, refR);
}

TEST_F(PluginTest, ProcessAddsAndProcessReplacingReplaces) {
  const Stereo in = testSignal(1024, 3);
  auto adding = newInstance();
  ASSERT_TRUE(adding);
  float* inputs[2] = {const_cast<float*>(in.left.data()), const_cast<float*>(in.right.data())};
  std::vector<float> replacedL(1024, 0.25f), replacedR(1024, 0.25f);
  std::vector<float> addedL(1024, 0.25f), addedR(1024, 0.25f);
  float* replaced[2] = {replacedL.data(), replacedR.data()};
  float* added[2] = {addedL.data(), addedR.data()};
  // Two instances, as a second pass through one would continue from its state. Both buffers start
  // at 0.25, so a process that overwrote, or a processReplacing that added, would break the
  // equality below.
  plugin->processReplacing(inputs, replaced, 1024);
  adding->process(inputs, added, 1024);
  for (size_t n = 0; n < 1024; ++n) {
    ASSERT_EQ(addedL[n], 0.25f + replacedL[n]) << n;
    ASSERT_EQ(addedR[n], 0.25f + replacedR[n]) << n;
    ASSERT_EQ(replacedL[n], replacedR[n]) << "both outputs carry the same mono mix";
  }
}

TEST_F(PluginTest, InPlaceBuffersGiveTheSameOutput) {
  const Stereo in = testSignal(2048, 4);
  auto separate = newInstance();
  ASSERT_TRUE(separate);
  // A copy, because the in-place run overwrites its input and the separate instance still needs
  // the original.
  Stereo shared = in;
  float* io[2] = {shared.left.data(), shared.right.data()};
  plugin->processReplacing(io, io, 2048);
  std::vector<float> outL(2048), outR(2048);
  float* inputs[2] = {const_cast<float*>(in.left.data()), const_cast<float*>(in.right.data())};
  float* outputs[2] = {outL.data(), outR.data()};
  separate->processReplacing(inputs, outputs, 2048);
  EXPECT_EQ(shared.left, outL);
  EXPECT_EQ(shared.right, outR);
}

INSTANTIATE_TEST_SUITE_P(Widths, PluginAtWidth, ::testing::ValuesIn(kVectorWidths), widthTestName);

}  // namespace
}  // namespace torvix::test
