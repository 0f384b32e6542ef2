/*
 * Decodes the fuzzer's bytes into integers, indices and floats, with extra weight on edge cases.
 * The typed readers are built on byte(), which moves through the input and gives zeros after its
 * end, so the same bytes decode to the same calls.
 */
#include "fuzz/FuzzInput.h"

#include <bit>
#include <iterator>
#include <limits>

namespace torvix::fuzz {
namespace {

using Limits = std::numeric_limits<float>;

// The order matters: boundedSample() takes the first five entries as non-finite and the next three
// as denormals. Add new values after those eight.
constexpr float kSpecialFloats[] = {
    Limits::quiet_NaN(),
    -Limits::quiet_NaN(),
    Limits::signaling_NaN(),
    Limits::infinity(),
    -Limits::infinity(),
    Limits::denorm_min(),
    -Limits::denorm_min(),
    Limits::min() / 2.0f,
    Limits::min(),
    Limits::max(),
    -Limits::max(),
    Limits::lowest(),
    Limits::epsilon(),
    0.0f,
    -0.0f,
    1.0f,
    -1.0f,
    0.5f,
    1.0f + Limits::epsilon(),
    1.0f - Limits::epsilon() / 2.0f,
    0.0625f,
    0.0626f,
    1e30f,
    -1e-30f,
};

}  // namespace

uint16_t FuzzInput::u16() { return static_cast<uint16_t>(byte() | (byte() << 8)); }

uint32_t FuzzInput::u32() { return u16() | (static_cast<uint32_t>(u16()) << 16); }

uint64_t FuzzInput::u64() { return u32() | (static_cast<uint64_t>(u32()) << 32); }

int32_t FuzzInput::range(int32_t low, int32_t high) {
  // Computed in 64 bits, because the full int32 range has 2^32 values. For -3..27 the span is 31,
  // and a draw of 40 gives 40 % 31 - 3 = 6. low must not exceed high.
  const auto span = static_cast<uint64_t>(static_cast<int64_t>(high) - low) + 1;
  return static_cast<int32_t>(low + static_cast<int64_t>(u32() % span));
}

int32_t FuzzInput::index() {
  switch (byte() % 4) {
    case 0:
      return range(-3, 27);  // the host parameters and their neighbours
    case 1:
      return range(-8, 520);  // the whole value store and beyond
    case 2: {
      constexpr int32_t kEdges[] = {
          std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), -1, 500, 501, 8, 7};
      return kEdges[byte() % std::size(kEdges)];
    }
    default:
      return static_cast<int32_t>(u32());
  }
}

intptr_t FuzzInput::value() {
  switch (byte() % 4) {
    case 0:
    case 1:
      return range(-3, 10);
    case 2:
      // Goes through int32_t so that negative numbers keep their sign in a wider intptr_t.
      return static_cast<intptr_t>(static_cast<int32_t>(u32()));
    default:
      return static_cast<intptr_t>(u64());
  }
}

float FuzzInput::anyFloat() {
  switch (byte() % 4) {
    case 0:
      return kSpecialFloats[byte() % std::size(kSpecialFloats)];
    case 1:
      return static_cast<float>(u16()) / 65535.0f;
    case 2:
      return static_cast<float>(static_cast<int16_t>(u16())) / 8192.0f;  // about -4 .. 4
    default:
      return std::bit_cast<float>(u32());
  }
}

// Of 256 kinds 24 are special: kind 6 gives entry 1, a NaN, and kind 10 gives entry 6, a denormal.
// The rest lie in -1 up to just below 1.
float FuzzInput::boundedSample() {
  const uint8_t kind = byte();
  if (kind < 8) return kSpecialFloats[kind % 5];       // NaN and infinities
  if (kind < 16) return kSpecialFloats[5 + kind % 3];  // denormals
  if (kind < 24) return (kind & 1) ? 1.0f : -1.0f;
  return static_cast<float>(static_cast<int16_t>(u16())) / 32768.0f;
}

}  // namespace torvix::fuzz
