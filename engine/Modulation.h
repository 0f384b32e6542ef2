// The 32-frame control update: six sweeps, interpolated over the stages, set
// each stage's coefficient and tap lengths.
#pragma once

#include <cstdint>

#include "engine/EngineState.h"
#include "engine/SweepTime.h"

namespace torvix {

// Coefficient and tap lengths of stages 0..kMaxStages - 1.
struct StageSettings {
  float coef[kMaxStages];
  int32_t inDelay[kMaxStages];
  int32_t outDelay[kMaxStages];
};

// The update with the sweeps at `time` for stages 0..last, from the engine's
// parameters and sweep steps. Entries above `last` are left as they are.
void updateModulation(const EngineState& engine, const SweepTime& time, int32_t last, StageSettings& settings);

}  // namespace torvix
