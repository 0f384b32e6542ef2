// One program: a name and a value for every slot.
#pragma once

#include <cstddef>

#include "engine/Engine.h"
#include "model/Parameters.h"
#include "plugin/SharedName.h"

namespace torvix {

// A program's own name: 63 characters and the terminator.
inline constexpr size_t kProgramNameStorage = SharedName::kCapacity;

struct Program {
  // Written by setParameter on whichever thread the host uses.
  SharedFloat values[kSlotCount]{};
  // Renamed on the main thread, read on any.
  SharedName name;
};

}  // namespace torvix
