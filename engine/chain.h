// The stage chain of one chunk of frames, two stages to an SSE2 register.
//
// Each stage's work for one frame is split into five steps: filter, envelope,
// smoothing, gain law, output. The chain runs as a wavefront: stage s works
// `lag` frames behind stage s - 1. In the pipelined schedule every step of a
// stage also works one frame behind the step before it, so that all the work
// of one wavefront step is independent and the processor can overlap it; the
// plain schedule runs the five steps of a stage on the same frame, for stages
// whose feedback tap is shorter than the pipeline.
//
// Every operation is the one the frame-by-frame definition performs, on the
// same operands in the same order: only the schedule differs, so the bits are
// the same.
#pragma once

#include <emmintrin.h>

#include <cfloat>
#include <cstdint>

#include "engine/Engine.h"

namespace torvix::detail {

inline constexpr int32_t kSteps = 5;
// Filter results wait here for the output step, indexed by the wavefront step
// at which the filter ran.
inline constexpr int32_t kSlots = 8;
static_assert(kSlots >= kSteps);

// Per-stage values of one chunk. Lane s is stage s; an odd stage count leaves
// a spare lane that computes along and is never stored.
struct Lanes {
  float* in[kMaxStages];
  float* out[kMaxStages];
  // Settings in force for the frame each stage's filter works on.
  alignas(16) double coef[kMaxStages];
  int32_t inDelay[kMaxStages];
  int32_t outDelay[kMaxStages];
  alignas(16) float env[kMaxStages];
  alignas(16) float smooth[kMaxStages];
  alignas(16) float level[kMaxStages];
  alignas(16) float gainNow[kMaxStages];
  alignas(16) float gain[kMaxStages];
  alignas(16) float y[kSlots][kMaxStages];
};

// The constants of the gain law for one chunk.
struct Law {
  __m128d reduction;  // (1 - limitFloor) * limitThreshold
  __m128d floor;
  __m128d inWeight;
  __m128d scale;
  __m128 threshold;
};

namespace lanes {

inline __m128d splat(double x) { return _mm_set1_pd(x); }
inline __m128d widen(__m128 x) { return _mm_cvtps_pd(x); }
inline __m128 narrow(__m128d x) { return _mm_cvtpd_ps(x); }
inline __m128 magnitude(__m128 x) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), x); }

inline __m128 load2(const float* p) {
  return _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(p));
}
inline void store2(float* p, __m128 v) { _mm_storel_pi(reinterpret_cast<__m64*>(p), v); }

inline __m128 select(__m128 mask, __m128 yes, __m128 no) {
  return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}

inline __m128 mask2(bool a, bool b) {
  return _mm_castsi128_ps(_mm_setr_epi32(a ? -1 : 0, b ? -1 : 0, 0, 0));
}

// Above 1 becomes 1: minps answers its first operand only when that is the
// smaller one.
inline __m128 atMostOne(__m128 x) { return _mm_min_ps(_mm_set1_ps(1.0f), x); }

// Keeps the old state of inactive lanes.
template <bool kMasked>
inline void commit(float* state, __m128 value, __m128 old, __m128 active) {
  store2(state, kMasked ? select(active, value, old) : value);
}

}  // namespace lanes

// The definition clamps the envelope, the smoothed envelope and the
// instantaneous gain to 0..1 and zeroes a smoothed gain below 0.0001. Only
// the envelope's upper clamp can ever act, so the others are left out; each
// is an identity for every input:
// - the envelope is at least 1e-12: (env - v) k + v is not negative for
//   env, v >= 0 under round-to-nearest, and v = |y| is finite;
// - the smoothed envelope of values in 0..1 is at least 1e-12 and at most
//   single((0.05 + 1) * (20/21) + 1e-12) = 1;
// - above the threshold (0..1.0001) the gain law gives limitFloor up to
//   1 - 9.7e-5 for levels up to 1, and below it exactly 1;
// - a smoothed gain is then at least gainInWeight * limitFloor * gainScale,
//   about 0.0042.

// Lanes a and a + 1 (a even) work on frames at line positions posA and posB.
// With kMasked, inactive lanes compute along but change nothing; without it
// only the stores of a spare lane b are skipped, its state being scratch.

// Feed and filter: y = c x + x[n - Din] - c y[n - Dout], an overflow stored as
// 0. The taps are read after the feed is written, so a tap of 0 frames sees
// the current input.
template <bool kMasked>
inline void filter(Lanes& l, int32_t a, int32_t posA, int32_t posB, int32_t slot, bool activeA, bool activeB) {
  using namespace lanes;
  const int32_t b = a + 1;
  float* const inA = l.in[a];
  float* const inB = l.in[b];
  // Stage 0's line already holds the mono sum.
  const float xa = a == 0 ? inA[posA] : l.out[a - 1][posA];
  const float xb = l.out[a][posB];
  if (a != 0 && (!kMasked || activeA)) inA[posA] = xa;
  if (activeB) inB[posB] = xb;
  const __m128d x = widen(_mm_setr_ps(xa, xb, 0.0f, 0.0f));
  const __m128d xd = widen(_mm_setr_ps(inA[(posA - l.inDelay[a]) & kLineMask],
                                       inB[(posB - l.inDelay[b]) & kLineMask], 0.0f, 0.0f));
  const __m128d yd = widen(_mm_setr_ps(l.out[a][(posA - l.outDelay[a]) & kLineMask],
                                       l.out[b][(posB - l.outDelay[b]) & kLineMask], 0.0f, 0.0f));
  const __m128d c = _mm_load_pd(&l.coef[a]);
  const __m128 y = narrow(_mm_sub_pd(_mm_add_pd(_mm_mul_pd(c, x), xd), _mm_mul_pd(c, yd)));
  store2(&l.y[slot][a], _mm_and_ps(y, _mm_cmple_ps(magnitude(y), _mm_set1_ps(FLT_MAX))));
}

// Peak envelope of |y|: falls by 0.998, rises by 0.9 per frame. The limiter's
// level (|y| + |y|) / 2 and the follower's |x| are |y| exactly.
template <bool kMasked>
inline void envelope(Lanes& l, int32_t a, int32_t slot, __m128 active) {
  using namespace lanes;
  const __m128d v = widen(magnitude(load2(&l.y[slot][a])));
  const __m128 old = load2(&l.env[a]);
  const __m128d env = widen(old);
  const __m128d falling = _mm_cmpge_pd(env, v);
  const __m128d k = _mm_or_pd(_mm_and_pd(falling, splat(0.998)), _mm_andnot_pd(falling, splat(0.9)));
  const __m128 next = atMostOne(narrow(_mm_add_pd(_mm_add_pd(_mm_mul_pd(_mm_sub_pd(env, v), k), v), splat(1e-12))));
  commit<kMasked>(&l.env[a], next, old, active);
}

// The smoothed envelope and the level the gain law compares.
template <bool kMasked>
inline void smoothing(Lanes& l, int32_t a, __m128 active) {
  using namespace lanes;
  const __m128 old = load2(&l.smooth[a]);
  const __m128d sum = _mm_add_pd(_mm_mul_pd(widen(load2(&l.env[a])), splat(0.05)), widen(old));
  const __m128 next = narrow(_mm_add_pd(_mm_mul_pd(sum, splat(20.0 / 21.0)), splat(1e-12)));
  commit<kMasked>(&l.smooth[a], next, old, active);
  commit<kMasked>(&l.level[a], narrow(_mm_add_pd(widen(next), splat(1e-12))), load2(&l.level[a]), active);
}

// The instantaneous gain: reduced above the threshold, 1 below it.
template <bool kMasked>
inline void gainLaw(Lanes& l, int32_t a, const Law& law, __m128 active) {
  using namespace lanes;
  const __m128 level = load2(&l.level[a]);
  const __m128d quotient = _mm_div_pd(law.reduction, _mm_add_pd(widen(level), splat(0.0001)));
  const __m128 reduced = narrow(_mm_add_pd(_mm_add_pd(quotient, law.floor), splat(1e-12)));
  const __m128 gain = select(_mm_cmpgt_ps(level, law.threshold), reduced, _mm_set1_ps(1.0f));
  commit<kMasked>(&l.gainNow[a], gain, load2(&l.gainNow[a]), active);
}

// The smoothed gain, and the gain-reduced output into the stage's line.
template <bool kMasked>
inline void output(Lanes& l, int32_t a, const Law& law, int32_t posA, int32_t posB, int32_t slot, bool activeA,
                   bool activeB) {
  using namespace lanes;
  const __m128 old = load2(&l.gain[a]);
  const __m128d weighted = _mm_add_pd(_mm_mul_pd(law.inWeight, widen(load2(&l.gainNow[a]))), widen(old));
  const __m128 rounded = narrow(_mm_add_pd(_mm_mul_pd(weighted, law.scale), splat(1e-12)));
  const __m128d gain = widen(rounded);
  commit<kMasked>(&l.gain[a], rounded, old, mask2(activeA, activeB));
  alignas(16) float out[4];
  _mm_store_ps(out, narrow(_mm_mul_pd(gain, widen(load2(&l.y[slot][a])))));
  if (!kMasked || activeA) l.out[a][posA] = out[0];
  if (activeB) l.out[a + 1][posB] = out[1];
}

}  // namespace torvix::detail
