// The programs a new instance starts with, and the one it starts on.
#pragma once

#include <array>

#include "model/Parameters.h"

namespace torvix {

inline constexpr int32_t kProgramCount = 8;

struct Preset {
  const char* name;
  float values[kNamedParams];  // slots 0..21; every other slot starts at 0
};

extern const std::array<Preset, kProgramCount> kPresets;

// "Chaotic": a new instance is on the last program.
inline constexpr int32_t kStartProgram = kProgramCount - 1;

// The value a new instance starts slot with, what hosts show as the
// parameter's default: the start program's; 0 for every slot without a
// preset value. [any-thread]
float parameterDefault(int32_t slot);

}  // namespace torvix
