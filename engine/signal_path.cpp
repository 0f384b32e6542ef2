// The per-frame signal path: mono sum, the chain of stages with their gain
// law, and the wet/dry mix to both outputs.
#include <cmath>

#include "engine/Engine.h"

namespace torvix {

namespace {

constexpr double kTiny = 1e-12;

// A non-finite sample would live on in the lines and recursions forever.
float finiteOrZero(float x) { return std::isfinite(x) ? x : 0.0f; }

// Not at least 0 (NaN included) becomes 0, above 1 becomes 1.
float clampUnit(float x) {
  if (!(x >= 0.0f)) return 0.0f;
  return x > 1.0f ? 1.0f : x;
}

}  // namespace

float Engine::followLevel(int32_t stage, float x) {
  const double v = std::fabs(static_cast<double>(x));
  const double env = levelEnv[stage];
  const double k = env >= v ? 0.998 : 0.9;
  levelEnv[stage] = clampUnit(static_cast<float>((env - v) * k + v + kTiny));
  const double smooth = levelSmooth[stage];
  levelSmooth[stage] =
      clampUnit(static_cast<float>((static_cast<double>(levelEnv[stage]) * 0.05 + smooth) * (20.0 / 21.0) + kTiny));
  return levelSmooth[stage];
}

float Engine::limitStage(int32_t stage, float a, float b, float threshold) {
  const auto mean = static_cast<float>((std::fabs(static_cast<double>(a)) + std::fabs(static_cast<double>(b))) * 0.5);
  const auto level = static_cast<float>(static_cast<double>(followLevel(stage, mean)) + kTiny);
  float gain = 1.0f;
  if (level > threshold) {
    const double floor = limitFloor;
    gain = static_cast<float>((1.0 - floor) * static_cast<double>(threshold) / (static_cast<double>(level) + 0.0001) +
                              floor + kTiny);
  }
  gainNow = clampUnit(gain);
  auto smoothed = static_cast<float>(
      (static_cast<double>(gainInWeight) * gainNow + static_cast<double>(stageGain[stage])) * gainScale + kTiny);
  if (smoothed < 0.0001) smoothed = 0.0f;
  stageGain[stage] = smoothed;
  return smoothed;
}

void Engine::runStages(int32_t last, float a, float b) {
  const int32_t pos = sampleCounter & kLineMask;
  const float threshold = limitThreshold.load(std::memory_order_relaxed);
  for (int32_t i = 0; i <= last; ++i) {
    float* in = stageIn[i];
    float* out = stageOut[i];
    in[pos] = i == 0 ? a : stageOut[i - 1][pos];
    const double c = stageCoef[i];
    const double x = in[pos];
    const double xd = in[(sampleCounter - stageInDelay[i]) & kLineMask];
    const double yd = out[(sampleCounter - stageOutDelay[i]) & kLineMask];
    // Huge but finite input can overflow a stage; the overflow must not reach the lines.
    const float y = finiteOrZero(static_cast<float>(c * x + xd - c * yd));
    out[pos] = y;
    const float g = limitStage(i, y, y, threshold);
    out[pos] = static_cast<float>(static_cast<double>(g) * y);
  }
  const double z = stageOut[last][pos];
  const double dry = dryGain.load(std::memory_order_relaxed);
  const double wet = wetGain.load(std::memory_order_relaxed);
  frameOutL = static_cast<float>(static_cast<double>(a) * dry + wet * z);
  frameOutR = static_cast<float>(static_cast<double>(b) * dry + wet * z);
}

template <bool kAccumulate>
void Engine::run(const float* const* inputs, float* const* outputs, int32_t frames) {
  for (int32_t n = 0; n < frames; ++n) {
    // Both inputs are read before either output is written: the buffers may be the same.
    const auto l = static_cast<float>(static_cast<double>(finiteOrZero(inputs[0][n])) + kTiny);
    const auto r = static_cast<float>(static_cast<double>(finiteOrZero(inputs[1][n])) + kTiny);
    sampleCounter = (sampleCounter + 1) & kCounterMask;
    // One read per frame: the update, the chain and the mix agree on the stage count.
    const int32_t last = lastStage.load(std::memory_order_relaxed);
    if ((sampleCounter & (kControlPeriod - 1)) == 0) updateModulation(last);
    const auto mono = static_cast<float>((static_cast<double>(l) + r) * 0.5 + kTiny);
    runStages(last, mono, mono);
    if constexpr (kAccumulate) {
      outputs[0][n] += frameOutL;
      outputs[1][n] += frameOutR;
    } else {
      outputs[0][n] = frameOutL;
      outputs[1][n] = frameOutR;
    }
  }
}

void Engine::processReplacing(const float* const* inputs, float* const* outputs, int32_t frames) {
  run<false>(inputs, outputs, frames);
}

void Engine::process(const float* const* inputs, float* const* outputs, int32_t frames) {
  run<true>(inputs, outputs, frames);
}

}  // namespace torvix
