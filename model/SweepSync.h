// What the six sweeps take their time from: their own frame counter (Free),
// the host's song position (Song), or its position in beats with note
// lengths for speeds (Tempo).
#pragma once

#include <cstdint>

namespace torvix {

enum class SweepSync : int32_t { Free = 0, Song = 1, Tempo = 2 };

inline constexpr int32_t kSweepSyncModes = 3;
inline constexpr const char* kSweepSyncTexts[kSweepSyncModes] = {"Free", "Song", "Tempo"};

// The mode of a value (0..1 in thirds: 0 Free, 0.5 Song, 1 Tempo; anything in
// between the nearest). [any-thread]
SweepSync sweepSyncOf(float value);

// The value that stands for a mode. [any-thread]
constexpr float sweepSyncValue(SweepSync mode) { return static_cast<float>(static_cast<int32_t>(mode)) / 2.0f; }

}  // namespace torvix
