// The stage chain at SSE2 width, the baseline every target runs: both
// schedules, the plain one for every width; and the single stage of every
// width.
#include "engine/Schedule.h"

#if !XSIMD_WITH_SSE2
#error "this unit must be compiled for SSE2"
#endif

namespace torvix::detail {

void runChainSse2(const ChainJob& job) {
  if (job.pipelined) {
    runChain<xsimd::sse2, true>(job);
  } else {
    runChain<xsimd::sse2, false>(job);
  }
}

// One stage, frame by frame, with its state in registers. Nothing else runs
// beside it, so a frame costs what its longest recursion takes: the envelope,
// the smoother and the smoothed gain each wait only on their own previous
// value, and the processor overlaps consecutive frames. The filter's feedback
// goes through the line (a tap of at least one frame), where the output is
// stored before a later frame reads it. One stage fills no lanes, so the
// narrowest register, whose conversions are the quickest, serves every
// width; both lanes hold the same value.
void runSingleStage(const ChainJob& s) {
  using A = xsimd::sse2;
  using S = Simd<A>;
  using D = typename S::Doubles;
  Engine& e = s.engine;
  const Law<A> law = lawOf<A>(e, s.threshold);
  float* const in = e.stageIn[0];
  float* const out = e.stageOut[0];
  D coef(static_cast<double>(e.stageCoef[0]));
  int32_t inDelay = e.stageInDelay[0];
  int32_t outDelay = e.stageOutDelay[0];
  D env(static_cast<double>(e.levelEnv[0]));
  D smooth(static_cast<double>(e.levelSmooth[0]));
  D gain(static_cast<double>(e.stageGain[0]));
  D gainNow(0.0);
  const StageSettings* update = s.updates;
  int32_t nextUpdate = s.updateCount > 0 ? s.firstUpdate : s.frames;
  for (int32_t n = 0; n < s.frames; ++n) {
    if (n == nextUpdate) {
      coef = D(static_cast<double>(update->coef[0]));
      inDelay = update->inDelay[0];
      outDelay = update->outDelay[0];
      ++update;
      nextUpdate += kControlPeriod;
    }
    const int32_t pos = (s.first + n) & kLineMask;
    // Stage 0's line already holds the mono sum.
    const D x(static_cast<double>(in[pos]));
    const D xd(static_cast<double>(in[(pos - inDelay) & kLineMask]));
    const D yd(static_cast<double>(out[(pos - outDelay) & kLineMask]));
    const D y = allPass<A>(coef, x, xd, yd);
    env = followPeak<A>(env, xsimd::abs(y));
    smooth = smoothEnvelope<A>(smooth, env);
    gainNow = instantGain<A>(levelOf<A>(smooth), law);
    gain = smoothGain<A>(gain, gainNow, law);
    out[pos] = static_cast<float>(S::first(gain * y));
  }
  e.levelEnv[0] = static_cast<float>(S::first(env));
  e.levelSmooth[0] = static_cast<float>(S::first(smooth));
  e.stageGain[0] = static_cast<float>(S::first(gain));
  e.gainNow = static_cast<float>(S::first(gainNow));
}

}  // namespace torvix::detail
