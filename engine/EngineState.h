// The whole state of one engine, declared once: the fast engine and the
// reference engine both keep theirs in it, so the bit-exact tests compare
// them field by field.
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

// The largest input magnitude the engine takes in, +18 dBFS: far above what a
// converter or a sane mix bus delivers, and low enough that the longest ring
// of any program ("ReScrape") is back below it within a second. Above the
// level the gain law tracks, the recursions are linear, so one sample of
// 1e30 let through would ring far above full scale for minutes.
inline constexpr float kInputBound = 8.0f;

// Values written by setParameter on any thread and read by the audio thread
// are atomics with relaxed order: plain 32-bit loads and stores on x86, but
// free of data races.
using SharedFloat = std::atomic<float>;
using SharedInt = std::atomic<int32_t>;

// In declaration order. Public so that tests can compare it field by field;
// only an engine's own routines write it. About 10 MB: allocate it.
struct EngineState {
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
};

}  // namespace torvix
