// Deterministic stereo test signals and block-wise rendering through either
// engine.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/Stereo.h"

namespace torvix::test {

// A small, portable generator: the same numbers on every target.
class Noise {
 public:
  explicit Noise(uint64_t seed) : state_(seed * 6364136223846793005ull + 1442695040888963407ull) {}
  // Uniform in [-1, 1).
  float next();
  uint32_t nextBelow(uint32_t bound);

 private:
  uint64_t state_;
};

// A chord whose two channels differ, under noise bursts that now and then
// peak above full scale, so that every stage's limiter works.
Stereo musicalSignal(int32_t frames, uint64_t seed);
Stereo whiteNoise(int32_t frames, uint64_t seed, float amplitude);
Stereo sine(int32_t frames, double hz, float amplitude);

// Runs `input` through `processor` in consecutive blocks whose sizes cycle
// through `blocks`.
template <class Processor>
Stereo render(Processor& processor, const Stereo& input, const std::vector<int32_t>& blocks) {
  Stereo output(input.frames());
  size_t next = 0;
  for (int32_t at = 0; at < input.frames();) {
    int32_t frames = blocks[next++ % blocks.size()];
    if (frames > input.frames() - at) frames = input.frames() - at;
    const float* in[2] = {input.left.data() + at, input.right.data() + at};
    float* out[2] = {output.left.data() + at, output.right.data() + at};
    processor.processReplacing(in, out, frames);
    at += frames > 0 ? frames : 0;
  }
  return output;
}

// Bit for bit, NaNs and signed zeros included; names the first frame that differs.
::testing::AssertionResult sameBits(const Stereo& expected, const Stereo& actual);

}  // namespace torvix::test
