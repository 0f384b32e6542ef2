// Audible properties of the signal path that hold whatever the settings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "tests/engine/signals.h"
#include "tests/engine/twin.h"

namespace torvix::test {
namespace {

// Gives each test a fresh engine at 44.1 kHz with no program applied. The delay lines are member
// arrays of the engine, so it lives on the heap.
class SignalPath : public ::testing::Test {
 protected:
  void SetUp() override { engine->initialise(44100.0f); }
  void set(int32_t slot, float value) { engine->setParameter(slot, value); }

  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
};

// The chain is fed the mono sum: which input channel carries what does not
// matter, and both outputs carry the one mix.
TEST_F(SignalPath, TheMixIsOfTheMonoSumOnBothOutputs) {
  for (const int program : {0, 1, 7}) {
    SCOPED_TRACE(::testing::Message() << "program " << program);
    const Stereo in = musicalSignal(44100, 3);
    // With equal channels the swap would change nothing and the test would prove nothing.
    ASSERT_NE(in.left, in.right);
    Stereo swapped = in;
    std::swap(swapped.left, swapped.right);
    // New engines for each program, so no line contents or envelopes carry over from the one
    // before.
    auto first = std::make_unique<Engine>();
    auto other = std::make_unique<Engine>();
    for (Engine* e : {first.get(), other.get()}) {
      e->initialise(44100.0f);
      factory::applyProgram(*e, program);
      e->setParameter(ParamBands, 1.0f);
    }
    const Stereo out = render(*first, in, {512});
    const Stereo outSwapped = render(*other, swapped, {512});
    EXPECT_TRUE(sameBits(out, outSwapped));
    EXPECT_EQ(out.left, out.right);
    // Rules out an engine that merely hands its input through.
    EXPECT_NE(out.left, in.left);
  }
}

// The expected values are half the sum of the channels: 0.5 and 0 give 0.25, and opposite channels
// cancel. Only Dry is set and the engine is reused across the cases, so the 1e-7 tolerance also
// holds the wet path to silence.
TEST_F(SignalPath, DryPathIsTheMonoSum) {
  set(ParamDry, 1.0f);
  const struct {
    float left, right;
    double expected;
  } cases[] = {{0.5f, 0.5f, 0.5}, {0.5f, 0.0f, 0.25}, {0.0f, -0.8f, -0.4}, {0.3f, -0.3f, 0.0}};
  for (const auto& c : cases) {
    Stereo in(1);
    in.left[0] = c.left;
    in.right[0] = c.right;
    const Stereo out = render(*engine, in, {1});
    // Dry at 1 is +0.0009 dB.
    EXPECT_NEAR(out.left[0], c.expected * 1.0001, 1e-7) << c.left << ", " << c.right;
    EXPECT_EQ(out.left[0], out.right[0]);
  }
}

// Processing advances an engine's state, so each call gets its own engine, both set up alike.
// Adding the replaced output to the old buffer contents must then give the accumulated output bit
// for bit.
TEST_F(SignalPath, ProcessAddsAndProcessReplacingReplaces) {
  auto twin = std::make_unique<Engine>();
  twin->initialise(44100.0f);
  factory::applyProgram(*engine, 3);
  factory::applyProgram(*twin, 3);
  const Stereo in = musicalSignal(4096, 5);
  // The buffers start with a signal in them; over silence, adding and replacing would look the
  // same.
  const Stereo before = sine(4096, 100.0, 0.5f);
  Stereo replaced = before;
  Stereo added = before;
  const float* inputs[2] = {in.left.data(), in.right.data()};
  float* replacedOut[2] = {replaced.left.data(), replaced.right.data()};
  float* addedOut[2] = {added.left.data(), added.right.data()};
  engine->processReplacing(inputs, replacedOut, in.frames());
  twin->process(inputs, addedOut, in.frames());
  Stereo sum = before;
  for (size_t n = 0; n < sum.left.size(); ++n) {
    sum.left[n] += replaced.left[n];
    sum.right[n] += replaced.right[n];
  }
  EXPECT_TRUE(sameBits(sum, added));
}

// Input and output are the same arrays here, so the engine must have read a frame's input before
// it writes there. The shared run is a single block of 2048 frames against blocks of 512, so the
// block size must not show either.
TEST_F(SignalPath, BuffersMayBeShared) {
  auto twin = std::make_unique<Engine>();
  twin->initialise(44100.0f);
  factory::applyProgram(*engine, 7);
  factory::applyProgram(*twin, 7);
  const Stereo in = musicalSignal(2048, 9);
  const Stereo separate = render(*engine, in, {512});
  Stereo shared = in;
  float* buffers[2] = {shared.left.data(), shared.right.data()};
  twin->processReplacing(buffers, buffers, shared.frames());
  EXPECT_TRUE(sameBits(separate, shared));
}

// Forgetting the history clears the lines of every stage that has run, not
// only of those running now: an instance that ran 16 stages and then one
// must afterwards sound, and hold, what a new instance would.
TEST_F(SignalPath, ClearHistoryForgetsEveryStageThatEverRan) {
  factory::applyProgram(*engine, 7);
  set(ParamBands, 1.0f);
  render(*engine, musicalSignal(8192, 4), {512});
  set(ParamBands, 0.0f);
  render(*engine, musicalSignal(4096, 6), {64});
  engine->clearHistory();
  auto fresh = std::make_unique<Engine>();
  fresh->initialise(44100.0f);
  factory::applyProgram(*fresh, 7);
  fresh->setParameter(ParamBands, 0.0f);
  EXPECT_TRUE(sameState(*fresh, *engine));
  for (Engine* e : {engine.get(), fresh.get()}) e->setParameter(ParamBands, 1.0f);
  const Stereo in = musicalSignal(8192, 8);
  EXPECT_TRUE(sameBits(render(*fresh, in, {512}), render(*engine, in, {512})));
}

#ifndef _WIN32
// One stage touches its own two lines only: the other stages' lines stay
// zero pages the system has not handed over, also when the history is
// cleared.
TEST_F(SignalPath, OneStageLeavesTheOtherStagesLinesUntaken) {
  factory::applyProgram(*engine, 0);
  set(ParamBands, 0.0f);
  render(*engine, musicalSignal(44100, 4), {512});
  engine->clearHistory();
  render(*engine, musicalSignal(4096, 6), {64});
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  // From the first page wholly in stage 1's line: the one before may hold
  // the end of stage 0's.
  const auto from = (reinterpret_cast<uintptr_t>(engine->stageOut[1]) + page - 1) & ~(page - 1);
  const auto to = reinterpret_cast<uintptr_t>(engine->stageOut[kLineCount - 1] + 1);
  std::vector<unsigned char> taken((to - from + page - 1) / page);
  ASSERT_EQ(mincore(reinterpret_cast<void*>(from), to - from, taken.data()), 0);
  size_t pages = 0;
  for (const unsigned char t : taken) pages += t & 1u;
  EXPECT_EQ(pages, 0u);
}
#endif

// The parameter is the number of stages in the chain.
class FirstFrames : public SignalPath, public ::testing::WithParamInterface<int> {};

// Until the first control update the stages have coefficient 0 and taps of 0
// frames: each passes its input through, scaled by its gain, which rises from 0.
TEST_P(FirstFrames, PassThroughWithRisingGains) {
  const int stages = GetParam();
  set(ParamWet, 1.0f);
  set(ParamLimit, 1.0f);
  set(ParamBands, stages == 1 ? 0.0f : 1.0f);
  // 31 frames end before the first control update, as the zero coefficient and tap asserted at the
  // end confirm.
  Stereo in(31);
  for (size_t n = 0; n < in.left.size(); ++n) in.left[n] = in.right[n] = 0.25f;
  const Stereo out = render(*engine, in, {31});

  // About 0.333, 0.556, 0.704, ... towards 1.
  double gain = 0.0;
  // The gain is a one-pole smoother towards 1: frame 1 gives 0.50005 * 0.66664 = 0.3334, frame 2
  // (0.50005 + 0.3334) * 0.66664 = 0.5556.
  for (size_t n = 0; n < 31; ++n) {
    gain = (0.50005001 * 1.0 + gain) * 0.66664445;
    // The stages are in series and share the same gain curve, hence the power. With 16 stages the
    // first frame is only about 5.8e-9, so the tolerance below is relative, with a tiny absolute
    // floor.
    const double expected = 1.0001 * 0.25 * std::pow(gain, stages);
    EXPECT_NEAR(out.left[n], expected, 1e-5 * expected + 1e-12) << "frame " << n + 1;
  }
  EXPECT_NEAR(engine->stageGain[0], gain, 1e-6);
  EXPECT_EQ(engine->stageCoef[0], 0.0f);
  EXPECT_EQ(engine->stageInDelay[0], 0);
}

// The body knows only these two counts: 1 selects Bands 0 and anything else Bands 1. Another
// number here would still run 16 stages but be compared with the wrong power.
INSTANTIATE_TEST_SUITE_P(StageCounts, FirstFrames, ::testing::Values(1, 16));

TEST_F(SignalPath, LimitZeroSettlesEveryStageAtTheFloor) {
  factory::applyProgram(*engine, 0);
  set(ParamLimit, 0.0f);
  set(ParamBands, 1.0f);
  // One second of signal gives the smoothed gains time to settle; the output itself is not looked
  // at.
  render(*engine, musicalSignal(44100, 11), {512});
  for (int i = 0; i < kMaxStages; ++i) {
    EXPECT_NEAR(engine->stageGain[i], 0.0126902, 1e-6) << "stage " << i;
  }
}

TEST_F(SignalPath, LevelUnderTheThresholdSettlesAtUnity) {
  // The envelope is clamped at 1, so Limit 1 (1.0001) is never exceeded even by
  // loud input; at Limit 0.5 a quiet signal stays under -5 dB.
  const struct {
    float limit;
    float amplitude;
    float bands;
  } cases[] = {{1.0f, 2.0f, 1.0f}, {0.5f, 0.001f, 0.0f}};
  for (const auto& c : cases) {
    // The engine is reused, so the second case has to recover within its own second from wherever
    // the first left it.
    factory::applyProgram(*engine, 3);
    set(ParamLimit, c.limit);
    set(ParamBands, c.bands);
    render(*engine, whiteNoise(44100, 13, c.amplitude), {512});
    // The target gain must be exactly 1, while the smoothed stage gains only approach it and get a
    // tolerance.
    EXPECT_EQ(engine->gainNow, 1.0f);
    // Only the stages up to lastStage are checked, as the second case runs with Bands at 0.
    for (int i = 0; i <= engine->lastStage; ++i) {
      EXPECT_NEAR(engine->stageGain[i], 1.0, 1e-6) << "stage " << i << ", limit " << c.limit;
    }
  }
}

// Both engines first process the same 1000 frames, then only the fast one gets the empty calls.
// The reference therefore holds the state that must survive, and the markers show that no output
// is written. Negative counts must act like zero.
TEST_F(SignalPath, EmptyBlocksChangeNothing) {
  Twin twin;
  twin.applyProgram(5);
  const Stereo in = musicalSignal(1000, 17);
  render(*twin.engine, in, {1000});
  render(*twin.reference, in, {1000});
  float marker[2] = {0.125f, -0.5f};
  float* out[2] = {&marker[0], &marker[1]};
  const float* inputs[2] = {in.left.data(), in.right.data()};
  twin.engine->processReplacing(inputs, out, 0);
  twin.engine->process(inputs, out, 0);
  twin.engine->processReplacing(inputs, out, -4);
  twin.engine->process(inputs, out, -1);
  EXPECT_EQ(marker[0], 0.125f);
  EXPECT_EQ(marker[1], -0.5f);
  EXPECT_TRUE(sameState(*twin.reference, *twin.engine));
}

// With both ends of every sweep equal the sweeps' positions do not matter, so a
// run across the counter's wrap must sound exactly like one that does not wrap.
TEST_F(SignalPath, CounterWrapLeavesTheLinesUndisturbed) {
  auto unwrapped = std::make_unique<Engine>();
  unwrapped->initialise(44100.0f);
  for (Engine* e : {engine.get(), unwrapped.get()}) {
    factory::applyProgram(*e, 7);
    for (const int32_t initial : {ParamInitialPhaseMin, ParamInitialPhaseMax, ParamInitialInDelayMin,
                                  ParamInitialInDelayMax, ParamInitialOutDelayMin, ParamInitialOutDelayMax}) {
      e->setParameter(initial + 1, e->params[initial].load());
    }
    e->setParameter(ParamBands, 1.0f);
  }
  constexpr int32_t kLead = 50000;
  engine->sampleCounter = (1 << 30) - kLead;
  unwrapped->sampleCounter = 4 * kLineLength - kLead;
  const Stereo in = musicalSignal(2 * kLead, 19);
  EXPECT_TRUE(sameBits(render(*unwrapped, in, {512}), render(*engine, in, {512})));
  EXPECT_EQ(engine->sampleCounter, kLead);
  EXPECT_EQ(std::memcmp(engine->stageOut, unwrapped->stageOut, sizeof(Line) * kLineCount), 0);
  EXPECT_EQ(std::memcmp(engine->stageIn, unwrapped->stageIn, sizeof(Line)), 0);
}

}  // namespace
}  // namespace torvix::test
