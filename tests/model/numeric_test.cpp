/*
 * Pins down the numeric helpers for index rounding, biased exponentials, decibel gains, sweep
 * speeds and parameter clamping with worked values. Rounding and clamping are compared exactly,
 * since one step off is a different result; the exponentials, non-zero gains and speeds get
 * tolerances. The rounding table runs in the default floating-point mode and again in three
 * directed ones.
 */
#include "model/Numeric.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

namespace torvix {
namespace {

// Negative inputs go down, not toward zero: -0.3 gives -1. 15.99 / 16 is about 0.999375, still
// under the limit, so it stays 0.
struct RoundCase {
  float x;
  int32_t expected;
};

// Floor for ordinary values; only a fraction above 0.9999999 rounds up.
constexpr RoundCase kRoundCases[] = {
    {0.0f, 0},         {0.5f, 0},       {0.9999999f, 0},  // 1 - 2^-23: fraction just under the limit
    {0.99999994f, 1},                                     // 1 - 2^-24: just over it
    {1.0f, 1},         {2.9999998f, 2}, {15.99f * 0.0625f, 0}, {15.99f, 15}, {221.5f, 221},
    {1379.125f, 1379}, {5513.5f, 5513}, {22051.0f, 22051},     {-0.3f, -1},  {-1.0f, -1},
};

TEST(RoundIndex, FloorsExceptJustBelowTheNextInteger) {
  for (const auto& c : kRoundCases) {
    EXPECT_EQ(roundIndex(c.x), c.expected) << "x = " << c.x;
  }
}

TEST(RoundIndex, ExactHalfRoundsToEven) {
  // Just above 2^30 the double subtraction lands exactly on ...951.5; the
  // even neighbour is 2^30 + 128, rounding half down would give one less.
  // At 2^30 itself it lands just above the half.
  EXPECT_EQ(roundIndex(1073741952.0f), 1073741952);
  EXPECT_EQ(roundIndex(1073741824.0f), 1073741824);
}

TEST(RoundIndex, IgnoresTheFpuRoundingMode) {
  const int saved = std::fegetround();
  for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    ASSERT_EQ(std::fesetround(mode), 0);
    for (const auto& c : kRoundCases) {
      EXPECT_EQ(roundIndex(c.x), c.expected) << "x = " << c.x << ", mode " << mode;
    }
  }
  // The rounding mode belongs to the thread, so left changed it would carry over into the tests
  // that run after this one.
  std::fesetround(saved);
}

TEST(Exponentials, CarryTheirBias) {
  EXPECT_NEAR(pow2Biased(0.0f), 1.000100005, 1e-7);
  EXPECT_NEAR(pow2Biased(-1.0f), 0.50005001, 1e-8);
  EXPECT_NEAR(pow2Biased(6.3f), 78.801140, 1e-4);
  // The bias is a factor of about 1.0001: 512 * 20 would be 10240, and the extra 1 is well outside
  // the tolerance.
  EXPECT_NEAR(pow2Biased(9.0f) * 20.0, 10241.0, 0.1);
  EXPECT_NEAR(pow10Biased(0.0f), 1.000100005, 1e-7);
  EXPECT_NEAR(pow10Biased(-2.0f), 0.0100010, 1e-8);
  // The 1e-12 keeps even a vanishing power off exact zero.
  EXPECT_GT(pow2Biased(-200.0f), 0.0f);
}

struct GainCase {
  float value;
  float span;
  double expectedDb;
};

// The expected level is (value - 1) * span plus the bias, 20 * log10(1.0001) = 0.000869 dB. For
// 0.5 over 40 dB that is -20 + 0.000869 = -19.999131.
constexpr GainCase kGainCases[] = {
    {1.0f, 40.0f, 0.000869}, {0.5f, 40.0f, -19.999131}, {0.001f, 40.0f, -39.959128},
    {1.0f, 10.0f, 0.000869}, {0.5f, 10.0f, -4.999131},  {0.001f, 10.0f, -9.989131},
};

TEST(DbGain, MapsTheTravelOntoDecibels) {
  for (const auto& c : kGainCases) {
    const double db = 20.0 * std::log10(dbGain(c.value, c.span, c.span));
    EXPECT_NEAR(db, c.expectedDb, 1e-4) << "value " << c.value << ", span " << c.span;
  }
}

TEST(DbGain, ZeroIsSilence) {
  // The decibel line alone would end near -40 dB here, a gain of about 0.01, so zero has to be a
  // case of its own.
  EXPECT_EQ(dbGain(0.0f, 40.0f, 40.0f), 0.0f);
  EXPECT_EQ(dbGain(0.0f, 10.0f, 10.0f), 0.0f);
}

// Turns a step in radians per frame into cycles per second.
double sweepHz(float step, double rate) { return step * rate / (2.0 * 3.14159); }

TEST(SpeedStep, SpansTenOctaves) {
  // From end to end the ratio is 27.5027 / 0.026858, about 1024 or 2^10; the middle lies five
  // octaves up, at 32 times the lowest speed.
  EXPECT_NEAR(sweepHz(speedStep(0.0f, 44100.0f), 44100.0), 0.026858, 1e-5);
  EXPECT_NEAR(sweepHz(speedStep(0.5f, 44100.0f), 44100.0), 0.85946, 1e-4);
  EXPECT_NEAR(sweepHz(speedStep(1.0f, 44100.0f), 44100.0), 27.5027, 1e-3);
}

TEST(SpeedStep, IsPerFrameOfTheEngineRate) {
  // Twice the frames per second at half the step keeps the sweep's speed in Hz.
  EXPECT_FLOAT_EQ(speedStep(0.3f, 88200.0f), speedStep(0.3f, 44100.0f) / 2.0f);
}

struct ClampCase {
  float value;
  float expected;
};

TEST(ClampParameter, KeepsValuesInTheUnitRange) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const ClampCase cases[] = {
      {1.5f, 1.0f},  {1.0f, 1.0f}, {0.4f, 0.4f},  {0.0f, 0.0f},
      {-0.2f, 0.0f}, {kInf, 1.0f}, {-kInf, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f},
  };
  for (const auto& c : cases) {
    // A NaN passed through would fail here too, as it equals nothing.
    EXPECT_EQ(clampParameter(c.value), c.expected) << "value " << c.value;
  }
}

}  // namespace
}  // namespace torvix
