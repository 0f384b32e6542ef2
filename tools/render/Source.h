// Where the frames to render come from: an audio file or the built-in signal.
#pragma once

#include <cstdint>

namespace torvix::render {

class Source {
 public:
  virtual ~Source() = default;
  virtual int sampleRate() const = 0;
  // The number of frames the source holds.
  virtual int64_t frames() const = 0;
  // Fills up to `count` frames of both channels and answers how many it
  // filled; 0 at the end.
  virtual int64_t read(float* left, float* right, int64_t count) = 0;
};

}  // namespace torvix::render
