// The paired exponential and rounding give the scalar functions' bits: for
// every float the control update can hand them, and at the edges where they
// leave the work to the scalar functions.
#include "engine/NumericPairs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace torvix::test {
namespace {

uint32_t bitsOf(float x) {
  uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

float floatOf(uint32_t bits) {
  float x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

float pairedPow2(float a, float b, int lane) {
  float out[2];
  pairs::narrow(pairs::pow2Biased(pairs::widen(a, b)), &out[0], &out[1]);
  return out[lane];
}

int32_t pairedRound(float a, float b, int lane) {
  const __m128i r = pairs::roundIndex(pairs::widen(a, b));
  return _mm_cvtsi128_si32(lane == 0 ? r : _mm_shuffle_epi32(r, 1));
}

// Every float from `from` to `to`, two neighbours to a pair; the first
// disagreement, if any.
template <class Paired, class Scalar>
void expectEveryFloatAgrees(float from, float to, Paired paired, Scalar scalar, const char* what) {
  int64_t differing = 0;
  float firstDiffering = 0.0f;
  for (uint32_t bits = bitsOf(from); bits <= bitsOf(to); bits += 2) {
    const float a = floatOf(bits);
    const float b = floatOf(bits + 1);
    const bool same = paired(a, b, 0) == scalar(a) && paired(a, b, 1) == scalar(b);
    if (!same && differing++ == 0) firstDiffering = a;
  }
  EXPECT_EQ(differing, 0) << what << ": first near " << firstDiffering;
}

// The stage phases run from 0 to 1, so the exponential sees 9 times that.
TEST(NumericPairs, Pow2AgreesForEveryOctaveOfThePhaseRange) {
  expectEveryFloatAgrees(0.0f, 9.0f, pairedPow2, torvix::pow2Biased, "pow2Biased");
}

// Every float the pair rounds itself, tap lengths (up to 22051 frames at
// 44.1 kHz) far within them; beyond them the scalar function answers.
TEST(NumericPairs, RoundIndexAgreesForEveryFloatBelowTwoToThe30) {
  expectEveryFloatAgrees(0.0f, 1073741824.0f, pairedRound, torvix::roundIndex, "roundIndex");
  // Negative floats: their bits rise as the values fall.
  expectEveryFloatAgrees(-0.0f, -1073741824.0f, pairedRound, torvix::roundIndex, "roundIndex");
}

// Beyond those ranges: where the pair computes and where it hands over.
TEST(NumericPairs, AgreeAtTheEdges) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float pow2Cases[] = {-0.0f, -1.0f,  -9.0f,  -63.99f, -64.0f, -64.01f, -200.0f, 9.5f,   63.99f,
                             64.0f, 64.01f, 127.0f, 1e30f,   -1e30f, inf,     -inf,    1e-40f, -1e-40f};
  for (const float x : pow2Cases) {
    for (int lane = 0; lane < 2; ++lane) {
      const float a = lane == 0 ? x : 1.0f;
      const float b = lane == 0 ? 1.0f : x;
      EXPECT_EQ(bitsOf(pairedPow2(a, b, lane)), bitsOf(torvix::pow2Biased(x))) << "pow2Biased(" << x << ")";
      EXPECT_EQ(pairedPow2(a, b, 1 - lane), torvix::pow2Biased(1.0f)) << "beside " << x;
    }
  }
  EXPECT_TRUE(std::isnan(pairedPow2(nan, 1.0f, 0)));
  EXPECT_EQ(pairedPow2(nan, 1.0f, 1), torvix::pow2Biased(1.0f));

  // The half-to-even case at 2^30 and its neighbours, negatives, and values
  // the pair leaves to the scalar function.
  const float roundCases[] = {-0.3f,         -1.0f,          -1.5f,  -2.5f,   -22051.5f,  1073741760.0f, 1073741824.0f,
                              1073741952.0f, -1073741824.0f, 1e-40f, -1e-40f, 0.4999999f, 0.99999994f,   2147483520.0f};
  for (const float x : roundCases) {
    EXPECT_EQ(pairedRound(x, 3.0f, 0), torvix::roundIndex(x)) << "roundIndex(" << x << ")";
    EXPECT_EQ(pairedRound(3.0f, x, 1), torvix::roundIndex(x)) << "roundIndex(" << x << ")";
    EXPECT_EQ(pairedRound(x, 3.0f, 1), 3) << "beside " << x;
  }
}

}  // namespace
}  // namespace torvix::test
