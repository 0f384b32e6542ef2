// The stage chain of one chunk, built once per vector width, each in its own
// translation unit with its own compiler flags. An instance calls the one of
// the width it was given; they all compute the same bits.
#pragma once

#include <cstdint>

#include "engine/Engine.h"
#include "engine/Modulation.h"
#include "engine/VectorWidth.h"

namespace torvix::detail {

// Stages 0..last over `frames` frames whose mono sums are in stage 0's line;
// `first` is the unmasked counter of the first frame. The chunk's control
// updates fall on frames firstUpdate, firstUpdate + 32, ...
struct ChainJob {
  Engine& engine;
  int32_t first;
  int32_t frames;
  int32_t last;
  float threshold;
  int32_t firstUpdate;
  int32_t updateCount;
  const StageSettings* updates;
};

using ChainKernel = void (*)(const ChainJob&);

// Two or more stages.
void runChainSse2(const ChainJob& job);
void runChainAvx2(const ChainJob& job);
void runChainAvx512(const ChainJob& job);
// One stage, at every width.
void runSingleStage(const ChainJob& job);

// An AVX-512 instance runs chains of up to 12 stages at AVX2 width. A step
// costs about what its groups cost, and a group of eight stages costs nearly
// twice what a group of four does, so eight to a register pay only where they
// save two groups: from 13 stages on, 2 groups against 4
// (docs/performance.md has the measurements).
inline constexpr int32_t kFirstAvx512Last = 12;

inline ChainKernel chainKernel(VectorWidth width, int32_t last) {
  if (last == 0) return runSingleStage;
  switch (width) {
    case VectorWidth::Avx2:
      return runChainAvx2;
    case VectorWidth::Avx512:
      return last >= kFirstAvx512Last ? runChainAvx512 : runChainAvx2;
    case VectorWidth::Sse2:
      break;
  }
  return runChainSse2;
}

}  // namespace torvix::detail
