// Control ports carry a parameter's value in its readout's unit (dB, %, ms,
// Hz, stages, Sweep Sync's mode number), since LV2 hosts show a port's number as it is. A port value
// maps back onto the value the editor and the presets give, float for float,
// so the audio stays the VST 2 build's for them.
#pragma once

#include <cstdint>

namespace torvix::lv2 {

// The port value of parameter `slot`'s value (0..1): the float nearest the
// value's number in its unit that maps back onto the value, where one does.
// [any-thread]
float portValue(int32_t slot, float value);

// The parameter value (0..1) a port value stands for. Among the values the
// port value can stand for, the one written with the fewest decimals: the
// editor's positions and the presets are such values, and a float port in
// dB or Hz is too coarse near the bottom of its range to tell every float
// of 0..1 apart. A stage count gives the middle of the values that show it;
// numbers beyond a range give its ends, NaN the bottom. Allocates nothing.
// [any-thread]
float parameterValue(int32_t slot, float port);

}  // namespace torvix::lv2
