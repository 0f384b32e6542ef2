// The product's engine against the oracle, bit for bit, on every factory
// program at three stage counts and at host block sizes that do and do not
// line up with the 32-frame control update.
#include <gtest/gtest.h>

#include <tuple>

#include "tests/engine/signals.h"
#include "tests/engine/twin.h"
#include "tests/oracle/presets.h"

namespace torvix::test {
namespace {

constexpr int32_t kFrames = 3 * 44100;

float bandsFor(int stages) { return stages == 1 ? 0.0f : stages == 8 ? 0.5f : 1.0f; }

class BitExact : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(BitExact, MatchesTheOracleAtEveryBlockSize) {
  const auto [program, stages] = GetParam();
  const Stereo input = musicalSignal(kFrames, static_cast<uint64_t>(program * 100 + stages));

  Twin reference;
  reference.applyProgram(program);
  reference.set(ParamBands, bandsFor(stages));
  ASSERT_EQ(reference.oracle.state().lastStage, stages - 1);
  const Stereo expected = render(reference.oracle, input, {kFrames});

  for (const int32_t block : {1, 31, 32, 512, 4096}) {
    SCOPED_TRACE(::testing::Message() << "block " << block);
    Twin twin;
    twin.applyProgram(program);
    twin.set(ParamBands, bandsFor(stages));
    EXPECT_TRUE(sameBits(expected, render(*twin.engine, input, {block})));
    EXPECT_TRUE(sameState(reference.oracle.state(), *twin.engine));
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, BitExact,
                         ::testing::Combine(::testing::Range(0, oracle::kProgramCount), ::testing::Values(1, 8, 16)),
                         [](const auto& test) {
                           return std::string(oracle::kPrograms[std::get<0>(test.param)].name) + "_" +
                                  std::to_string(std::get<1>(test.param)) + "stages";
                         });

}  // namespace
}  // namespace torvix::test
