// The host's audio routines. A block is cut into chunks; each chunk makes
// three passes: the mono sums into stage 0's line, the stage chain
// (chain.h), and the wet/dry mix out of the lines.
#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/FlushToZero.h"
#include "engine/chain.h"
#include "engine/modulation.h"

namespace torvix {

namespace {

constexpr double kTiny = 1e-12;

// Frames per chunk. The mono sums of a whole chunk are written ahead of the
// chain, so a chunk must stay shorter than a line minus the longest tap.
constexpr int32_t kChunk = 1024;
static_assert(kChunk + 22051 < kLineLength);
constexpr int32_t kMaxUpdates = kChunk / kControlPeriod + 1;

// Chunks shorter than this run the plain schedule: filling and draining the
// pipeline would cost more than it saves.
constexpr int32_t kPipelineMinFrames = 64;
// Frames between neighbouring stages. The pipelined schedule needs at least
// kSteps - 1, so that a stage's input is stored before its filter reads it
// (the output step runs first within a wavefront step); more only lengthens
// the fill and drain. takeSettings needs it to divide the control period.
constexpr int32_t kPipelinedLag = detail::kSteps - 1;
static_assert(kControlPeriod % kPipelinedLag == 0);
// The plain schedule only needs a stage's input finished one step earlier.
template <bool kPipelined>
constexpr int32_t kLag = kPipelined ? kPipelinedLag : 1;

// A non-finite sample would live on in the lines and recursions forever.
float finiteOrZero(float x) { return std::isfinite(x) ? x : 0.0f; }

int32_t floorDiv(int32_t n, int32_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }

struct Schedule {
  int32_t first;   // unmasked counter of the chunk's first frame
  int32_t frames;
  int32_t last;    // last stage
  int32_t firstUpdate;  // frame of the chunk's first control update
  const StageSettings* updates;
};

// A stage's filter takes new settings when it reaches an update's frame.
template <int32_t kLagFrames>
void takeSettings(detail::Lanes& l, const Schedule& s, int32_t t) {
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
  }
}

// Step K for lanes a and a + 1 whose frames put lane a at line position posA.
template <int K, bool kMasked, int32_t kLagFrames>
void runStep(detail::Lanes& l, const detail::Law& law, int32_t a, int32_t posA, int32_t slot, bool activeA,
             bool activeB) {
  const int32_t posB = (posA - kLagFrames) & kLineMask;
  const __m128 active = detail::lanes::mask2(activeA, activeB);
  if constexpr (K == 0) detail::filter<kMasked>(l, a, posA, posB, slot, activeA, activeB);
  if constexpr (K == 1) detail::envelope<kMasked>(l, a, slot, active);
  if constexpr (K == 2) detail::smoothing<kMasked>(l, a, active);
  if constexpr (K == 3) detail::gainLaw<kMasked>(l, a, law, active);
  if constexpr (K == 4) detail::output<kMasked>(l, a, law, posA, posB, slot, activeA, activeB);
}

// Step K of every stage in wavefront step t: stage s works on frame t - s lag,
// and in the pipelined schedule K frames further back. With kSteady, every
// stage is inside the chunk and no lane needs masking.
template <int K, bool kPipelined, bool kSteady>
void stepStages(detail::Lanes& l, const detail::Law& law, const Schedule& s, int32_t t) {
  const int32_t lead = t - (kPipelined ? K : 0);  // frame of stage 0
  const int32_t slot = lead & (detail::kSlots - 1);
  int32_t lo = 0;
  int32_t hi = s.last;
  if constexpr (!kSteady) {
    hi = lead < 0 ? -1 : std::min(s.last, lead / kLag<kPipelined>);
    lo = std::max(0, floorDiv(lead - s.frames, kLag<kPipelined>) + 1);
  }
  for (int32_t a = lo & ~1; a <= hi; a += 2) {
    const int32_t posA = (s.first + lead - a * kLag<kPipelined>) & kLineMask;
    if (kSteady || (a >= lo && a + 1 <= hi)) {
      runStep<K, false, kLag<kPipelined>>(l, law, a, posA, slot, true, a + 1 <= hi);
    } else {
      runStep<K, true, kLag<kPipelined>>(l, law, a, posA, slot, a >= lo, a + 1 <= hi);
    }
  }
}

// One step of the wavefront. Pipelined, the steps run from last to first, so
// each reads its predecessor's result of the frame before; plain, they run in
// order on one frame.
template <bool kPipelined, bool kSteady>
void wavefrontStep(detail::Lanes& l, const detail::Law& law, const Schedule& s, int32_t t) {
  takeSettings<kLag<kPipelined>>(l, s, t);
  if constexpr (kPipelined) {
    stepStages<4, true, kSteady>(l, law, s, t);
    stepStages<3, true, kSteady>(l, law, s, t);
    stepStages<2, true, kSteady>(l, law, s, t);
    stepStages<1, true, kSteady>(l, law, s, t);
    stepStages<0, true, kSteady>(l, law, s, t);
  } else {
    stepStages<0, false, kSteady>(l, law, s, t);
    stepStages<1, false, kSteady>(l, law, s, t);
    stepStages<2, false, kSteady>(l, law, s, t);
    stepStages<3, false, kSteady>(l, law, s, t);
    stepStages<4, false, kSteady>(l, law, s, t);
  }
}

template <bool kPipelined>
void runWavefront(detail::Lanes& l, const detail::Law& law, const Schedule& s) {
  const int32_t fill = s.last * kLag<kPipelined> + (kPipelined ? detail::kSteps - 1 : 0);
  int32_t t = 0;
  for (; t < std::min(fill, s.frames); ++t) wavefrontStep<kPipelined, false>(l, law, s, t);
  for (; t < s.frames; ++t) wavefrontStep<kPipelined, true>(l, law, s, t);
  for (; t < s.frames + fill; ++t) wavefrontStep<kPipelined, false>(l, law, s, t);
}

}  // namespace

template <bool kAccumulate>
void Engine::run(const float* const* inputs, float* const* outputs, int32_t frames) {
  for (int32_t done = 0; done < frames; done += kChunk) {
    const int32_t count = std::min(kChunk, frames - done);
    const float* in[2] = {inputs[0] + done, inputs[1] + done};
    float* out[2] = {outputs[0] + done, outputs[1] + done};
    runChunk<kAccumulate>(in, out, count);
  }
}

template <bool kAccumulate>
void Engine::runChunk(const float* const* inputs, float* const* outputs, int32_t frames) {
  // One read of each shared value per chunk: the update, the chain and the
  // mix agree on the stage count, whatever another thread writes meanwhile.
  const int32_t last = lastStage.load(std::memory_order_relaxed);
  const float threshold = limitThreshold.load(std::memory_order_relaxed);
  const double dry = dryGain.load(std::memory_order_relaxed);
  const double wet = wetGain.load(std::memory_order_relaxed);
  const int32_t first = sampleCounter + 1;  // unmasked counter of frame 0

  // Both inputs of every frame are read before any output is written: the
  // buffers may be the same memory.
  for (int32_t n = 0; n < frames; ++n) {
    const auto l = static_cast<float>(static_cast<double>(finiteOrZero(inputs[0][n])) + kTiny);
    const auto r = static_cast<float>(static_cast<double>(finiteOrZero(inputs[1][n])) + kTiny);
    stageIn[0][(first + n) & kLineMask] = static_cast<float>((static_cast<double>(l) + r) * 0.5 + kTiny);
  }

  runChain(first, frames, last, threshold);

  float mixed = 0.0f;
  for (int32_t n = 0; n < frames; ++n) {
    const int32_t pos = (first + n) & kLineMask;
    const double mono = stageIn[0][pos];
    // A last stage near the float range can overflow the mix; the host gets silence, not infinity.
    mixed = finiteOrZero(static_cast<float>(mono * dry + wet * static_cast<double>(stageOut[last][pos])));
    if constexpr (kAccumulate) {
      outputs[0][n] += mixed;
      outputs[1][n] += mixed;
    } else {
      outputs[0][n] = mixed;
      outputs[1][n] = mixed;
    }
  }
  // Both outputs carry the same mix: the chain is fed the mono sum on both sides.
  frameOutL = frameOutR = mixed;
  sampleCounter = (first + frames - 1) & kCounterMask;
}

void Engine::runChain(int32_t first, int32_t frames, int32_t last, float threshold) {
  // The chunk's control updates, computed ahead: they depend only on the
  // counter and the parameters.
  StageSettings updates[kMaxUpdates];
  const int32_t firstUpdate = (kControlPeriod - (first & (kControlPeriod - 1))) & (kControlPeriod - 1);
  int32_t updateCount = 0;
  for (int32_t j = firstUpdate; j < frames; j += kControlPeriod) {
    updateModulation(*this, (first + j) & kCounterMask, last, updates[updateCount++]);
  }

  detail::Lanes l;
  const int32_t lanes = std::min(kMaxStages, (last + 2) & ~1);
  int32_t shortestFeedback = kLineLength;
  for (int32_t s = 0; s < lanes; ++s) {
    l.in[s] = stageIn[s];
    l.out[s] = stageOut[s];
    l.coef[s] = stageCoef[s];
    l.inDelay[s] = stageInDelay[s];
    l.outDelay[s] = stageOutDelay[s];
    l.env[s] = levelEnv[s];
    l.smooth[s] = levelSmooth[s];
    l.gain[s] = stageGain[s];
    l.level[s] = l.gainNow[s] = 0.0f;
  }
  for (int32_t s = 0; s <= last; ++s) {
    shortestFeedback = std::min(shortestFeedback, stageOutDelay[s]);
    for (int32_t u = 0; u < updateCount; ++u) shortestFeedback = std::min(shortestFeedback, updates[u].outDelay[s]);
  }
  detail::Law law;
  law.reduction = _mm_set1_pd((1.0 - static_cast<double>(limitFloor)) * static_cast<double>(threshold));
  law.floor = _mm_set1_pd(limitFloor);
  law.inWeight = _mm_set1_pd(gainInWeight);
  law.scale = _mm_set1_pd(gainScale);
  law.threshold = _mm_set1_ps(threshold);

  // The pipelined schedule has a frame's output stored kSteps - 1 steps after
  // its filter ran, so a stage's own feedback tap must reach at least that far.
  const bool pipelined = frames >= kPipelineMinFrames && shortestFeedback >= detail::kSteps - 1;
  const Schedule schedule{first, frames, last, firstUpdate, updates};
  if (pipelined) {
    runWavefront<true>(l, law, schedule);
  } else {
    runWavefront<false>(l, law, schedule);
  }

  for (int32_t s = 0; s <= last; ++s) {
    levelEnv[s] = l.env[s];
    levelSmooth[s] = l.smooth[s];
    stageGain[s] = l.gain[s];
    if (updateCount > 0) {
      stageCoef[s] = updates[updateCount - 1].coef[s];
      stageInDelay[s] = updates[updateCount - 1].inDelay[s];
      stageOutDelay[s] = updates[updateCount - 1].outDelay[s];
    }
  }
  gainNow = l.gainNow[last];
}

void Engine::processReplacing(const float* const* inputs, float* const* outputs, int32_t frames) {
  const FlushToZero flush;
  run<false>(inputs, outputs, frames);
}

void Engine::process(const float* const* inputs, float* const* outputs, int32_t frames) {
  const FlushToZero flush;
  run<true>(inputs, outputs, frames);
}

}  // namespace torvix
