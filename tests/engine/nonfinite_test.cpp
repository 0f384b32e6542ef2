// Hosts and other plug-ins do send NaN, infinity and absurdly loud samples.
// None of them may reach the delay lines, which nothing ever clears.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#include "tests/engine/signals.h"
#include "tests/engine/twin.h"
#include "tests/support/FactoryPrograms.h"

namespace torvix::test {
namespace {

// Stops at the first NaN or infinity; a count of 0 gives true.
bool allFinite(const float* x, size_t count) {
  for (size_t n = 0; n < count; ++n) {
    if (!std::isfinite(x[n])) return false;
  }
  return true;
}

// Reads every stageOut line over its full length, but of stageIn only the first line.
bool linesFinite(const Engine& engine) {
  for (int32_t line = 0; line < kLineCount; ++line) {
    if (!allFinite(engine.stageOut[line], kLineLength)) return false;
  }
  return allFinite(engine.stageIn[0], kLineLength);
}

// Runs once for each factory program, given by its index. SetUp raises the bands to 1.0 after the
// program is applied, since the program would otherwise set its own stage count.
class NonFinite : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    factory::applyProgram(*engine, GetParam());
    engine->setParameter(ParamBands, 1.0f);
  }
  // Built and initialised as a member, so that it is ready when SetUp sets its parameters.
  std::unique_ptr<Engine> engine = [] {
    auto e = std::make_unique<Engine>();
    e->initialise(44100.0f);
    return e;
  }();
};

TEST_P(NonFinite, SamplesCountAsSilence) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  const Stereo clean = sine(8192, 440.0, 0.5f);
  Stereo silenced = clean;
  Stereo faulty = clean;
  // The first two frames are faulty in one channel only: the good 0.25 beside the fault must
  // survive, so a frame may not be dropped as a whole.
  const struct {
    size_t frame;
    float left, right;
  } faults[] = {{3000, kNaN, 0.25f}, {3001, 0.25f, kInf}, {3002, -kInf, -kInf}, {3003, kNaN, -kNaN}};
  for (const auto& f : faults) {
    faulty.left[f.frame] = f.left;
    faulty.right[f.frame] = f.right;
    silenced.left[f.frame] = std::isfinite(f.left) ? f.left : 0.0f;
    silenced.right[f.frame] = std::isfinite(f.right) ? f.right : 0.0f;
  }
  // A second engine of the same class, set up alike but fed zeros where the faults were.
  auto reference = std::make_unique<Engine>();
  reference->initialise(44100.0f);
  factory::applyProgram(*reference, GetParam());
  reference->setParameter(ParamBands, 1.0f);

  const Stereo out = render(*engine, faulty, {512});
  EXPECT_TRUE(allFinite(out.left.data(), out.left.size()));
  // The comparison runs to the end of the signal, about 5000 frames past the last fault, so a
  // trace left in the delay lines would show as well.
  EXPECT_TRUE(sameBits(render(*reference, silenced, {512}), out));
}

TEST_P(NonFinite, OverflowingStagesRecoverWithinOneBlock) {
  constexpr int32_t kBlock = 512;
  Twin twin;
  twin.applyProgram(GetParam());
  twin.set(ParamBands, 1.0f);
  Stereo huge(kBlock);
  for (size_t n = 0; n < huge.left.size(); ++n) {
    // Close to the largest float, with the sign changing on every frame.
    huge.left[n] = huge.right[n] = n % 2 == 0 ? 3.4e38f : -3.4e38f;
  }
  EXPECT_TRUE(sameBits(render(*twin.reference, huge, {kBlock}), render(*twin.engine, huge, {kBlock})));
  // The output of the huge block need only match the reference, but the delay lines must already
  // be finite.
  EXPECT_TRUE(linesFinite(*twin.engine));

  const Stereo audio = musicalSignal(5 * 44100, 7);
  const Stereo after = render(*twin.engine, audio, {kBlock});
  // The first block of music is left out, as the engine has one block to recover.
  EXPECT_TRUE(allFinite(after.left.data() + kBlock, after.left.size() - kBlock));
  EXPECT_TRUE(allFinite(after.right.data() + kBlock, after.right.size() - kBlock));
  EXPECT_TRUE(linesFinite(*twin.engine));
  EXPECT_TRUE(sameBits(render(*twin.reference, audio, {kBlock}), after));
  EXPECT_TRUE(sameState(*twin.reference, *twin.engine));
}

// One sample far beyond any signal, then silence or music: the engine takes
// it in as a sample at the bound, so the output is that of the bounded
// sample bit for bit, and within a second it is back below +18 dBFS.
TEST_P(NonFinite, HugeSamplesEnterAtTheBound) {
  constexpr int32_t kSpikeAt = 4410;
  constexpr int32_t kSecond = 44100;
  constexpr float kMax = std::numeric_limits<float>::max();
  const struct {
    const char* name;
    Stereo input;
  } tails[] = {{"silence", Stereo(kSpikeAt + 3 * kSecond / 2)},
               {"music", musicalSignal(kSpikeAt + 3 * kSecond / 2, 3)}};
  // Each value must lie beyond the bound, because the expected input below is chosen by sign
  // alone. The right channel gets half the spike, which may lie within the bound, and is therefore
  // clamped properly.
  const float spikes[] = {1e30f, 3.4e38f, kMax, 9.0f, -1e30f, -kMax, -8.5f};
  // Takes the input by value, so the tail stays unspiked for the next round.
  const auto withSpike = [](Stereo input, float left, float right) {
    input.left[kSpikeAt] = left;
    input.right[kSpikeAt] = right;
    return input;
  };
  // Each render needs a new engine, because the delay lines keep what went before. The program
  // keeps its own stage count here.
  const auto fresh = [this] {
    auto e = std::make_unique<Engine>();
    e->initialise(44100.0f);
    factory::applyProgram(*e, GetParam());
    return e;
  };
  for (const auto& tail : tails) {
    for (const float spike : spikes) {
      SCOPED_TRACE(::testing::Message() << tail.name << ", spike " << spike);
      const float bounded = spike > 0 ? kInputBound : -kInputBound;
      auto e = fresh();
      const Stereo out = render(*e, withSpike(tail.input, spike, spike * 0.5f), {512});
      auto b = fresh();
      const Stereo expected =
          render(*b, withSpike(tail.input, bounded, std::clamp(spike * 0.5f, -kInputBound, kInputBound)), {512});
      EXPECT_TRUE(sameBits(expected, out));
      float peak = 0.0f;
      // Starts one second after the spike, at frame 48510 of 70560, and so covers the last half
      // second.
      for (int32_t n = kSpikeAt + kSecond; n < out.frames(); ++n) {
        peak =
            std::max({peak, std::fabs(out.left[static_cast<size_t>(n)]), std::fabs(out.right[static_cast<size_t>(n)])});
      }
      EXPECT_LE(peak, kInputBound);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, NonFinite, ::testing::Range(0, factory::kProgramCount),
                         [](const auto& test) { return std::string(factory::kPrograms[test.param].name); });

// Where the bound starts: a sample at it, or within it, reaches stage 0's
// line as the plain mono sum of itself; anything beyond counts as the bound.
// Both engines agree.
TEST(InputBound, EveryOrdinarySampleEntersUnchanged) {
  constexpr float kMax = std::numeric_limits<float>::max();
  // The nearest floats on either side of the bound, to catch a limit that is off by the smallest
  // step.
  const float justOver = std::nextafter(kInputBound, kMax);
  const float justUnder = std::nextafter(kInputBound, 0.0f);
  const struct {
    float sample, entersAs;
  } cases[] = {{kInputBound, kInputBound},
               {-kInputBound, -kInputBound},
               {justUnder, justUnder},
               {1.0f, 1.0f},
               {-0.0f, -0.0f},
               {1e-30f, 1e-30f},
               {justOver, kInputBound},
               {-justOver, -kInputBound},
               {1e30f, kInputBound},
               {-kMax, -kInputBound}};
  Twin twin;
  twin.applyProgram(0);
  Stereo input(static_cast<int32_t>(std::size(cases)));
  for (size_t n = 0; n < std::size(cases); ++n) input.left[n] = input.right[n] = cases[n].sample;
  // The two engines get different block sizes, which must not change the result.
  EXPECT_TRUE(sameBits(render(*twin.reference, input, {1}), render(*twin.engine, input, {64})));
  EXPECT_TRUE(sameState(*twin.reference, *twin.engine));
  for (size_t n = 0; n < std::size(cases); ++n) {
    // The tiny offset is added in double and then rounded to float. It vanishes beside 1.0, but
    // -0.0 and 1e-30 become 1e-12 here and 2e-12 in the mono sum.
    const auto channel = static_cast<float>(static_cast<double>(cases[n].entersAs) + 1e-12);
    const auto mono = static_cast<float>((static_cast<double>(channel) + channel) * 0.5 + 1e-12);
    // On a new engine frame n lies at index n + 1 of the line; index 0 is not the place of the
    // first frame.
    EXPECT_EQ(twin.engine->stageIn[0][n + 1], mono) << "sample " << cases[n].sample;
  }
}

}  // namespace
}  // namespace torvix::test
