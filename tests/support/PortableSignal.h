// Test input that every target computes to the same bits: integer noise, a
// square wave and silence, made without the runtime's maths functions, whose
// results may differ between targets.
#pragma once

#include <cstdint>

namespace torvix::test {

class PortableSignal {
 public:
  static constexpr int32_t kSegment = 22050;

  // Frame by frame: left and right differ, so that the mono sum is not
  // simply one channel.
  void fill(float* left, float* right, int32_t frames) {
    for (int32_t i = 0; i < frames; ++i, ++frame_) {
      float x = 0.0f;
      switch ((frame_ / kSegment) % 3) {
        case 0:
          state_ = state_ * 1664525u + 1013904223u;
          x = static_cast<float>(static_cast<int32_t>(state_ >> 8) - (1 << 23)) * (1.0f / 8388608.0f);
          break;
        case 1:
          x = (frame_ / 50) % 2 == 0 ? 0.7f : -0.7f;
          break;
        default:
          break;
      }
      left[i] = x;
      right[i] = x * -0.25f;
    }
  }

 private:
  uint32_t state_ = 12345u;
  int64_t frame_ = 0;
};

}  // namespace torvix::test
