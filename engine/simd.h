// What the stage chain needs beyond the portable vector type: the roundings
// between double and single precision, and reading one float per stage from
// the delay lines. One specialisation per width; a width's translation unit
// includes this with its own compiler flags, and everything here has internal
// linkage, so that no code built for a wider width reaches a narrower one
// through the linker.
#pragma once

#include <immintrin.h>

#include <cstdint>
#include <xsimd/xsimd.hpp>

namespace torvix::detail {
namespace {

// Lane i of a width's doubles is stage a + i; its index vector holds at least
// as many 32-bit lanes, of which the first `size` are used.
template <class A>
struct Simd;

template <>
struct Simd<xsimd::sse2> {
  using Doubles = xsimd::batch<double, xsimd::sse2>;
  using Index = xsimd::batch<int32_t, xsimd::sse2>;

  static Doubles single(Doubles x) { return _mm_cvtps_pd(_mm_cvtpd_ps(x)); }
  static double first(Doubles x) { return _mm_cvtsd_f64(x); }
  static void storeSingles(float* p, Doubles x) { _mm_storel_pi(reinterpret_cast<__m64*>(p), _mm_cvtpd_ps(x)); }
  static Doubles gather(const float* base, Index i) {
    const __m128 first = _mm_load_ss(base + _mm_cvtsi128_si32(i));
    const __m128 second = _mm_load_ss(base + _mm_cvtsi128_si32(_mm_srli_si128(i, 4)));
    return _mm_cvtps_pd(_mm_unpacklo_ps(first, second));
  }
};

#if XSIMD_WITH_AVX2
template <>
struct Simd<xsimd::avx2> {
  using Doubles = xsimd::batch<double, xsimd::avx2>;
  using Index = xsimd::batch<int32_t, xsimd::avx2>;

  static Doubles single(Doubles x) { return _mm256_cvtps_pd(_mm256_cvtpd_ps(x)); }
  static double first(Doubles x) { return _mm_cvtsd_f64(_mm256_castpd256_pd128(x)); }
  static void storeSingles(float* p, Doubles x) { _mm_storeu_ps(p, _mm256_cvtpd_ps(x)); }
  static Doubles gather(const float* base, Index i) {
    return _mm256_cvtps_pd(_mm_i32gather_ps(base, _mm256_castsi256_si128(i), 4));
  }
};
#endif

#if XSIMD_WITH_AVX512F
template <>
struct Simd<xsimd::avx512f> {
  using Doubles = xsimd::batch<double, xsimd::avx512f>;
  using Index = xsimd::batch<int32_t, xsimd::avx512f>;

  static Doubles single(Doubles x) { return _mm512_cvtps_pd(_mm512_cvtpd_ps(x)); }
  static double first(Doubles x) { return _mm_cvtsd_f64(_mm512_castpd512_pd128(x)); }
  static void storeSingles(float* p, Doubles x) { _mm256_storeu_ps(p, _mm512_cvtpd_ps(x)); }
  static Doubles gather(const float* base, Index i) {
    return _mm512_cvtps_pd(_mm256_i32gather_ps(base, _mm512_castsi512_si256(i), 4));
  }
};
#endif

}  // namespace
}  // namespace torvix::detail
