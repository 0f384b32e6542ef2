// Parameter slots: where each value lives in the plug-in, the engine and the editor.
#pragma once

#include <cstdint>

namespace torvix {

// Size of the value store: slots 0..24 are host parameters, the rest are
// addressable (MIDI control changes land at 32 + controller) but drive nothing.
inline constexpr int32_t kSlotCount = 501;
// Slots that program selection applies and the editor mirrors.
inline constexpr int32_t kAppliedSlots = 26;

enum ParamIndex : int32_t {
  ParamWet = 0,
  ParamDry,
  ParamLimit,
  ParamBands,
  ParamInitialPhaseMin,
  ParamFinalPhaseMin,
  ParamInitialPhaseMax,
  ParamFinalPhaseMax,
  ParamInitialPhaseSpeed,
  ParamFinalPhaseSpeed,
  ParamInitialInDelayMin,
  ParamFinalInDelayMin,
  ParamInitialInDelayMax,
  ParamFinalInDelayMax,
  ParamInitialInDelaySpeed,
  ParamFinalInDelaySpeed,
  ParamInitialOutDelayMin,
  ParamFinalOutDelayMin,
  ParamInitialOutDelayMax,
  ParamFinalOutDelayMax,
  ParamInitialOutDelaySpeed,
  ParamFinalOutDelaySpeed,
  ParamReserved22,
  ParamReserved23,
  ParamReserved24,
  kNumParams
};

// Parameters that have a name, a slider and a readout.
inline constexpr int32_t kNamedParams = 22;

}  // namespace torvix
