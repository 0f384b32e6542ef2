// The note lengths a sweep's speed picks when the sweeps follow the tempo:
// one cycle per note length, from 64 bars down to a 1/32 note, dotted and
// triplet values among them, longest first so that a higher speed is always
// a faster sweep.
#pragma once

#include <cstddef>
#include <cstdint>

namespace torvix {

struct NoteLength {
  const char* text;  // as the readout and the hosts show it: "4 bars", "1/8", "1/8T"
  double beats;      // quarter notes in one cycle; a bar is four of them
};

inline constexpr NoteLength kNoteLengths[] = {
    {"64 bars", 256.0}, {"32 bars", 128.0}, {"16 bars", 64.0}, {"8 bars", 32.0}, {"4 bars", 16.0},  {"2 bars", 8.0},
    {"1 bar", 4.0},     {"1/2D", 3.0},      {"1/2", 2.0},      {"1/4D", 1.5},    {"1/2T", 4.0 / 3}, {"1/4", 1.0},
    {"1/8D", 0.75},     {"1/4T", 2.0 / 3},  {"1/8", 0.5},      {"1/16D", 0.375}, {"1/8T", 1.0 / 3}, {"1/16", 0.25},
    {"1/32D", 0.1875},  {"1/16T", 1.0 / 6}, {"1/32", 0.125},
};
inline constexpr int32_t kNoteLengthCount = static_cast<int32_t>(sizeof kNoteLengths / sizeof kNoteLengths[0]);

constexpr bool longestFirst() {
  for (int32_t i = 1; i < kNoteLengthCount; ++i)
    if (!(kNoteLengths[i].beats < kNoteLengths[i - 1].beats)) return false;
  return true;
}
static_assert(longestFirst(), "a faster speed picks a shorter note");

// The entry a speed value (0..1) picks: the values are spread evenly, 0
// picks 64 bars and 1 picks 1/32. [any-thread]
int32_t noteLengthIndex(float value);

// The value in the middle of those that pick entry `index`. [any-thread]
float noteLengthValue(int32_t index);

}  // namespace torvix
