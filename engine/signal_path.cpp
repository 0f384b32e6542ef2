// The host's audio routines. A block is cut into chunks; each chunk makes
// three passes: the mono sums into stage 0's line, the stage chain (chain.h,
// at the instance's vector width), and the wet/dry mix out of the lines.
#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/FlushToZero.h"
#include "engine/kernel.h"
#include "engine/modulation.h"

namespace torvix {

namespace {

constexpr double kTiny = 1e-12;

// Frames per chunk. The mono sums of a whole chunk are written ahead of the
// chain, so a chunk must stay shorter than a line minus the longest tap.
constexpr int32_t kChunk = 1024;
static_assert(kChunk + 22051 < kLineLength);
constexpr int32_t kMaxUpdates = kChunk / kControlPeriod + 1;

// A non-finite sample would live on in the lines and recursions forever.
float finiteOrZero(float x) { return std::isfinite(x) ? x : 0.0f; }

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

  detail::chainKernel(width, last)({*this, first, frames, last, threshold, firstUpdate, updateCount, updates});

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
