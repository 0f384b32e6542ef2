// Turns the fuzzer's bytes into the values a host passes. Reading past the end
// gives zeros, so every input decodes to a complete sequence of calls.
#pragma once

#include <cstddef>
#include <cstdint>

namespace torvix::fuzz {

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool exhausted() const { return at_ >= size_; }

  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint16_t u16();
  uint32_t u32();
  uint64_t u64();
  bool flag() { return (byte() & 1) != 0; }
  // Uniform enough in [low, high].
  int32_t range(int32_t low, int32_t high);

  // A parameter, program or pin index: mostly near the valid ranges and just
  // outside them, sometimes any 32-bit value.
  int32_t index();
  // A dispatcher value: small numbers around the program range, sometimes
  // any pointer-sized value.
  intptr_t value();
  // Any float: NaN, infinities, denormals, the extremes, ordinary values, or
  // the raw bits of four input bytes.
  float anyFloat();
  // A sample no louder than full scale; now and then a non-finite one, which
  // the plug-in must take as silence.
  float boundedSample();

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace torvix::fuzz
