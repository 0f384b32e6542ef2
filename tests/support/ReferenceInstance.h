// The reference engine as a new plug-in instance is: 44,100 Hz timing base,
// whatever a host says, and the start program applied.
#pragma once

#include <memory>

#include "engine/ReferenceEngine.h"
#include "tests/support/FactoryPrograms.h"

namespace torvix::test {

inline std::unique_ptr<ReferenceEngine> referenceInstance() {
  auto reference = std::make_unique<ReferenceEngine>();
  reference->initialise(44100.0f);
  factory::applyProgram(*reference, 7);
  return reference;
}

}  // namespace torvix::test
