// The benchmark's workload: one engine instance, the reference engine or the
// fast engine, fed white noise in host blocks, and the summary table
// that sets the two side by side.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/ReferenceEngine.h"

namespace torvix::bench {

inline constexpr int32_t kHostBlock = 512;
inline constexpr double kRealTimeRate = 44100.0;
inline constexpr int kStageCounts[] = {1, 8, 16};
// Every measurement runs a fresh instance for 30 s of audio from its start, so
// that the reference and the engine see the same sweep positions, and with them
// the same tap lengths and memory traffic.
inline constexpr int kBlocksPerRun = static_cast<int>(30 * kRealTimeRate) / kHostBlock;
inline constexpr int kRepetitions = 5;

enum class Kind { Reference, Engine };

class Workload {
 public:
  // Program "Chaotic", the one a new instance starts with, at `stages` stages;
  // the engine at `width` (which the processor must run).
  Workload(Kind kind, int stages, VectorWidth width = VectorWidth::Sse2);
  // One host block of white noise through the instance.
  void block();

 private:
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<ReferenceEngine> reference_;
  // A few seconds of noise, so that no branch predictor learns the input.
  std::vector<float> left_, right_;
  size_t at_ = 0;
  float outLeft_[kHostBlock] = {};
  float outRight_[kHostBlock] = {};
};

// What one setParameter call costs the engine: clamp, store, recompute.
class ParameterWrite {
 public:
  ParameterWrite();
  void write();

 private:
  std::unique_ptr<Engine> engine_;
  int32_t slot_ = 0;
  float value_ = 0.0f;
};

struct Row {
  VectorWidth width;
  int stages;
  double referenceNsPerFrame;
  double engineNsPerFrame;
};

// The table of both engines per width and stage count. The cycle estimate
// takes the nominal clock in GHz.
void printSummary(std::FILE* out, const std::vector<Row>& rows, double setParameterNs, double gigahertz);
inline constexpr double kNominalGigahertz = 2.45;

}  // namespace torvix::bench
