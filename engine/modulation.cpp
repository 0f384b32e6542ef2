#include "engine/modulation.h"

#include <cmath>

#include "model/ParameterModel.h"
#include "model/numeric.h"

namespace torvix {

namespace {

// 0 at the Initial end, 1 at the Final end; a pure function of the counter,
// so every sweep starts at its Final end when the counter is 0.
float sweepPosition(int32_t counter, float step) {
  const double angle = static_cast<double>(counter) * static_cast<double>(step);
  return static_cast<float>(0.5 + 0.5 * std::cos(angle));
}

float sweep(float position, float initial, float final) {
  const double m = position;
  return static_cast<float>((1.0 - m) * static_cast<double>(initial) + static_cast<double>(final) * m);
}

// Stage `stage` of `last` + 1 between the first stage's and the last stage's value.
float between(int32_t stage, int32_t last, float first, float lastValue) {
  const double n = last;
  const double i = stage;
  return static_cast<float>(((n - i) * static_cast<double>(first) + i * static_cast<double>(lastValue)) / n);
}

// The first-order all-pass coefficient, with tan(pi F / rate) replaced by its argument.
float allPassCoefficient(float phase, float rate) {
  const float octaves = static_cast<float>(9.0 * static_cast<double>(phase));
  const double breakHz = static_cast<float>(static_cast<double>(pow2Biased(octaves)) * 20.0);
  const double t = 3.14159 * breakHz / static_cast<double>(rate);
  return static_cast<float>((t - 1.0) / (t + 1.0));
}

}  // namespace

void updateModulation(const EngineState& engine, int32_t counter, int32_t last, StageSettings& settings) {
  const auto relaxed = std::memory_order_relaxed;
  const float rate = engine.engineRate;
  const auto param = [&engine](int32_t slot) { return engine.params[slot].load(std::memory_order_relaxed); };
  // A delay in frames: the square law spreads short delays over most of the travel.
  const auto delayParam = [&](int32_t slot) { return kParameterModel[slot].law.engineValue(param(slot), rate); };
  const auto position = [&](int k) { return sweepPosition(counter, engine.sweepStep[k].load(relaxed)); };

  const float phaseMin = sweep(position(0), param(ParamInitialPhaseMin), param(ParamFinalPhaseMin));
  const float inMin = sweep(position(2), delayParam(ParamInitialInDelayMin), delayParam(ParamFinalInDelayMin));
  const float outMin = sweep(position(4), delayParam(ParamInitialOutDelayMin), delayParam(ParamFinalOutDelayMin));
  const auto setStage = [&](int32_t i, float phase, float in, float out) {
    settings.coef[i] = allPassCoefficient(phase, rate);
    settings.inDelay[i] = roundIndex(in);
    settings.outDelay[i] = roundIndex(out);
  };
  // A single stage takes the Min ends alone: the three Max sweeps, a cosine
  // each at every update, would change nothing.
  if (last == 0) {
    setStage(0, phaseMin, inMin, outMin);
    return;
  }
  const float phaseMax = sweep(position(1), param(ParamInitialPhaseMax), param(ParamFinalPhaseMax));
  const float inMax = sweep(position(3), delayParam(ParamInitialInDelayMax), delayParam(ParamFinalInDelayMax));
  const float outMax = sweep(position(5), delayParam(ParamInitialOutDelayMax), delayParam(ParamFinalOutDelayMax));
  for (int32_t i = 0; i <= last; ++i) {
    setStage(i, between(i, last, phaseMin, phaseMax), between(i, last, inMin, inMax), between(i, last, outMin, outMax));
  }
}

}  // namespace torvix
