#include "engine/Engine.h"

#include "engine/numeric.h"

namespace torvix {

namespace {

// A delay sweep whose speed is exactly 0 stands still; a phase sweep never does.
float delaySweepStep(float speed, float rate) {
  return speed == 0.0f ? 0.0f : speedStep(speed, rate);
}

}  // namespace

void Engine::initialise(float rate) {
  engineRate = rate;
  width = widthForNewInstance();
  limitThreshold.store(0.8f, std::memory_order_relaxed);
  limitFloor = static_cast<float>(1.0 / static_cast<double>(pow2Biased(6.3f)));
  gainInWeight = pow2Biased(-1.0f);
  gainScale = static_cast<float>(1.0 / (1.0 + static_cast<double>(gainInWeight)));
}

void Engine::recompute() {
  const auto value = [this](int32_t slot) { return params[slot].load(std::memory_order_relaxed); };
  const auto relaxed = std::memory_order_relaxed;
  sweepStep[0].store(speedStep(value(ParamInitialPhaseSpeed), engineRate), relaxed);
  sweepStep[1].store(speedStep(value(ParamFinalPhaseSpeed), engineRate), relaxed);
  sweepStep[2].store(delaySweepStep(value(ParamInitialInDelaySpeed), engineRate), relaxed);
  sweepStep[3].store(delaySweepStep(value(ParamFinalInDelaySpeed), engineRate), relaxed);
  sweepStep[4].store(delaySweepStep(value(ParamInitialOutDelaySpeed), engineRate), relaxed);
  sweepStep[5].store(delaySweepStep(value(ParamFinalOutDelaySpeed), engineRate), relaxed);
  wetGain.store(dbGain(value(ParamWet), 40.0f, 40.0f), relaxed);
  limitThreshold.store(dbGain(value(ParamLimit), 10.0f, 10.0f), relaxed);
  dryGain.store(dbGain(value(ParamDry), 40.0f, 40.0f), relaxed);
  lastStage.store(roundIndex(static_cast<float>(15.99 * static_cast<double>(value(ParamBands)))), relaxed);
}

}  // namespace torvix
