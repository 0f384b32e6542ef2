// The stage chain of one chunk of frames, written once over a portable vector
// of doubles: lane i of a group is stage a + i, as many stages to a group as
// the width holds doubles (2 for SSE2, 4 for AVX2, 8 for AVX-512).
//
// Each stage's work for one frame is split into five steps: filter, envelope,
// smoothing, gain law, output. The chain runs as a wavefront: stage s works
// `lag` frames behind stage s - 1. In the pipelined schedule every step of a
// stage also works one frame behind the step before it, so that all the work
// of one wavefront step is independent and the processor can overlap it; the
// plain schedule runs the five steps of a stage on the same frame, for stages
// whose feedback tap is shorter than the pipeline.
//
// Every operation is the one the frame-by-frame reference engine performs, on the
// same operands in the same order, and no width contracts a multiply and an
// add: only the schedule and the width differ, so the bits are the same.
// A value the reference engine stores as a float is held as the double of that
// float; `single` rounds a double to float precision.
#pragma once

#include <cfloat>
#include <cstdint>
#include <utility>

#include "engine/Engine.h"
#include "engine/Simd.h"

namespace torvix::detail {
namespace {

inline constexpr int32_t kSteps = 5;
// Filter results wait here for the output step, indexed by the wavefront step
// at which the filter ran.
inline constexpr int32_t kSlots = 8;
static_assert(kSlots >= kSteps);

// Lane i of a group, to tell the lanes that work inside the chunk.
inline constexpr double kLaneNumbers[8] = {0, 1, 2, 3, 4, 5, 6, 7};

// The positions a stage's filter and output steps use in its lines: the
// frame it reads from its input line (the previous stage's output line;
// stage 0's is the mono sums), its two taps, and the frame its output step
// stores.
enum Position : int { kFeedAt, kInTapAt, kOutTapAt, kStoreAt, kPositions };

// Per-stage values of one chunk. Stages past the last compute along in the
// spare lanes of their group and are never stored.
struct Lanes {
  // The engine's lines, line after line: stage 0's input line, then every
  // stage's output line; both `moved` frames on from their start.
  const float* inLines;
  float* outLines;
  int32_t moved;
  // Settings in force for the frame each stage's filter works on.
  alignas(64) double coef[kMaxStages];
  alignas(64) int32_t inDelay[kMaxStages];
  alignas(64) int32_t outDelay[kMaxStages];
  alignas(64) double env[kMaxStages];
  alignas(64) double smooth[kMaxStages];
  alignas(64) double level[kMaxStages];
  alignas(64) double gainNow[kMaxStages];
  alignas(64) double gain[kMaxStages];
  alignas(64) double y[kSlots][kMaxStages];
  // Each stage's positions for the current wavefront step, as indices into
  // the lines taken as one array (line s from s kLineStride), less `moved`.
  // Every position moves on by one frame per step within its line, so they
  // are kept here and moved on together by moving the lines' pointers, and
  // an access is a load of its index and the access itself, rather than the
  // arithmetic of the frame, the stage, the tap and the line.
  alignas(64) int32_t at[kPositions][kMaxStages];
  // The first wavefront step at whose end a position reaches the end of its
  // line (Schedule.h).
  int32_t nextLineEnd;
};

// The constants of the gain law for one chunk.
template <class A>
struct Law {
  using Doubles = typename Simd<A>::Doubles;
  Doubles reduction;  // (1 - limitFloor) * limitThreshold
  Doubles floor;
  Doubles inWeight;
  Doubles scale;
  Doubles threshold;
};

template <class A>
Law<A> lawOf(const Engine& e, float threshold) {
  using D = typename Simd<A>::Doubles;
  Law<A> law;
  law.reduction = D((1.0 - static_cast<double>(e.limitFloor)) * static_cast<double>(threshold));
  law.floor = D(static_cast<double>(e.limitFloor));
  law.inWeight = D(static_cast<double>(e.gainInWeight));
  law.scale = D(static_cast<double>(e.gainScale));
  law.threshold = D(static_cast<double>(threshold));
  return law;
}

// The maths of one frame of a stage, on a group of stages at once.
//
// The reference engine clamps the envelope, the smoothed envelope and the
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

// y = c x + x[n - Din] - c y[n - Dout], an overflow stored as 0.
template <class A, class D = typename Simd<A>::Doubles>
D allPass(D c, D x, D xd, D yd) {
  const D y = Simd<A>::single(c * x + xd - c * yd);
  return Simd<A>::zeroUnless(xsimd::abs(y) <= D(FLT_MAX), y);
}

// Peak envelope of v = |y|: falls by 0.998, rises by 0.9 per frame. The
// limiter's level (|y| + |y|) / 2 and the follower's |x| are |y| exactly.
// Above 1 becomes 1: min answers its first operand only when that is smaller.
template <class A, class D = typename Simd<A>::Doubles>
D followPeak(D env, D v) {
  const D k = xsimd::select(env >= v, D(0.998), D(0.9));
  return xsimd::min(D(1.0), Simd<A>::single((env - v) * k + v + D(1e-12)));
}

template <class A, class D = typename Simd<A>::Doubles>
D smoothEnvelope(D smooth, D env) {
  return Simd<A>::single((env * D(0.05) + smooth) * D(20.0 / 21.0) + D(1e-12));
}

// The level the gain law compares.
template <class A, class D = typename Simd<A>::Doubles>
D levelOf(D smooth) {
  return Simd<A>::single(smooth + D(1e-12));
}

// The instantaneous gain: reduced above the threshold, 1 below it.
template <class A, class D = typename Simd<A>::Doubles>
D instantGain(D level, const Law<A>& law) {
  const D reduced = Simd<A>::single(law.reduction / (level + D(0.0001)) + law.floor + D(1e-12));
  return xsimd::select(level > law.threshold, reduced, D(1.0));
}

template <class A, class D = typename Simd<A>::Doubles>
D smoothGain(D gain, D gainNow, const Law<A>& law) {
  return Simd<A>::single((law.inWeight * gainNow + gain) * law.scale + D(1e-12));
}

// The steps of one group: lanes a .. a + size - 1, lane 0 on the frame whose
// unmasked counter is p (stage s works `s lag` frames behind stage 0). Lanes
// outside lo..hi store nothing and keep their state (kMasked); with kAll
// every lane is inside.

template <class A>
using ActiveLanes = xsimd::batch_bool<double, A>;

// The steps are small and run for every group of every wavefront step: a
// call would cost more than most of them.
#define TORVIX_STEP [[gnu::always_inline]] inline

template <class A>
ActiveLanes<A> activeLanes(int32_t a, int32_t lo, int32_t hi) {
  using D = typename Simd<A>::Doubles;
  const D stage = D(static_cast<double>(a)) + D::load_unaligned(kLaneNumbers);
  return stage >= D(static_cast<double>(lo)) && stage <= D(static_cast<double>(hi));
}

template <class A, bool kMasked, class D = typename Simd<A>::Doubles>
void commit(double* state, D value, D old, ActiveLanes<A> active) {
  (kMasked ? xsimd::select(active, value, old) : value).store_unaligned(state);
}

// The line accesses are scalar, unrolled over the lanes of a group: each stage
// reads and writes its own lines at its own positions (gathers are slower on
// the processors measured). An index is signed, so that the offset to the
// previous stage's line folds into the access.
TORVIX_STEP bool inside(int32_t stage, int32_t lo, int32_t hi) { return stage >= lo && stage <= hi; }

// One float per lane into the lines, for the stages a + i in lo..hi (all of
// them with kAll). Lane by lane, each access its own inlined function: the
// compiler inlines lambdas only as far as its size limits allow.
template <class A, bool kAll, int kI>
TORVIX_STEP void storeLane(const Lanes& l, int32_t a, typename Simd<A>::Singles singles, int32_t lo, int32_t hi) {
  if (kAll || inside(a + kI, lo, hi)) l.outLines[l.at[kStoreAt][a + kI]] = Simd<A>::template lane<kI>(singles);
}

template <class A, bool kAll, int... kLane>
TORVIX_STEP void storeLanes(const Lanes& l, int32_t a, typename Simd<A>::Doubles values, int32_t lo, int32_t hi,
                            std::integer_sequence<int, kLane...>) {
  const typename Simd<A>::Singles singles = Simd<A>::narrow(values);
  (storeLane<A, kAll, kLane>(l, a, singles, lo, hi), ...);
}

// The input and both taps. Stage s's input line is stage s - 1's output
// line, which holds the current frame once stage s - 1's output step has
// run; stage 0's already holds the mono sums. A tap of 0 frames reads the
// current input.
template <int kI>
TORVIX_STEP void readLane(const Lanes& l, int32_t a, float* x, float* xd, float* yd) {
  const float* const out = l.outLines;
  const int32_t stage = a + kI;
  if (kI == 0 && a == 0) {
    x[kI] = l.inLines[l.at[kFeedAt][stage]];
    xd[kI] = l.inLines[l.at[kInTapAt][stage]];
  } else {
    x[kI] = out[l.at[kFeedAt][stage] - kLineStride];
    xd[kI] = out[l.at[kInTapAt][stage] - kLineStride];
  }
  yd[kI] = out[l.at[kOutTapAt][stage]];
}

// One lane at a time, so that few positions are live at once. Reading stores
// nothing, so lanes outside the chunk need no care here: their results go
// unused.
template <class A, int... kLane>
TORVIX_STEP void filter(Lanes& l, int32_t a, int32_t slot, std::integer_sequence<int, kLane...>) {
  using S = Simd<A>;
  using D = typename S::Doubles;
  constexpr int kSize = sizeof...(kLane);
  float x[kSize], xd[kSize], yd[kSize];
  (readLane<kLane>(l, a, x, xd, yd), ...);
  allPass<A>(D::load_unaligned(l.coef + a), S::fromSingles(x[kLane]...), S::fromSingles(xd[kLane]...),
             S::fromSingles(yd[kLane]...))
      .store_unaligned(l.y[slot] + a);
}

template <class A, bool kMasked>
TORVIX_STEP void envelope(Lanes& l, int32_t a, int32_t slot, ActiveLanes<A> active) {
  using D = typename Simd<A>::Doubles;
  const D old = D::load_unaligned(l.env + a);
  commit<A, kMasked>(l.env + a, followPeak<A>(old, xsimd::abs(D::load_unaligned(l.y[slot] + a))), old, active);
}

template <class A, bool kMasked>
TORVIX_STEP void smoothing(Lanes& l, int32_t a, ActiveLanes<A> active) {
  using D = typename Simd<A>::Doubles;
  const D old = D::load_unaligned(l.smooth + a);
  const D next = smoothEnvelope<A>(old, D::load_unaligned(l.env + a));
  commit<A, kMasked>(l.smooth + a, next, old, active);
  commit<A, kMasked>(l.level + a, levelOf<A>(next), D::load_unaligned(l.level + a), active);
}

template <class A, bool kMasked>
TORVIX_STEP void gainLaw(Lanes& l, const Law<A>& law, int32_t a, ActiveLanes<A> active) {
  using D = typename Simd<A>::Doubles;
  const D gain = instantGain<A>(D::load_unaligned(l.level + a), law);
  commit<A, kMasked>(l.gainNow + a, gain, D::load_unaligned(l.gainNow + a), active);
}

// The smoothed gain, and the gain-reduced output into the stage's line.
template <class A, bool kAll>
TORVIX_STEP void output(Lanes& l, const Law<A>& law, int32_t a, int32_t slot, int32_t lo, int32_t hi,
                        ActiveLanes<A> active) {
  using D = typename Simd<A>::Doubles;
  const D old = D::load_unaligned(l.gain + a);
  const D gain = smoothGain<A>(old, D::load_unaligned(l.gainNow + a), law);
  commit<A, !kAll>(l.gain + a, gain, old, active);
  storeLanes<A, kAll>(l, a, gain * D::load_unaligned(l.y[slot] + a), lo, hi,
                      std::make_integer_sequence<int, Simd<A>::Doubles::size>());
}

#undef TORVIX_STEP

}  // namespace
}  // namespace torvix::detail
