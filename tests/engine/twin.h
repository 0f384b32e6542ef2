// The fast engine and the reference engine side by side, driven with the
// same parameter writes, and the field-by-field comparison of their states.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/ReferenceEngine.h"
#include "tests/support/FactoryPrograms.h"

namespace torvix::test {

// Every field, bit for bit, the lines included.
::testing::AssertionResult sameState(const EngineState& expected, const EngineState& actual);

struct Twin {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  std::unique_ptr<ReferenceEngine> reference = std::make_unique<ReferenceEngine>();

  Twin() {
    engine->initialise(44100.0f);
    reference->initialise(44100.0f);
  }
  // The engine at `width` or narrower, where the processor runs no wider.
  explicit Twin(VectorWidth width) : Twin() { engine->limitWidth(width); }
  void set(int32_t slot, float value) {
    engine->setParameter(slot, value);
    reference->setParameter(slot, value);
  }
  void applyProgram(int program) {
    factory::applyProgram(*engine, program);
    factory::applyProgram(*reference, program);
  }
  // Both counters at `counter`: the test-only way to reach the wrap.
  void setCounter(int32_t counter) {
    engine->sampleCounter = counter;
    reference->sampleCounter = counter;
  }
};

}  // namespace torvix::test
