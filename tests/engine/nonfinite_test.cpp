// Hosts and other plug-ins do send NaN, infinity and absurdly loud samples.
// None of them may reach the delay lines, which nothing ever clears.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/engine/signals.h"
#include "tests/engine/twin.h"
#include "tests/support/FactoryPrograms.h"

namespace torvix::test {
namespace {

bool allFinite(const float* x, size_t count) {
  for (size_t n = 0; n < count; ++n) {
    if (!std::isfinite(x[n])) return false;
  }
  return true;
}

// Scans the full length of every line, not just the part written lately, because a bad sample
// anywhere in a line could be read back later.
bool linesFinite(const Engine& engine) {
  for (int32_t line = 0; line < kLineCount; ++line) {
    if (!allFinite(engine.stageIn[line], kLineLength) || !allFinite(engine.stageOut[line], kLineLength)) {
      return false;
    }
  }
  return true;
}

class NonFinite : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    factory::applyProgram(*engine, GetParam());
    // Set after the program so that the program's own value cannot replace it; 1.0 runs all
    // sixteen stages.
    engine->setParameter(ParamBands, 1.0f);
  }
  // This initialiser runs before SetUp, so the engine is already initialised when the program is
  // applied.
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
  // The first two frames spoil one channel and keep 0.25 in the other, so silencing the whole
  // frame would fail: only the faulty sample may become zero.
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
  // A second engine of the same class, set up in the same order as the fixture's, so that the
  // input is the only difference between the two renders.
  auto reference = std::make_unique<Engine>();
  reference->initialise(44100.0f);
  factory::applyProgram(*reference, GetParam());
  reference->setParameter(ParamBands, 1.0f);

  // With blocks of 512 the faults fall inside the sixth one, frames 2560 to 3071, so good samples
  // surround them in the same block.
  const Stereo out = render(*engine, faulty, {512});
  EXPECT_TRUE(allFinite(out.left.data(), out.left.size()));
  EXPECT_TRUE(sameBits(render(*reference, silenced, {512}), out));
}

TEST_P(NonFinite, OverflowingStagesRecoverWithinOneBlock) {
  constexpr int32_t kBlock = 512;
  Twin twin;
  twin.applyProgram(GetParam());
  twin.set(ParamBands, 1.0f);
  Stereo huge(kBlock);
  for (size_t n = 0; n < huge.left.size(); ++n) {
    // Just below the largest float, so each sample is itself finite and passes a finiteness check.
    // The alternating sign makes the difference of two neighbours overflow.
    huge.left[n] = huge.right[n] = n % 2 == 0 ? 3.4e38f : -3.4e38f;
  }
  EXPECT_TRUE(sameBits(render(*twin.reference, huge, {kBlock}), render(*twin.engine, huge, {kBlock})));
  // The output of the loud block may be anything the two engines agree on, but what stays in the
  // lines must be finite.
  EXPECT_TRUE(linesFinite(*twin.engine));

  const Stereo audio = musicalSignal(5 * 44100, 7);
  const Stereo after = render(*twin.engine, audio, {kBlock});
  // Skips the first block, the one allowed for recovery; everything after it must be finite.
  EXPECT_TRUE(allFinite(after.left.data() + kBlock, after.left.size() - kBlock));
  EXPECT_TRUE(allFinite(after.right.data() + kBlock, after.right.size() - kBlock));
  EXPECT_TRUE(linesFinite(*twin.engine));
  // The reference has also been through the loud block, so both engines enter this audio with the
  // same history. Skipping either render on one side would break the comparison.
  EXPECT_TRUE(sameBits(render(*twin.reference, audio, {kBlock}), after));
  EXPECT_TRUE(sameState(*twin.reference, *twin.engine));
}

INSTANTIATE_TEST_SUITE_P(Programs, NonFinite, ::testing::Range(0, factory::kProgramCount),
                         [](const auto& test) { return std::string(factory::kPrograms[test.param].name); });

}  // namespace
}  // namespace torvix::test
