// What the plug-in's setParameter and setProgram do to the product's engine,
// for tests and benchmarks that drive an engine without the plug-in around it.
#pragma once

#include <cstdint>

#include "engine/Engine.h"

namespace torvix::oracle {

void setParameter(Engine& engine, int32_t slot, float value);
// Writes slots 0..25 of factory program `program` (0..7).
void applyProgram(Engine& engine, int program);

}  // namespace torvix::oracle
