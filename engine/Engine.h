// The audio engine of one plug-in instance: its whole state, the parameter
// mapping and the per-frame signal path. Knows nothing of VST or windows.
#pragma once

#include <atomic>
#include <cstdint>

#include "model/Parameters.h"

namespace torvix {

inline constexpr int32_t kMaxStages = 16;
inline constexpr int32_t kLineCount = 19;
inline constexpr int32_t kLineLength = 65536;
inline constexpr int32_t kLineMask = kLineLength - 1;
inline constexpr int32_t kControlPeriod = 32;
inline constexpr int32_t kCounterMask = 0x3FFFFFFF;

// Values written by setParameter on any thread and read by the audio thread
// are atomics with relaxed order: plain 32-bit loads and stores on x86, but
// free of data races.
using SharedFloat = std::atomic<float>;
using SharedInt = std::atomic<int32_t>;

class Engine {
 public:
  // Fills the constants of the gain law and takes the engine's timing base.
  // Everything else keeps the zero of construction.
  void initialise(float rate);

  // Recomputes every derived field from params. Called by setParameter after
  // each write, whatever the index. Allocates nothing; any thread.
  void recompute();

  // The two host audio routines. Two input and two output channels; input and
  // output may be the same memory; frames <= 0 does nothing. Audio thread.
  void processReplacing(const float* const* inputs, float* const* outputs, int32_t frames);
  void process(const float* const* inputs, float* const* outputs, int32_t frames);

  // State, in declaration order. Public so that tests can compare it field by
  // field; only the engine's own routines write it.
  SharedInt lastStage{0};
  float stageIn[kLineCount][kLineLength]{};
  float stageOut[kLineCount][kLineLength]{};
  float frameOutL = 0.0f;
  float frameOutR = 0.0f;
  SharedFloat sweepStep[6]{};
  float levelEnv[kMaxStages]{};
  float levelSmooth[kMaxStages]{};
  float stageGain[kMaxStages]{};
  SharedFloat limitThreshold{0.0f};
  float limitFloor = 0.0f;
  float gainInWeight = 0.0f;
  float gainScale = 0.0f;
  float gainNow = 0.0f;
  SharedFloat params[kSlotCount]{};
  int32_t sampleCounter = 0;
  SharedFloat wetGain{0.0f};
  SharedFloat dryGain{0.0f};
  float stageCoef[kMaxStages]{};
  int32_t stageInDelay[kMaxStages]{};
  int32_t stageOutDelay[kMaxStages]{};
  float engineRate = 0.0f;

 private:
  template <bool kAccumulate>
  void run(const float* const* inputs, float* const* outputs, int32_t frames);
  template <bool kAccumulate>
  void runChunk(const float* const* inputs, float* const* outputs, int32_t frames);
  // Stages 0..last over `frames` frames whose mono sums are in stage 0's line;
  // `first` is the unmasked counter of the first frame.
  void runChain(int32_t first, int32_t frames, int32_t last, float threshold);
};

}  // namespace torvix
