// The product's engine against the reference engine, bit for bit, on every factory
// program at three stage counts, at host block sizes that do and do not line
// up with the 32-frame control update, and at every vector width this
// processor runs.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "tests/engine/signals.h"
#include "tests/engine/twin.h"
#include "tests/support/FactoryPrograms.h"
#include "tests/support/WidthLimit.h"

namespace torvix::test {
namespace {

constexpr int32_t kFrames = 3 * 44100;

float bandsFor(int stages) { return stages == 1 ? 0.0f : stages == 8 ? 0.5f : 1.0f; }

class BitExact : public ::testing::TestWithParam<std::tuple<VectorWidth, int, int>> {
 protected:
  void SetUp() override {
    if (!processorRuns(std::get<0>(GetParam()))) GTEST_SKIP() << cannotRun(std::get<0>(GetParam()));
  }
};

TEST_P(BitExact, MatchesTheReferenceAtEveryBlockSize) {
  const auto [width, program, stages] = GetParam();
  const Stereo input = musicalSignal(kFrames, static_cast<uint64_t>(program * 100 + stages));

  Twin expectedTwin;
  expectedTwin.applyProgram(program);
  expectedTwin.set(ParamBands, bandsFor(stages));
  ASSERT_EQ(expectedTwin.reference->lastStage, stages - 1);
  const Stereo expected = render(*expectedTwin.reference, input, {kFrames});

  for (const int32_t block : {1, 31, 32, 512, 4096}) {
    SCOPED_TRACE(::testing::Message() << "block " << block);
    Twin twin(width);
    ASSERT_EQ(twin.engine->vectorWidth(), width);
    twin.applyProgram(program);
    twin.set(ParamBands, bandsFor(stages));
    EXPECT_TRUE(sameBits(expected, render(*twin.engine, input, {block})));
    EXPECT_TRUE(sameState(*expectedTwin.reference, *twin.engine));
  }
}

// Silence through sixteen stages held at their gain floor decays below the
// normal float range: both engines flush those results to zero alike.
class BitExactBelowNormalRange : public ::testing::TestWithParam<VectorWidth> {
 protected:
  void SetUp() override {
    if (!processorRuns(GetParam())) GTEST_SKIP() << cannotRun(GetParam());
  }
};

TEST_P(BitExactBelowNormalRange, DecayingChainMatchesTheReference) {
  Twin twin(GetParam());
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
                         ::testing::Combine(::testing::ValuesIn(kVectorWidths),
                                            ::testing::Range(0, factory::kProgramCount), ::testing::Values(1, 8, 16)),
                         [](const auto& test) {
                           return std::string(widthName(std::get<0>(test.param))) + "_" +
                                  factory::kPrograms[std::get<1>(test.param)].name + "_" +
                                  std::to_string(std::get<2>(test.param)) + "stages";
                         });
INSTANTIATE_TEST_SUITE_P(Widths, BitExactBelowNormalRange, ::testing::ValuesIn(kVectorWidths), widthTestName);

}  // namespace
}  // namespace torvix::test
