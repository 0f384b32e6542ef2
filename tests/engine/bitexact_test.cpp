// The product's engine against the reference engine, bit for bit, on every factory
// program at three stage counts and at host block sizes that do and do not
// line up with the 32-frame control update.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "tests/engine/signals.h"
#include "tests/engine/twin.h"
#include "tests/support/FactoryPrograms.h"

namespace torvix::test {
namespace {

constexpr int32_t kFrames = 3 * 44100;

float bandsFor(int stages) { return stages == 1 ? 0.0f : stages == 8 ? 0.5f : 1.0f; }

class BitExact : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(BitExact, MatchesTheReferenceAtEveryBlockSize) {
  const auto [program, stages] = GetParam();
  const Stereo input = musicalSignal(kFrames, static_cast<uint64_t>(program * 100 + stages));

  Twin expectedTwin;
  expectedTwin.applyProgram(program);
  expectedTwin.set(ParamBands, bandsFor(stages));
  ASSERT_EQ(expectedTwin.reference->lastStage, stages - 1);
  const Stereo expected = render(*expectedTwin.reference, input, {kFrames});

  for (const int32_t block : {1, 31, 32, 512, 4096}) {
    SCOPED_TRACE(::testing::Message() << "block " << block);
    Twin twin;
    twin.applyProgram(program);
    twin.set(ParamBands, bandsFor(stages));
    EXPECT_TRUE(sameBits(expected, render(*twin.engine, input, {block})));
    EXPECT_TRUE(sameState(*expectedTwin.reference, *twin.engine));
  }
}

// Silence through sixteen stages held at their gain floor decays below the
// normal float range: both engines flush those results to zero alike.
TEST(BitExactBelowNormalRange, DecayingChainMatchesTheReference) {
  Twin twin;
  twin.applyProgram(0);
  twin.set(ParamLimit, 0.0f);
  twin.set(ParamBands, 1.0f);
  twin.set(ParamDry, 0.0f);
  const Stereo silence(kFrames);
  const Stereo expected = render(*twin.reference, silence, {kFrames});
  EXPECT_TRUE(sameBits(expected, render(*twin.engine, silence, {512})));
  EXPECT_TRUE(sameState(*twin.reference, *twin.engine));
  for (const std::vector<float>* channel : {&expected.left, &expected.right})
    for (float x : *channel) ASSERT_NE(std::fpclassify(x), FP_SUBNORMAL);
}

INSTANTIATE_TEST_SUITE_P(Programs, BitExact,
                         ::testing::Combine(::testing::Range(0, factory::kProgramCount), ::testing::Values(1, 8, 16)),
                         [](const auto& test) {
                           return std::string(factory::kPrograms[std::get<0>(test.param)].name) + "_" +
                                  std::to_string(std::get<1>(test.param)) + "stages";
                         });

}  // namespace
}  // namespace torvix::test
