// A signal rendered through any processor in host blocks: what the
// format suites feed two instances to compare their outputs.
#pragma once

#include <algorithm>
#include <cstdint>

#include "tests/support/PortableSignal.h"
#include "tests/support/Stereo.h"

namespace torvix::test {

// `frames` frames of `signal` through `process(inputs, outputs, count)` in
// blocks of `block`.
template <class Process>
Stereo renderBlocks(PortableSignal& signal, int32_t frames, int32_t block, Process process) {
  Stereo in(frames), out(frames);
  signal.fill(in.left.data(), in.right.data(), frames);
  for (int32_t at = 0; at < frames; at += block) {
    const int32_t count = std::min(block, frames - at);
    float* inputs[2] = {in.left.data() + at, in.right.data() + at};
    float* outputs[2] = {out.left.data() + at, out.right.data() + at};
    process(inputs, outputs, count);
  }
  return out;
}

}  // namespace torvix::test
