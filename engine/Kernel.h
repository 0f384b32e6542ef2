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
// updates fall on frames firstUpdate, firstUpdate + 32, ... `pipelined`:
// whether the chunk runs the pipelined schedule (Schedule.h) rather than the
// plain one.
struct ChainJob {
  Engine& engine;
  int32_t first;
  int32_t frames;
  int32_t last;
  float threshold;
  int32_t firstUpdate;
  int32_t updateCount;
  const StageSettings* updates;
  bool pipelined;
};

// The pipelined schedule stores a frame's output kPipelinedFeedback
// wavefront steps after its filter ran, so every stage's own feedback tap
// must reach at least that far back. Chunks shorter than kPipelinedFrames,
// or with a shorter tap (the first 31 frames of an instance, presets whose
// last stage's out delay reaches 1 frame), run the plain schedule: for the
// short ones filling and draining the pipeline would cost more than it
// saves.
inline constexpr int32_t kPipelinedFeedback = 4;
inline constexpr int32_t kPipelinedFrames = 64;

inline bool pipelinable(int32_t frames, int32_t shortestFeedback) {
  return frames >= kPipelinedFrames && shortestFeedback >= kPipelinedFeedback;
}

using ChainKernel = void (*)(const ChainJob&);

// Two or more stages: in either schedule at SSE2 width, in the pipelined one
// at the wider widths, and in the plain one two stages to a register in
// AVX2's encoding (three operands, no register copies, blends).
void runChainSse2(const ChainJob& job);
void runPipelinedChainAvx2(const ChainJob& job);
void runPipelinedChainAvx512(const ChainJob& job);
void runPlainChainAvx2(const ChainJob& job);
// One stage, at every width.
void runSingleStage(const ChainJob& job);

// An AVX-512 instance runs chains of up to 12 stages at AVX2 width. A step
// costs about what its groups cost, and a group of eight stages costs nearly
// twice what a group of four does, so eight to a register pay only where they
// save two groups: from 13 stages on, 2 groups against 4. The plain
// schedule, whose every step waits on a whole stage's chain of dependent
// operations, runs two stages to a register whatever the instance's width:
// the conversions between double and single precision on that chain take
// longer the wider the register, and the chain is 131 cycles at SSE2 width
// against 157 at AVX2 and 183 at AVX-512. Where AVX2 runs, its encoding
// takes 1 to 9 % off (fewer instructions for the same chain; the
// measurements are in docs/performance.md).
inline constexpr int32_t kFirstAvx512Last = 12;

inline ChainKernel chainKernel(VectorWidth width, int32_t last, bool pipelined) {
  if (last == 0) return runSingleStage;
  if (!pipelined) return width == VectorWidth::Sse2 ? runChainSse2 : runPlainChainAvx2;
  switch (width) {
    case VectorWidth::Avx2:
      return runPipelinedChainAvx2;
    case VectorWidth::Avx512:
      return last >= kFirstAvx512Last ? runPipelinedChainAvx512 : runPipelinedChainAvx2;
    case VectorWidth::Sse2:
      break;
  }
  return runChainSse2;
}

}  // namespace torvix::detail
