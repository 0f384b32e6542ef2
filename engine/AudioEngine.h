// What both engines offer, so that tests and the benchmark drive either the
// same way.
#pragma once

#include <concepts>
#include <cstdint>

#include "engine/Engine.h"
#include "engine/EngineState.h"
#include "engine/ReferenceEngine.h"

namespace torvix {

template <class E>
concept AudioEngine = std::derived_from<E, EngineState> &&
    requires(E engine, float value, int32_t slot, const float* const* in, float* const* out) {
  engine.initialise(value);
  engine.setParameter(slot, value);
  engine.recompute();
  engine.processReplacing(in, out, slot);
  engine.process(in, out, slot);
};

static_assert(AudioEngine<Engine>);
static_assert(AudioEngine<ReferenceEngine>);

}  // namespace torvix
