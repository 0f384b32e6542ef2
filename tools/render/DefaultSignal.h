// The built-in input: what the renderer plays when it is given no file, so
// that a first render needs nothing but the repository.
#pragma once

#include <cstdint>

#include "tools/render/Source.h"

namespace torvix::render {

// Six seconds of stereo at 44100 Hz: four chords of a second and a half, each
// struck and decaying, with short noise bursts on the beats, alternating
// between the channels. The same samples on every run.
class DefaultSignal : public Source {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int64_t kFrames = 6 * kSampleRate;

  int sampleRate() const override { return kSampleRate; }
  int64_t frames() const override { return kFrames; }
  int64_t read(float* left, float* right, int64_t count) override;

 private:
  double noise();

  int64_t position_ = 0;
  uint32_t noiseState_ = 0x2545F491u;
};

}  // namespace torvix::render
