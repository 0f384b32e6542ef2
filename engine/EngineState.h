// The whole state of one engine, declared once: the fast engine and the
// reference engine both keep theirs in it, so the bit-exact tests compare
// them field by field.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/SongClock.h"
#include "engine/ZeroPages.h"
#include "model/Parameters.h"

namespace torvix {

inline constexpr int32_t kMaxStages = 16;
inline constexpr int32_t kLineCount = kMaxStages;
// The longest tap any parameter reaches at the engine's timing base of
// 44,100 frames a second (half a second and a frame). A line holds it and
// the frames a chunk writes ahead, rounded up to a power of two.
inline constexpr int32_t kLongestTap = 22051;
inline constexpr int32_t kLineLength = 32768;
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

// Lines lie one after another, each followed by a few floats never used, so
// that lines do not start a multiple of 4 KB apart: the stages work at
// nearly the same positions of their lines at once, and lines that far apart
// would all compete for the same few sets of the first-level cache. 80
// bytes: a cache line, and the 4 frames (16 bytes) between neighbouring
// stages of the pipelined schedule on top, so that in that schedule too each
// stage's positions fall a cache line beside its neighbour's.
inline constexpr int32_t kLineStride = kLineLength + 20;
using Line = float[kLineStride];

// In declaration order. Public so that tests can compare it field by field;
// only an engine's own routines write it. The lines, 2.1 MB, are zero pages
// reserved at construction (ZeroPages.h): a stage's lines take memory once it
// first runs.
struct EngineState {
  EngineState()
      : lineMemory(sizeof(Line) * (1 + kLineCount)),
        stageIn(static_cast<Line*>(lineMemory.data())),
        stageOut(stageIn + 1) {}

  SharedInt lastStage{0};
  ZeroPages lineMemory;
  // One line, stage 0's input: the mono sums. Stage s > 0 takes stage
  // s - 1's output line as its input line, which holds the same frames at
  // the same positions.
  Line* const stageIn;
  Line* const stageOut;  // kLineCount lines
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
  // What the sweeps take their time from (a SweepSync), and in Tempo mode
  // each sweep's note length (an index of kNoteLengths, -1 for a delay sweep
  // held still), both derived from params.
  SharedInt sweepSync{0};
  SharedInt sweepNote[6]{};
  SongClock songClock;
};

}  // namespace torvix
