// Whatever the host does between and with its blocks, the engine's output and
// state stay those of the frame-by-frame reference engine, at every vector
// width.
#include <gtest/gtest.h>

#include "tests/engine/signals.h"
#include "tests/engine/twin.h"
#include "tests/support/FactoryPrograms.h"
#include "tests/support/WidthLimit.h"

namespace torvix::test {
namespace {

// Drives the fast and the reference engine in lockstep over one input. A test calls start() to
// size the outputs and rewind, step() until `at` reaches the end, and then expectSame(), which
// compares the whole run and the final states at once.
class Schedule : public ::testing::TestWithParam<VectorWidth> {
 protected:
  // The twin is already built with its width when this runs. If the engine ended up narrower than
  // asked, the assertion fails the test, since a pass would then say nothing about this width.
  void SetUp() override {
    if (!processorRuns(GetParam())) GTEST_SKIP() << cannotRun(GetParam());
    ASSERT_EQ(twin.engine->vectorWidth(), GetParam());
  }

  // Runs the next `frames` frames of `input` through both; false at the end.
  void step(const Stereo& input, int32_t frames, bool accumulate) {
    // Cuts the last block to what is left, so the pointers below stay inside the buffers.
    frames = std::min(frames, input.frames() - at);
    const float* in[2] = {input.left.data() + at, input.right.data() + at};
    float* e[2] = {engineOut.left.data() + at, engineOut.right.data() + at};
    float* o[2] = {referenceOut.left.data() + at, referenceOut.right.data() + at};
    // Each output frame belongs to exactly one step, so adding and replacing calls can alternate
    // within a run.
    if (accumulate) {
      twin.engine->process(in, e, frames);
      twin.reference->process(in, o, frames);
    } else {
      twin.engine->processReplacing(in, e, frames);
      twin.reference->processReplacing(in, o, frames);
    }
    at += frames;
  }
  void start(int32_t frames) {
    engineOut = Stereo(frames);
    referenceOut = Stereo(frames);
    at = 0;
  }
  void expectSame() {
    EXPECT_TRUE(sameBits(referenceOut, engineOut));
    EXPECT_TRUE(sameState(*twin.reference, *twin.engine));
  }

  Twin twin{GetParam()};
  // The fixed seed gives every width the same block sizes and parameter changes.
  Noise dice{2024};
  Stereo engineOut, referenceOut;
  int32_t at = 0;
};

TEST_P(Schedule, RandomBlockSizes) {
  twin.applyProgram(7);
  twin.set(ParamBands, 1.0f);
  const Stereo input = musicalSignal(5 * 44100, 23);
  start(input.frames());
  while (at < input.frames()) {
    // A zero-frame block now and then; mostly sizes that are no multiple of 32.
    const int32_t frames = dice.nextBelow(8) == 0 ? 0 : static_cast<int32_t>(dice.nextBelow(700));
    step(input, frames, dice.nextBelow(2) == 0);
  }
  expectSame();
}

TEST_P(Schedule, ParameterChangesBetweenBlocks) {
  const float bands[] = {0.0f, 0.0626f, 0.3f, 0.5f, 0.8f, 1.0f};
  twin.applyProgram(0);
  const Stereo input = musicalSignal(8 * 44100, 29);
  start(input.frames());
  while (at < input.frames()) {
    step(input, static_cast<int32_t>(dice.nextBelow(1500)), false);
    // One draw in five changes nothing, so settings also last over several blocks.
    switch (dice.nextBelow(5)) {
      case 0:
        twin.set(ParamBands, bands[dice.nextBelow(6)]);
        break;
      case 1:
        // 0 to 80 eightieths, so both ends of the range can come up.
        twin.set(ParamLimit, static_cast<float>(dice.nextBelow(81)) / 80.0f);
        break;
      case 2:
        twin.applyProgram(static_cast<int>(dice.nextBelow(factory::kProgramCount)));
        break;
      case 3:
        // Picks one of two neighbouring slots and maps the noise from [-1, 1) to [0, 1).
        twin.set(ParamInitialOutDelaySpeed + static_cast<int32_t>(dice.nextBelow(2)), 0.5f * (dice.next() + 1.0f));
        break;
      default:
        break;
    }
  }
  expectSame();
}

TEST_P(Schedule, LongRunAcrossTheCounterWrap) {
  twin.applyProgram(1);
  twin.set(ParamBands, 0.6f);
  // The counter wraps to 0 at 2^30, here after 132317 frames. The run has 264600, so 132283
  // remain, which is the 3 * 44100 - 17 expected at the end.
  twin.setCounter((1 << 30) - 3 * 44100 - 17);
  const Stereo input = musicalSignal(6 * 44100, 31);
  start(input.frames());
  while (at < input.frames()) step(input, static_cast<int32_t>(dice.nextBelow(1000)), false);
  EXPECT_EQ(twin.engine->sampleCounter, 3 * 44100 - 17);
  expectSame();
}

INSTANTIATE_TEST_SUITE_P(Widths, Schedule, ::testing::ValuesIn(kVectorWidths), widthTestName);

}  // namespace
}  // namespace torvix::test
