// One row per named parameter, everything about it in one place: the slot it
// lives in, the name hosts show, the readout's label, the caption above its
// slider and its law. The engine's mapping, the readout, the hosts' names and
// the artwork's captions all read these rows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/ParameterLaw.h"
#include "model/Parameters.h"
#include "model/SweepSync.h"

namespace torvix {

struct ParameterRow {
  ParamIndex slot;
  const char* hostName;      // spelling is the product's, "Inital" included
  const char* readoutLabel;  // drawn exactly, trailing blank included
  const char* caption;       // printed on the background above the slider
  ParameterLaw law;
};

inline constexpr ParameterLaw kWideGain = ParameterLaw::decibels(40.0f);
inline constexpr ParameterLaw kLimitGain = ParameterLaw::decibels(10.0f);
inline constexpr ParameterLaw kPhaseSpeed = ParameterLaw::sweepSpeed(false);
inline constexpr ParameterLaw kDelaySpeed = ParameterLaw::sweepSpeed(true);

inline constexpr ParameterRow kParameterModel[kNamedParams] = {
    {ParamWet, "Wet", "Wet Volume ", "Wet", kWideGain},
    {ParamDry, "Dry", "Dry Volume ", "Dry", kWideGain},
    {ParamLimit, "Limit", "Limit Volume ", "Limiter", kLimitGain},
    {ParamBands, "Bands", "Stages ", "Stages", ParameterLaw::stageCount()},
    {ParamInitialPhaseMin, "Initial Phase Min", "Initial Min Phase ", "Init Min Phase", ParameterLaw::percent()},
    {ParamFinalPhaseMin, "Final Phase Min", "Final Min Phase ", "Final Min Phase", ParameterLaw::percent()},
    {ParamInitialPhaseMax, "Inital Phase Max", "Initial Max Phase ", "Init Max Phase", ParameterLaw::percent()},
    {ParamFinalPhaseMax, "Final Phase Max", "Final Max Phase ", "Final Max Phase", ParameterLaw::percent()},
    {ParamInitialPhaseSpeed, "Initial Phase Speed", "Initial Phase LFO Speed ", "Init Phase Speed", kPhaseSpeed},
    {ParamFinalPhaseSpeed, "Final Phase Speed", "Final Phase LFO Speed ", "Final Phase Speed", kPhaseSpeed},
    {ParamInitialInDelayMin, "Initial In Delay Min", "Initial Min In Delay ", "Init Min In", ParameterLaw::delayTime()},
    {ParamFinalInDelayMin, "Final In Delay Min", "Final Min In Delay ", "Final Min In", ParameterLaw::delayTime()},
    {ParamInitialInDelayMax, "Initial In Delay Max", "Initial Max In Delay ", "Init Max In", ParameterLaw::delayTime()},
    {ParamFinalInDelayMax, "Final In Delay Max", "Final Max In Delay ", "Final Max In", ParameterLaw::delayTime()},
    {ParamInitialInDelaySpeed, "Initial In Delay Speed", "Initial In Delay Speed ", "Init In Speed", kDelaySpeed},
    {ParamFinalInDelaySpeed, "Final In Delay Speed", "Final In Delay Speed ", "Final In Speed", kDelaySpeed},
    {ParamInitialOutDelayMin, "Initial Out Delay Min", "Initial Min Out Delay ", "Init Min Out",
     ParameterLaw::delayTime()},
    {ParamFinalOutDelayMin, "Final Out Delay Min", "Final Min Out Delay ", "Final Min Out", ParameterLaw::delayTime()},
    {ParamInitialOutDelayMax, "Initial Out Delay Max", "Initial Max Out Delay ", "Init Max Out",
     ParameterLaw::delayTime()},
    {ParamFinalOutDelayMax, "Final Out Delay Max", "Final Max Out Delay ", "Final Max Out", ParameterLaw::delayTime()},
    {ParamInitialOutDelaySpeed, "Initial Out Delay Speed", "Initial Out Delay Speed ", "Init Out Speed", kDelaySpeed},
    {ParamFinalOutDelaySpeed, "Final Out Delay Speed", "Final Out Delay Speed ", "Final Out Speed", kDelaySpeed},
};

constexpr bool rowsSitAtTheirSlots() {
  for (int32_t i = 0; i < kNamedParams; ++i)
    if (kParameterModel[i].slot != i) return false;
  return true;
}
static_assert(rowsSitAtTheirSlots(), "row i describes slot i");

// Sweep Sync's row: no slider, so its caption is never drawn.
inline constexpr ParameterRow kSweepSyncRow = {ParamSweepSync, "Sweep Sync", "Sweep Sync ", "Sweep Sync",
                                               ParameterLaw::sweepSync()};

// The row of a slot, or null for a slot without one (22..24 and above 25).
// [any-thread]
constexpr const ParameterRow* parameterRow(int32_t slot) {
  if (slot == ParamSweepSync) return &kSweepSyncRow;
  return slot >= 0 && slot < kNamedParams ? &kParameterModel[slot] : nullptr;
}

// The name hosts show for a host parameter (0..kNumParams - 1): the row's
// host name, or, for the three slots that drive nothing, a name that says so
// ("Unused 22"). Null for any other slot. [any-thread]
const char* parameterHostName(int32_t slot);

// Whether a host parameter does anything: hosts offer only these for
// automation. [any-thread]
constexpr bool parameterIsUsed(int32_t slot) { return parameterRow(slot) != nullptr; }

// The readout's text of `value` in slot's unit into out (see ParameterLaw::text)
// as it reads while the sweeps run in mode `sync`: in Tempo a sweep speed
// shows the note length it picks ("1/8T", "4 bars"), and a delay sweep that
// stands still "Off". An empty text for a slot without a row. [any-thread]
size_t parameterValueText(int32_t slot, float value, char* out, size_t capacity, char separator = '.',
                          SweepSync sync = SweepSync::Free);

}  // namespace torvix
