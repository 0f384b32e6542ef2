// One program: a name and a value for every slot.
#pragma once

#include "engine/Engine.h"
#include "model/Parameters.h"
#include "plugin/SharedName.h"

namespace torvix {

struct Program {
  // Written by setParameter on whichever thread the host uses.
  SharedFloat values[kSlotCount]{};
  // Renamed on the main thread, read on any.
  SharedName name;
};

}  // namespace torvix
