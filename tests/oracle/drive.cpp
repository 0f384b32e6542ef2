/*
 * Stores clamped values in an engine's slots and recomputes after each one.
 */
#include "tests/oracle/drive.h"

#include "model/numeric.h"
#include "tests/oracle/presets.h"

namespace torvix::oracle {

void setParameter(Engine& engine, int32_t slot, float value) {
  engine.params[slot].store(clampParameter(value), std::memory_order_relaxed);
  engine.recompute();
}

void applyProgram(Engine& engine, int program) {
  for (int32_t slot = 0; slot < kAppliedSlots; ++slot) {
    // Program tables hold only the named slots; the later ones are written as 0.
    setParameter(engine, slot, slot < kNamedParams ? kPrograms[program].values[slot] : 0.0f);
  }
}

}  // namespace torvix::oracle
