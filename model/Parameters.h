// Parameter slots: where each value lives in the plug-in, the engine and the editor.
#pragma once

#include <cstdint>

namespace torvix {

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
  // Host parameters: every slot a VST 2 host sees, automates and saves.
  kNumParams
};

// Parameters that have a name, a slider and a readout: those before the
// three reserved ones. What CLAP and LV2 hosts see.
inline constexpr int32_t kNamedParams = ParamReserved22;

// Slots program selection applies: the host parameters and the one slot
// after them, which every program holds at 0.
inline constexpr int32_t kAppliedSlots = kNumParams + 1;

// MIDI control change n sets slot kFirstControllerSlot + n, which no part
// of the plug-in reads: above the applied slots, one for each of the 128
// controllers.
inline constexpr int32_t kFirstControllerSlot = 32;
inline constexpr int32_t kMidiControllers = 128;
static_assert(kFirstControllerSlot >= kAppliedSlots);

// Size of the value store, the product's since its first release (a host
// may write any slot below it; none beyond the controllers' is read).
inline constexpr int32_t kSlotCount = 501;
static_assert(kFirstControllerSlot + kMidiControllers <= kSlotCount);

}  // namespace torvix
