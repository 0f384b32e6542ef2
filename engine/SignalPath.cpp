// The host's audio routines. A block is cut into chunks; each chunk makes
// three passes: the mono sums into stage 0's line, the stage chain (Chain.h,
// at the instance's vector width), and the wet/dry mix out of the lines.
#include <emmintrin.h>

#include <algorithm>
#include <cmath>

#include "base/FlushToZero.h"
#include "engine/Engine.h"
#include "engine/Kernel.h"
#include "engine/Modulation.h"

namespace torvix {

namespace {

constexpr double kTiny = 1e-12;

// Frames per chunk. The mono sums of a whole chunk are written ahead of the
// chain, so a chunk must stay shorter than a line minus the longest tap.
constexpr int32_t kChunk = 1024;
static_assert(kChunk + kLongestTap < kLineLength);
constexpr int32_t kMaxUpdates = kChunk / kControlPeriod + 1;

// A non-finite sample would live on in the lines and recursions forever.
float finiteOrZero(float x) { return std::isfinite(x) ? x : 0.0f; }
float boundedInput(float x) { return std::clamp(finiteOrZero(x), -kInputBound, kInputBound); }

// The mono sum and the mix of one frame; the passes below do the same
// operations on four frames at once wherever the line runs on unwrapped.
float monoSum(float left, float right) {
  const auto l = static_cast<float>(static_cast<double>(boundedInput(left)) + kTiny);
  const auto r = static_cast<float>(static_cast<double>(boundedInput(right)) + kTiny);
  return static_cast<float>((static_cast<double>(l) + r) * 0.5 + kTiny);
}
// A last stage near the float range can overflow the mix; the host gets
// silence, not infinity.
float mix(float mono, float wetIn, double dry, double wet) {
  return finiteOrZero(static_cast<float>(static_cast<double>(mono) * dry + wet * static_cast<double>(wetIn)));
}

__m128 finiteOrZero4(__m128 x) {
  const __m128i exponent = _mm_set1_epi32(0x7F800000);
  const __m128i notFinite = _mm_cmpeq_epi32(_mm_and_si128(_mm_castps_si128(x), exponent), exponent);
  return _mm_andnot_ps(_mm_castsi128_ps(notFinite), x);
}
__m128 boundedInput4(__m128 x) {
  return _mm_min_ps(_mm_max_ps(finiteOrZero4(x), _mm_set1_ps(-kInputBound)), _mm_set1_ps(kInputBound));
}
// f on the doubles of four floats, two at a time, rounded back to floats.
template <class F>
__m128 inDoubles(__m128 a, F f) {
  return _mm_movelh_ps(_mm_cvtpd_ps(f(_mm_cvtps_pd(a))), _mm_cvtpd_ps(f(_mm_cvtps_pd(_mm_movehl_ps(a, a)))));
}
template <class F>
__m128 inDoubles(__m128 a, __m128 b, F f) {
  const __m128 low = _mm_cvtpd_ps(f(_mm_cvtps_pd(a), _mm_cvtps_pd(b)));
  const __m128 high = _mm_cvtpd_ps(f(_mm_cvtps_pd(_mm_movehl_ps(a, a)), _mm_cvtps_pd(_mm_movehl_ps(b, b))));
  return _mm_movelh_ps(low, high);
}
__m128 monoSum4(__m128 left, __m128 right) {
  const __m128d tiny = _mm_set1_pd(kTiny);
  const auto plusTiny = [tiny](__m128d x) { return _mm_add_pd(x, tiny); };
  const __m128 l = inDoubles(boundedInput4(left), plusTiny);
  const __m128 r = inDoubles(boundedInput4(right), plusTiny);
  return inDoubles(
      l, r, [tiny](__m128d a, __m128d b) { return _mm_add_pd(_mm_mul_pd(_mm_add_pd(a, b), _mm_set1_pd(0.5)), tiny); });
}
__m128 mix4(__m128 mono, __m128 wetIn, __m128d dry, __m128d wet) {
  return finiteOrZero4(inDoubles(
      mono, wetIn, [dry, wet](__m128d m, __m128d w) { return _mm_add_pd(_mm_mul_pd(m, dry), _mm_mul_pd(wet, w)); }));
}

// How many of the frames from n on have line positions that run on without
// wrapping.
int32_t unwrapped(int32_t first, int32_t n, int32_t frames) {
  return std::min(frames - n, kLineLength - ((first + n) & kLineMask));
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
  stagesRun = std::max(stagesRun, last + 1);

  // Both inputs of every frame are read before any output is written: the
  // buffers may be the same memory.
  for (int32_t n = 0; n < frames;) {
    float* const line = stageIn[0] + ((first + n) & kLineMask);
    const float* const left = inputs[0] + n;
    const float* const right = inputs[1] + n;
    const int32_t count = unwrapped(first, n, frames);
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) _mm_storeu_ps(line + i, monoSum4(_mm_loadu_ps(left + i), _mm_loadu_ps(right + i)));
    for (; i < count; ++i) line[i] = monoSum(left[i], right[i]);
    n += count;
  }

  runChain(first, frames, last, threshold);

  const __m128d dry2 = _mm_set1_pd(dry);
  const __m128d wet2 = _mm_set1_pd(wet);
  for (int32_t n = 0; n < frames;) {
    const int32_t pos = (first + n) & kLineMask;
    const float* const mono = stageIn[0] + pos;
    const float* const wetIn = stageOut[last] + pos;
    float* const out[2] = {outputs[0] + n, outputs[1] + n};
    const int32_t count = unwrapped(first, n, frames);
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
      const __m128 mixed = mix4(_mm_loadu_ps(mono + i), _mm_loadu_ps(wetIn + i), dry2, wet2);
      for (float* const o : out) _mm_storeu_ps(o + i, kAccumulate ? _mm_add_ps(_mm_loadu_ps(o + i), mixed) : mixed);
    }
    for (; i < count; ++i) {
      const float mixed = mix(mono[i], wetIn[i], dry, wet);
      for (float* const o : out) o[i] = kAccumulate ? o[i] + mixed : mixed;
    }
    n += count;
  }
  const int32_t lastPos = (first + frames - 1) & kLineMask;
  const float mixed = mix(stageIn[0][lastPos], stageOut[last][lastPos], dry, wet);
  // Both outputs carry the same mix: the chain is fed the mono sum on both sides.
  frameOutL = frameOutR = mixed;
  sampleCounter = (first + frames - 1) & kCounterMask;
  songClock.advance(frames);
}

void Engine::runChain(int32_t first, int32_t frames, int32_t last, float threshold) {
  // The chunk's control updates, computed ahead: they depend only on the
  // counter and the parameters.
  StageSettings updates[kMaxUpdates];
  const int32_t firstUpdate = (kControlPeriod - (first & (kControlPeriod - 1))) & (kControlPeriod - 1);
  int32_t updateCount = 0;
  for (int32_t j = firstUpdate; j < frames; j += kControlPeriod) {
    const int32_t counter = (first + j) & kCounterMask;
    updateModulation(*this, sweepTimeAt(*this, counter, j), last, updates[updateCount++]);
  }

  int32_t shortestFeedback = kLineLength;
  for (int32_t s = 0; s <= last; ++s) {
    shortestFeedback = std::min(shortestFeedback, stageOutDelay[s]);
    for (int32_t u = 0; u < updateCount; ++u) shortestFeedback = std::min(shortestFeedback, updates[u].outDelay[s]);
  }
  const bool pipelined = detail::pipelinable(frames, shortestFeedback);
  detail::chainKernel(width, last,
                      pipelined)({*this, first, frames, last, threshold, firstUpdate, updateCount, updates, pipelined});

  for (int32_t s = 0; s <= last; ++s) {
    if (updateCount > 0) {
      stageCoef[s] = updates[updateCount - 1].coef[s];
      stageInDelay[s] = updates[updateCount - 1].inDelay[s];
      stageOutDelay[s] = updates[updateCount - 1].outDelay[s];
    }
  }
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
