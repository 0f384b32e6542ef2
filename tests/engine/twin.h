// The product's engine and the oracle side by side, driven with the same
// parameter writes, and the field-by-field comparison of their states.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "tests/oracle/drive.h"
#include "tests/oracle/oracle.h"

namespace torvix::test {

using oracle::applyProgram;
using oracle::setParameter;

// Every field, bit for bit, the lines included.
::testing::AssertionResult sameState(const oracle::State& expected, const Engine& actual);

struct Twin {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  oracle::Oracle oracle{44100.0f};

  Twin() { engine->initialise(44100.0f); }
  // The engine at `width` or narrower, where the processor runs no wider.
  explicit Twin(VectorWidth width) : Twin() { engine->limitWidth(width); }
  void set(int32_t slot, float value) {
    setParameter(*engine, slot, value);
    oracle.setParameter(slot, value);
  }
  void applyProgram(int program) {
    oracle::applyProgram(*engine, program);
    oracle.applyProgram(program);
  }
  // Both counters at `counter`: the test-only way to reach the wrap.
  void setCounter(int32_t counter) {
    engine->sampleCounter = counter;
    oracle.state().sampleCounter = counter;
  }
};

}  // namespace torvix::test
