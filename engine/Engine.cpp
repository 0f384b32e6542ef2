/*
 * Derives the fields the audio thread works from out of the stored parameter values, and resets
 * the engine's signal state. initialise comes first, since recompute maps values with engineRate,
 * which is 0 until then. setParameter stores one clamped value, then recompute derives everything
 * again from params. clearHistory leaves params and these derived fields alone.
 */
#include "engine/Engine.h"

#include <cstring>

#include "model/NoteLength.h"
#include "model/Numeric.h"
#include "model/ParameterModel.h"
#include "model/SweepSync.h"

namespace torvix {

void Engine::initialise(float rate) {
  engineRate = rate;
  width = widthForNewInstance();
  limitThreshold.store(0.8f, std::memory_order_relaxed);
  limitFloor = static_cast<float>(1.0 / static_cast<double>(pow2Biased(6.3f)));
  gainInWeight = pow2Biased(-1.0f);
  // Makes the gain smoother (w g + old) / (1 + w) a weighted mean, so a steady gain g settles at
  // g.
  gainScale = static_cast<float>(1.0 / (1.0 + static_cast<double>(gainInWeight)));
}

void Engine::setParameter(int32_t slot, float value) {
  params[slot].store(clampParameter(value), std::memory_order_relaxed);
  recompute();
}

void Engine::recompute() {
  const auto relaxed = std::memory_order_relaxed;
  const auto mapped = [this](int32_t slot) {
    return kParameterModel[slot].law.engineValue(params[slot].load(std::memory_order_relaxed), engineRate);
  };
  sweepStep[0].store(mapped(ParamInitialPhaseSpeed), relaxed);
  sweepStep[1].store(mapped(ParamFinalPhaseSpeed), relaxed);
  sweepStep[2].store(mapped(ParamInitialInDelaySpeed), relaxed);
  sweepStep[3].store(mapped(ParamFinalInDelaySpeed), relaxed);
  sweepStep[4].store(mapped(ParamInitialOutDelaySpeed), relaxed);
  sweepStep[5].store(mapped(ParamFinalOutDelaySpeed), relaxed);
  wetGain.store(mapped(ParamWet), relaxed);
  limitThreshold.store(mapped(ParamLimit), relaxed);
  dryGain.store(mapped(ParamDry), relaxed);
  lastStage.store(static_cast<int32_t>(mapped(ParamBands)), relaxed);
  sweepSync.store(static_cast<int32_t>(sweepSyncOf(params[ParamSweepSync].load(relaxed))), relaxed);
  // In the order of sweepStep, since k picks the same sweep in both arrays.
  const int32_t speeds[6] = {ParamInitialPhaseSpeed, ParamFinalPhaseSpeed,      ParamInitialInDelaySpeed,
                             ParamFinalInDelaySpeed, ParamInitialOutDelaySpeed, ParamFinalOutDelaySpeed};
  for (int k = 0; k < 6; ++k) {
    // A delay sweep at speed 0 stands still in every mode.
    const bool still = sweepStep[k].load(relaxed) == 0.0f;
    // On beats, -1 makes sweepPosition answer 1, which holds the sweep at its Final end.
    sweepNote[k].store(still ? -1 : noteLengthIndex(params[speeds[k]].load(relaxed)), relaxed);
  }
}

void Engine::clearHistory() {
  if (stagesRun > 0) std::memset(stageIn[0], 0, sizeof(Line));
  for (int32_t s = 0; s < stagesRun; ++s) std::memset(stageOut[s], 0, sizeof(Line));
  frameOutL = frameOutR = 0.0f;
  std::memset(levelEnv, 0, sizeof levelEnv);
  std::memset(levelSmooth, 0, sizeof levelSmooth);
  std::memset(stageGain, 0, sizeof stageGain);
  gainNow = 0.0f;
  sampleCounter = 0;
  // Until the next control update the stages run on these zeros: y = 0 x + x[n - 0] - 0 passes the
  // input through the filter unchanged.
  std::memset(stageCoef, 0, sizeof stageCoef);
  std::memset(stageInDelay, 0, sizeof stageInDelay);
  std::memset(stageOutDelay, 0, sizeof stageOutDelay);
  songClock = SongClock{};
}

}  // namespace torvix
