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

// The white noise every instance is fed, the same for all of them: a whole
// number of host blocks of every power of two up to 4096 frames.
inline constexpr size_t kNoiseFrames = 43 * 4096;
const float* noiseChannel(int channel);

// The taps as the program sets them, or every in and out tap at 1 frame (a
// flanger-like setting, where the pipelined schedule cannot run).
enum class Taps { Program, OneFrame };

class Workload {
 public:
  // Program "Chaotic", the one a new instance starts with, at `stages` stages;
  // the engine at `width` (which the processor must run), in host blocks of
  // `blockFrames` (a power of two up to 4096).
  Workload(Kind kind, int stages, VectorWidth width = VectorWidth::Sse2, int32_t blockFrames = kHostBlock,
           Taps taps = Taps::Program);
  // One host block of white noise through the instance.
  void block();
  int32_t blockFrames() const { return blockFrames_; }
  // Bands set for `stages` stages, as a host's automation would.
  void setStages(int stages);

 private:
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<ReferenceEngine> reference_;
  int32_t blockFrames_;
  size_t at_ = 0;
  std::vector<float> outLeft_, outRight_;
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

// The table of both engines per width and stage count, with the cycles of
// the clock measured in the run (measuredGigahertz) in GHz.
void printSummary(std::FILE* out, const std::vector<Row>& rows, double setParameterNs, double gigahertz);

}  // namespace torvix::bench
