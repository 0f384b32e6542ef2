// What the plug-in itself makes of a signal: loaded through the project's
// host as the tool loads it, fed the same blocks, with nothing in between.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "tests/support/Stereo.h"

namespace torvix::test {

// No program: the one a new instance starts with.
struct RenderSetup {
  explicit RenderSetup(std::optional<int> program_ = std::nullopt, int block_ = 512,
                       std::vector<std::pair<int, float>> overrides_ = {}, int rate_ = 44100)
      : program(program_), block(block_), overrides(std::move(overrides_)), rate(rate_) {}
  std::optional<int> program;
  int block;
  std::vector<std::pair<int, float>> overrides;  // applied after the program, in order
  int rate;
};

Stereo referenceRender(const Stereo& input, const RenderSetup& setup);

}  // namespace torvix::test
