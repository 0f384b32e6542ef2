// pow2Biased and roundIndex (model/Numeric.h) on two values at once, with
// the same bits as the scalar functions for every input. The control update
// needs one exponential and two roundings per stage every 32 frames; as
// runtime calls they cost a quarter of the whole engine at 16 stages.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "model/Numeric.h"

namespace torvix::pairs {

// The doubles of two floats, and back.
inline __m128d widen(float a, float b) { return _mm_cvtps_pd(_mm_setr_ps(a, b, 0.0f, 0.0f)); }
inline void narrow(__m128d x, float* a, float* b) {
  const __m128 f = _mm_cvtpd_ps(x);
  *a = _mm_cvtss_f32(f);
  *b = _mm_cvtss_f32(_mm_shuffle_ps(f, f, 1));
}

// e^a for |a| < 700 within a few units in the last place: a = k ln2 + r with
// |r| <= ln2 / 2, then e^r from its Taylor series to r^12 (the remainder is
// under 2e-16 of the result) and 2^k from its exponent bits.
inline __m128d expApprox(__m128d a) {
  const __m128d roundingShift = _mm_set1_pd(6755399441055744.0);  // 1.5 * 2^52
  const __m128d k =
      _mm_sub_pd(_mm_add_pd(_mm_mul_pd(a, _mm_set1_pd(1.4426950408889634)), roundingShift), roundingShift);
  // ln2 in two parts; the first has 21 trailing zero bits, so k times it is exact.
  const __m128d r = _mm_sub_pd(_mm_sub_pd(a, _mm_mul_pd(k, _mm_set1_pd(6.93147180369123816490e-01))),
                               _mm_mul_pd(k, _mm_set1_pd(1.90821492927058770002e-10)));
  // Estrin's scheme: the pairs of terms, then their sums, are independent, so
  // the polynomial waits on four multiply-adds rather than twelve.
  const auto term = [](double c) { return _mm_set1_pd(c); };
  const auto plus = [](__m128d low, __m128d high, __m128d power) { return _mm_add_pd(low, _mm_mul_pd(high, power)); };
  const __m128d r2 = _mm_mul_pd(r, r);
  const __m128d r4 = _mm_mul_pd(r2, r2);
  const __m128d r8 = _mm_mul_pd(r4, r4);
  const __m128d q0 = plus(term(1.0), term(1.0), r);
  const __m128d q1 = plus(term(1.0 / 2), term(1.0 / 6), r);
  const __m128d q2 = plus(term(1.0 / 24), term(1.0 / 120), r);
  const __m128d q3 = plus(term(1.0 / 720), term(1.0 / 5040), r);
  const __m128d q4 = plus(term(1.0 / 40320), term(1.0 / 362880), r);
  const __m128d q5 = plus(term(1.0 / 3628800), term(1.0 / 39916800), r);
  const __m128d s0 = plus(q0, q1, r2);
  const __m128d s1 = plus(q2, q3, r2);
  const __m128d s2 = plus(q4, q5, r2);
  const __m128d t0 = plus(s0, s1, r4);
  const __m128d t1 = plus(s2, term(1.0 / 479001600), r4);
  const __m128d p = plus(t0, t1, r8);
  // 2^k from its exponent bits.
  const __m128i exponent = _mm_add_epi32(_mm_cvtpd_epi32(k), _mm_set1_epi32(1023));
  const __m128i scale = _mm_slli_epi64(_mm_unpacklo_epi32(exponent, _mm_setzero_si128()), 52);
  return _mm_mul_pd(p, _mm_castsi128_pd(scale));
}

// Over every input the control update can give it, expApprox and the
// runtime's exp differ by at most 4 units in the last place (the tests check
// each such input), so the two sums round to the same float unless they lie
// within this many units of a point halfway between two floats; there the
// scalar function answers.
inline constexpr int32_t kHalfwayMargin = 256;

// The bits below a float's precision in the mantissa of a positive double v,
// as an offset from the halfway point: within +-kHalfwayMargin the rounding
// to float is left to the scalar function.
inline __m128i nearHalfway(__m128d v) {
  const __m128i below = _mm_and_si128(_mm_castpd_si128(v), _mm_set1_epi64x((int64_t{1} << 29) - 1));
  // Low words only: the offsets fit in 32 bits.
  const __m128i offset = _mm_sub_epi32(below, _mm_set1_epi32((1 << 28) - kHalfwayMargin));
  const __m128i inside = _mm_andnot_si128(_mm_cmplt_epi32(offset, _mm_setzero_si128()),
                                          _mm_cmplt_epi32(offset, _mm_set1_epi32(2 * kHalfwayMargin + 1)));
  return inside;
}

// pow2Biased of two floats given as doubles; the results are the doubles of
// the floats pow2Biased answers.
inline __m128d pow2Biased(__m128d x) {
  // Where the approximation is proven, and beyond which e^a leaves the
  // normal range long before the exponent bits could overflow.
  const __m128d inRange = _mm_and_pd(_mm_cmpge_pd(x, _mm_set1_pd(-64.0)), _mm_cmple_pd(x, _mm_set1_pd(64.0)));
  const __m128d a = _mm_add_pd(_mm_mul_pd(_mm_set1_pd(0.6931472), x), _mm_set1_pd(0.0001));
  const __m128d v = _mm_add_pd(expApprox(a), _mm_set1_pd(1e-12));
  const __m128d result = _mm_cvtps_pd(_mm_cvtpd_ps(v));
  // Lane i's verdict in the low word of its 64 bits.
  const __m128i scalar = _mm_or_si128(nearHalfway(v), _mm_andnot_si128(_mm_castpd_si128(inRange), _mm_set1_epi32(-1)));
  const int lanes = _mm_movemask_ps(_mm_castsi128_ps(scalar)) & 0b0101;
  if (lanes == 0) [[likely]] {
    return result;
  }
  alignas(16) double values[2];
  alignas(16) double inputs[2];
  _mm_store_pd(values, result);
  _mm_store_pd(inputs, x);
  for (int i = 0; i < 2; ++i) {
    if ((lanes >> (2 * i)) & 1) values[i] = torvix::pow2Biased(static_cast<float>(inputs[i]));
  }
  return _mm_load_pd(values);
}

// roundIndex of two floats given as doubles, in the low two words. Exact
// arithmetic only, so, like the scalar function, independent of the rounding
// mode.
inline __m128i roundIndex(__m128d x) {
  const __m128d v = _mm_sub_pd(x, _mm_set1_pd(0.4999999));
  // Truncation to 32 bits needs |v| < 2^31; from 2^30 on (and for NaN) the
  // scalar function answers.
  const __m128d limit = _mm_set1_pd(1073741824.0);
  const __m128d inRange = _mm_and_pd(_mm_cmplt_pd(v, limit), _mm_cmpgt_pd(v, _mm_sub_pd(_mm_setzero_pd(), limit)));
  if (_mm_movemask_pd(inRange) != 0b11) [[unlikely]] {
    alignas(16) double inputs[2];
    _mm_store_pd(inputs, x);
    return _mm_setr_epi32(torvix::roundIndex(static_cast<float>(inputs[0])),
                          torvix::roundIndex(static_cast<float>(inputs[1])), 0, 0);
  }
  const __m128d one = _mm_set1_pd(1.0);
  const __m128d truncated = _mm_cvtepi32_pd(_mm_cvttpd_epi32(v));
  const __m128d below = _mm_sub_pd(truncated, _mm_and_pd(_mm_cmpgt_pd(truncated, v), one));
  // The scalar function's tie to even never acts here: no float of magnitude
  // below 2^30 leaves v a fraction of exactly one half (the tests try them all).
  const __m128d up = _mm_cmpgt_pd(_mm_sub_pd(v, below), _mm_set1_pd(0.5));
  return _mm_cvttpd_epi32(_mm_add_pd(below, _mm_and_pd(up, one)));
}

}  // namespace torvix::pairs
