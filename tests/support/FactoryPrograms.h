// The eight factory programs, written down independently of the model's own
// table so that a comparison with the plug-in also checks that table.
#pragma once

#include <cstdint>

#include "model/Parameters.h"

namespace torvix::factory {

inline constexpr int kProgramCount = 8;

struct Program {
  const char* name;
  float values[kNamedParams];  // slots 0..21; slots 22..25 are 0
};

extern const Program kPrograms[kProgramCount];

// What selecting a program does to an engine: slots 0..25 written in order.
template <class Engine>
void applyProgram(Engine& engine, int program) {
  for (int32_t slot = 0; slot < kAppliedSlots; ++slot)
    engine.setParameter(slot, slot < kNamedParams ? kPrograms[program].values[slot] : 0.0f);
}

}  // namespace torvix::factory
