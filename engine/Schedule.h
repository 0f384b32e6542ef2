// The schedule of a chain of two or more stages at one width A: the wavefront
// over groups of stages. Included only by the width's own translation unit;
// internal linkage keeps each width's code to itself.
#pragma once

#include "engine/Chain.h"
#include "engine/Kernel.h"

namespace torvix::detail {
namespace {

static_assert(kPipelinedFeedback == kSteps - 1);
// Frames between neighbouring stages. The pipelined schedule needs at least
// kSteps - 1, so that a stage's input is stored before its filter reads it
// (the output step runs first within a wavefront step); more only lengthens
// the fill and drain. takeSettings needs it to divide the control period.
constexpr int32_t kPipelinedLag = kSteps - 1;
static_assert(kControlPeriod % kPipelinedLag == 0);
// The plain schedule only needs a stage's input finished one step earlier.
template <bool kPipelined>
constexpr int32_t kLag = kPipelined ? kPipelinedLag : 1;

// No standard-library templates here: an out-of-line copy built with this
// unit's flags could be the one the linker keeps for every unit.
int32_t smaller(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t larger(int32_t a, int32_t b) { return a > b ? a : b; }
int32_t floorDiv(int32_t n, int32_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }

// Where stage s's lines start in the lines taken as one array.
constexpr int32_t lineStart(int32_t stage) { return stage * kLineStride; }

// The wavefront step at whose end a position of `stage` used in step t
// reaches the end of its line.
int32_t lineEndStep(int32_t position, int32_t stage, int32_t t) {
  return t + (kLineMask - (position - lineStart(stage)));
}

// The first such step of all positions used in step t.
int32_t firstLineEnd(const Lanes& l, int32_t t) {
  int32_t first = lineEndStep(l.at[0][0], 0, t);
  for (const auto& positions : l.at) {
    for (int32_t stage = 0; stage < kMaxStages; ++stage)
      first = smaller(first, lineEndStep(positions[stage], stage, t));
  }
  return first;
}

// The positions of every stage for the first wavefront step: in step t stage
// s's filter works on frame t - s lag, its output step kOutputBack frames
// further back. A stage outside the chunk moves along with the others.
template <int32_t kLagFrames, int32_t kOutputBack>
void startPositions(Lanes& l, const ChainJob& s) {
  for (int32_t stage = 0; stage < kMaxStages; ++stage) {
    const int32_t q = s.first - stage * kLagFrames;
    const int32_t line = lineStart(stage);
    l.at[kFeedAt][stage] = line + (q & kLineMask);
    l.at[kInTapAt][stage] = line + ((q - l.inDelay[stage]) & kLineMask);
    l.at[kOutTapAt][stage] = line + ((q - l.outDelay[stage]) & kLineMask);
    l.at[kStoreAt][stage] = line + ((q - kOutputBack) & kLineMask);
  }
  l.nextLineEnd = firstLineEnd(l, 0);
}

// Every position one frame on at the end of step t, all stages' at once
// (the spare lanes of a group use theirs). A position only wraps to the start
// of its line at its line's end, so until the first position gets there
// moving the lines' pointers on by one moves them all; there the positions
// take in how far the pointers moved, and wrap.
void advancePositions(Lanes& l, int32_t t) {
  if (t != l.nextLineEnd) [[likely]] {
    ++l.inLines;
    ++l.outLines;
    ++l.moved;
    return;
  }
  for (auto& positions : l.at) {
    for (int32_t stage = 0; stage < kMaxStages; ++stage) {
      positions[stage] = lineStart(stage) + ((positions[stage] + l.moved - lineStart(stage) + 1) & kLineMask);
    }
  }
  l.inLines -= l.moved;
  l.outLines -= l.moved;
  l.moved = 0;
  l.nextLineEnd = firstLineEnd(l, t + 1);
}

// A stage's filter takes new settings when it reaches an update's frame, and
// its taps move with them. Inlined: in the pipelined schedule three steps in
// four return at once, and a call each step cost 4 to 5 % at 512 frames.
template <int32_t kLagFrames>
[[gnu::always_inline]] inline void takeSettings(Lanes& l, const ChainJob& s, int32_t t) {
  // Stage s reaches frame t - s lag; updates fall on counters that are
  // multiples of the control period, which the lag divides.
  if (((s.first + t) & (kLagFrames - 1)) != 0) return;
  for (int32_t stage = ((s.first + t) & (kControlPeriod - 1)) / kLagFrames; stage <= s.last;
       stage += kControlPeriod / kLagFrames) {
    const int32_t j = t - stage * kLagFrames;
    if (j < s.firstUpdate || j >= s.frames) continue;
    const StageSettings& u = s.updates[(j - s.firstUpdate) / kControlPeriod];
    l.coef[stage] = u.coef[stage];
    l.inDelay[stage] = u.inDelay[stage];
    l.outDelay[stage] = u.outDelay[stage];
    const int32_t line = lineStart(stage);
    const int32_t feed = l.at[kFeedAt][stage] + l.moved - line;
    const int32_t inTap = line + ((feed - u.inDelay[stage]) & kLineMask);
    const int32_t outTap = line + ((feed - u.outDelay[stage]) & kLineMask);
    l.at[kInTapAt][stage] = inTap - l.moved;
    l.at[kOutTapAt][stage] = outTap - l.moved;
    l.nextLineEnd = smaller(l.nextLineEnd, smaller(lineEndStep(inTap, stage, t), lineEndStep(outTap, stage, t)));
  }
}

// Step K of the group at lane a.
template <class A, int K, bool kMasked>
[[gnu::always_inline]] inline void runStep(Lanes& l, const Law<A>& law, int32_t a, int32_t slot, int32_t lo,
                                           int32_t hi) {
  const ActiveLanes<A> active = kMasked ? activeLanes<A>(a, lo, hi) : ActiveLanes<A>(false);
  if constexpr (K == 0) {
    filter<A>(l, a, slot, std::make_integer_sequence<int, Simd<A>::Doubles::size>());
  }
  if constexpr (K == 1) envelope<A, kMasked>(l, a, slot, active);
  if constexpr (K == 2) smoothing<A, kMasked>(l, a, active);
  if constexpr (K == 3) gainLaw<A, kMasked>(l, law, a, active);
  if constexpr (K == 4) output<A, !kMasked>(l, law, a, slot, lo, hi, active);
}

// How a wavefront step finds its groups. In the fill and drain (Window) it
// works out which stages are inside the chunk, and masks a group whose lanes
// are not all inside lo..hi. In between (Steady) every stage is inside: the
// kGroups groups are known when the code is built and unrolled, and only the
// last one is masked, when it has spare lanes past the last stage.
struct Window {
  static constexpr bool kSteady = false;
};
template <int kGroups, bool kLastPartial>
struct Steady {
  static constexpr bool kSteady = true;
  static constexpr int kCount = kGroups;
  static constexpr bool kPartial = kLastPartial;
};

template <class Shape, int kG>
constexpr bool kLastOfPartial = kG == Shape::kCount - 1 && Shape::kPartial;

// Step K of the steady groups, unrolled.
template <class A, int K, class Shape, int... kG>
[[gnu::always_inline]] inline void stepGroups(Lanes& l, const Law<A>& law, int32_t slot, int32_t last,
                                              std::integer_sequence<int, kG...>) {
  constexpr int32_t kGroup = static_cast<int32_t>(Simd<A>::Doubles::size);
  (runStep<A, K, kLastOfPartial<Shape, kG>>(l, law, kG * kGroup, slot, 0, last), ...);
}

// Step K of every stage in wavefront step t: stage s works on frame t - s lag,
// and in the pipelined schedule K frames further back.
template <class A, int K, bool kPipelined, class Shape>
[[gnu::always_inline]] inline void stepStages(Lanes& l, const Law<A>& law, const ChainJob& s, int32_t t) {
  constexpr int32_t kGroup = static_cast<int32_t>(Simd<A>::Doubles::size);
  const int32_t lead = t - (kPipelined ? K : 0);  // frame of stage 0
  const int32_t slot = lead & (kSlots - 1);
  if constexpr (!Shape::kSteady) {
    const int32_t hi = lead < 0 ? -1 : smaller(s.last, lead / kLag<kPipelined>);
    const int32_t lo = larger(0, floorDiv(lead - s.frames, kLag<kPipelined>) + 1);
    for (int32_t a = lo & ~(kGroup - 1); a <= hi; a += kGroup) {
      if (a >= lo && a + kGroup - 1 <= hi) {
        runStep<A, K, false>(l, law, a, slot, lo, hi);
      } else {
        runStep<A, K, true>(l, law, a, slot, lo, hi);
      }
    }
  } else {
    stepGroups<A, K, Shape>(l, law, slot, s.last, std::make_integer_sequence<int, Shape::kCount>());
  }
}

// One step of the wavefront. Pipelined, the steps run from last to first, so
// each reads its predecessor's result of the frame before; plain, they run in
// order on one frame. Then every position moves on to the next step.
template <class A, bool kPipelined, class Shape>
[[gnu::always_inline]] inline void wavefrontStep(Lanes& l, const Law<A>& law, const ChainJob& s, int32_t t) {
  takeSettings<kLag<kPipelined>>(l, s, t);
  if constexpr (kPipelined) {
    stepStages<A, 4, true, Shape>(l, law, s, t);
    stepStages<A, 3, true, Shape>(l, law, s, t);
    stepStages<A, 2, true, Shape>(l, law, s, t);
    stepStages<A, 1, true, Shape>(l, law, s, t);
    stepStages<A, 0, true, Shape>(l, law, s, t);
  } else {
    stepStages<A, 0, false, Shape>(l, law, s, t);
    stepStages<A, 1, false, Shape>(l, law, s, t);
    stepStages<A, 2, false, Shape>(l, law, s, t);
    stepStages<A, 3, false, Shape>(l, law, s, t);
    stepStages<A, 4, false, Shape>(l, law, s, t);
  }
  advancePositions(l, t);
}

template <class A, bool kPipelined, class Shape>
void runSteps(Lanes& l, const Law<A>& law, const ChainJob& s, int32_t from, int32_t to) {
  for (int32_t t = from; t < to; ++t) wavefrontStep<A, kPipelined, Shape>(l, law, s, t);
}

// The steady steps, built for every count of groups a chain of two or more
// stages can have.
template <class A, bool kPipelined, int... kG>
void runSteady(Lanes& l, const Law<A>& law, const ChainJob& s, int32_t from, int32_t to,
               std::integer_sequence<int, kG...>) {
  constexpr int32_t kGroup = static_cast<int32_t>(Simd<A>::Doubles::size);
  using Run = void (*)(Lanes&, const Law<A>&, const ChainJob&, int32_t, int32_t);
  static constexpr Run kRuns[][2] = {
      {runSteps<A, kPipelined, Steady<kG + 1, false>>, runSteps<A, kPipelined, Steady<kG + 1, true>>}...};
  kRuns[s.last / kGroup][(s.last + 1) % kGroup != 0](l, law, s, from, to);
}

template <class A, bool kPipelined>
void runWavefront(Lanes& l, const Law<A>& law, const ChainJob& s) {
  constexpr int32_t kGroup = static_cast<int32_t>(Simd<A>::Doubles::size);
  const int32_t fill = s.last * kLag<kPipelined> + (kPipelined ? kSteps - 1 : 0);
  const int32_t steadyFrom = smaller(fill, s.frames);
  startPositions<kLag<kPipelined>, kPipelined ? kSteps - 1 : 0>(l, s);
  runSteps<A, kPipelined, Window>(l, law, s, 0, steadyFrom);
  runSteady<A, kPipelined>(l, law, s, steadyFrom, s.frames, std::make_integer_sequence<int, kMaxStages / kGroup>());
  runSteps<A, kPipelined, Window>(l, law, s, s.frames, s.frames + fill);
}

template <class A, bool kPipelined>
void runStages(const ChainJob& s, const Law<A>& law) {
  Engine& e = s.engine;
  Lanes l;
  l.inLines = &e.stageIn[0][0];
  l.outLines = &e.stageOut[0][0];
  l.moved = 0;
  for (int32_t i = 0; i < kMaxStages; ++i) {
    l.inDelay[i] = e.stageInDelay[i];
    l.outDelay[i] = e.stageOutDelay[i];
    l.coef[i] = e.stageCoef[i];
    l.env[i] = e.levelEnv[i];
    l.smooth[i] = e.levelSmooth[i];
    l.gain[i] = e.stageGain[i];
    l.level[i] = l.gainNow[i] = 0.0;
  }
  runWavefront<A, kPipelined>(l, law, s);
  for (int32_t i = 0; i <= s.last; ++i) {
    e.levelEnv[i] = static_cast<float>(l.env[i]);
    e.levelSmooth[i] = static_cast<float>(l.smooth[i]);
    e.stageGain[i] = static_cast<float>(l.gain[i]);
  }
  e.gainNow = static_cast<float>(l.gainNow[s.last]);
}

template <class A, bool kPipelined>
void runChain(const ChainJob& s) {
  runStages<A, kPipelined>(s, lawOf<A>(s.engine, s.threshold));
}

}  // namespace
}  // namespace torvix::detail
