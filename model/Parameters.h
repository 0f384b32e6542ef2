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
  // What the six sweeps take their time from; added after the product's
  // first 25, so that no earlier slot moves.
  ParamSweepSync,
  // Host parameters: every slot a VST 2 host sees, automates and saves.
  kNumParams
};

// Parameters that have a name, a slider and a readout: those before the
// three reserved ones.
inline constexpr int32_t kNamedParams = ParamReserved22;

// The parameters that do something, which CLAP and LV2 hosts see: the named
// ones, then Sweep Sync (a choice in the editor's menu, with no slider).
inline constexpr int32_t kUsedParams = kNamedParams + 1;
// The slot of used parameter `index` (0..kUsedParams - 1).
constexpr int32_t usedSlot(int32_t index) { return index < kNamedParams ? index : ParamSweepSync; }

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
