// The eight factory programs, written down independently of the plug-in's own
// table so that a plug-in-level comparison also checks that table.
#pragma once

#include "model/Parameters.h"

namespace torvix::oracle {

inline constexpr int kProgramCount = 8;

struct Program {
  const char* name;
  float values[kNamedParams];  // slots 0..21; slots 22..25 are 0
};

extern const Program kPrograms[kProgramCount];

}  // namespace torvix::oracle
