// The eight programs a new instance starts with.
#pragma once

#include "engine/Parameters.h"

namespace torvix {

struct Preset {
  const char* name;
  float values[kNamedParams];  // slots 0..21; 22..25 stay 0
};

extern const Preset kPresets[8];

}  // namespace torvix
