// The time one control update puts the six sweeps at, in whichever of the
// engine's clocks its sweep mode follows.
#pragma once

#include <cstdint>

#include "engine/EngineState.h"

namespace torvix {

struct SweepTime {
  // Frames at the engine's timing base (the counter's, or the song's); in
  // Tempo mode with a tempo from the host, the song's quarter notes.
  bool inBeats = false;
  double at = 0.0;
};

// The time of the update at `counter` (the frame's counter after its
// increment), `frame` frames after the first frame the song clock has not
// yet counted. [audio-thread]
SweepTime sweepTimeAt(const EngineState& engine, int32_t counter, int32_t frame);

// Sweep k's position (0 at its Initial end, 1 at its Final end) at `time`.
// [audio-thread]
float sweepPosition(const EngineState& engine, const SweepTime& time, int k);

}  // namespace torvix
