// What the stage chain needs beyond the portable vector type: the roundings
// between double and single precision, a vector built from or taken apart
// into one float per stage, and a value kept where a comparison holds and
// zeroed elsewhere (written as a select, the compiler spreads the
// comparison's sign bits over its lanes first, an instruction more on the
// chain). One specialisation per width; a width's translation unit includes
// this with its own compiler flags, and everything here has internal
// linkage, so that no code built for a wider width reaches a narrower one
// through the linker.
#pragma once

#include <immintrin.h>

#include <xsimd/xsimd.hpp>

namespace torvix::detail {
namespace {

// Lane i of a width's doubles is stage a + i.
template <class A>
struct Simd;

// Two stages to a register: SSE2, and SSE4.1 (blends) where a wider
// width's unit encodes them in its own instructions.
template <class A>
struct SimdPairs {
  using Doubles = xsimd::batch<double, A>;

  static Doubles single(Doubles x) { return _mm_cvtps_pd(_mm_cvtpd_ps(x)); }
  static Doubles fromSingles(float a, float b) { return _mm_cvtps_pd(_mm_setr_ps(a, b, 0.0f, 0.0f)); }
  static Doubles zeroUnless(xsimd::batch_bool<double, A> keep, Doubles x) { return _mm_and_pd(keep, x); }
  static double first(Doubles x) { return _mm_cvtsd_f64(x); }
  using Singles = __m128;
  static Singles narrow(Doubles x) { return _mm_cvtpd_ps(x); }
  template <int kLane>
  static float lane(Singles x) {
    return _mm_cvtss_f32(_mm_shuffle_ps(x, x, kLane));
  }
};

template <>
struct Simd<xsimd::sse2> : SimdPairs<xsimd::sse2> {};
#if XSIMD_WITH_SSE4_1
template <>
struct Simd<xsimd::sse4_1> : SimdPairs<xsimd::sse4_1> {};
#endif

#if XSIMD_WITH_AVX2
template <>
struct Simd<xsimd::avx2> {
  using Doubles = xsimd::batch<double, xsimd::avx2>;

  static Doubles single(Doubles x) { return _mm256_cvtps_pd(_mm256_cvtpd_ps(x)); }
  static Doubles fromSingles(float a, float b, float c, float d) { return _mm256_cvtps_pd(_mm_setr_ps(a, b, c, d)); }
  static Doubles zeroUnless(xsimd::batch_bool<double, xsimd::avx2> keep, Doubles x) { return _mm256_and_pd(keep, x); }
  using Singles = __m128;
  static Singles narrow(Doubles x) { return _mm256_cvtpd_ps(x); }
  template <int kLane>
  static float lane(Singles x) {
    return _mm_cvtss_f32(_mm_shuffle_ps(x, x, kLane));
  }
};
#endif

#if XSIMD_WITH_AVX512F
template <>
struct Simd<xsimd::avx512f> {
  using Doubles = xsimd::batch<double, xsimd::avx512f>;

  static Doubles single(Doubles x) { return _mm512_cvtps_pd(_mm512_cvtpd_ps(x)); }
  static Doubles fromSingles(float a, float b, float c, float d, float e, float f, float g, float h) {
    return _mm512_cvtps_pd(_mm256_setr_ps(a, b, c, d, e, f, g, h));
  }
  static Doubles zeroUnless(xsimd::batch_bool<double, xsimd::avx512f> keep, Doubles x) {
    return _mm512_maskz_mov_pd(keep, x);
  }
  using Singles = __m256;
  static Singles narrow(Doubles x) { return _mm512_cvtpd_ps(x); }
  template <int kLane>
  static float lane(Singles x) {
    const __m128 half = kLane < 4 ? _mm256_castps256_ps128(x) : _mm256_extractf128_ps(x, 1);
    return _mm_cvtss_f32(_mm_shuffle_ps(half, half, kLane & 3));
  }
};
#endif

}  // namespace
}  // namespace torvix::detail
