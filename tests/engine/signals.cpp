/*
 * Makes the repeatable signals the engine tests feed in and compares two stereo buffers bit for
 * bit. The noise comes from a 64-bit linear congruential generator whose state is the only thing
 * carried between calls, so a seed fixes the whole sequence. The chord with bursts and the white
 * noise draw left before right in each frame, and changing that order would change the signals.
 */
#include "tests/engine/signals.h"

#include <cmath>
#include <cstring>

namespace torvix::test {

namespace {

uint32_t bits(float x) {
  uint32_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

constexpr double kTwoPi = 6.283185307179586;

}  // namespace

float Noise::next() {
  state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
  // The upper bits are used because the low bits of such a generator repeat after short periods.
  const auto top = static_cast<uint32_t>(state_ >> 40);  // 24 bits
  // 24 bits fit a float exactly. Scaling by 2^-23 gives 0 up to just under 2, so the largest
  // result is 0.99999988.
  return static_cast<float>(top) * (1.0f / 8388608.0f) - 1.0f;
}

uint32_t Noise::nextBelow(uint32_t bound) {
  state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
  // The result is below `bound`, which must not be 0, as it is the divisor.
  return static_cast<uint32_t>((state_ >> 32) % bound);
}

Stereo musicalSignal(int32_t frames, uint64_t seed) {
  Noise noise(seed);
  Stereo s(frames);
  const double chord[3] = {220.0, 277.18, 329.63};
  for (int32_t n = 0; n < frames; ++n) {
    const double t = n / 44100.0;
    double tone = 0.0;
    for (const double hz : chord) tone += 0.2 * std::sin(kTwoPi * hz * t);
    // A 1.2 s cycle: a burst of noise rising to 1.5 over the first 0.3 s.
    const double cycle = std::fmod(t, 1.2);
    // Halfway up the ramp, at 0.15 s, the burst amplitude is 0.75; from 0.3 s to the end of the
    // cycle only the tones remain.
    const double burst = cycle < 0.3 ? 1.5 * cycle / 0.3 : 0.0;
    s.left[static_cast<size_t>(n)] = static_cast<float>(tone + burst * noise.next());
    // The second draw makes the noise differ between the channels.
    s.right[static_cast<size_t>(n)] =
        static_cast<float>(0.7 * tone + 0.1 * std::sin(kTwoPi * 1760.0 * t) + burst * noise.next());
  }
  return s;
}

Stereo whiteNoise(int32_t frames, uint64_t seed, float amplitude) {
  Noise noise(seed);
  Stereo s(frames);
  for (size_t n = 0; n < s.left.size(); ++n) {
    s.left[n] = amplitude * noise.next();
    s.right[n] = amplitude * noise.next();
  }
  return s;
}

Stereo sine(int32_t frames, double hz, float amplitude) {
  Stereo s(frames);
  for (size_t n = 0; n < s.left.size(); ++n) {
    s.left[n] = static_cast<float>(amplitude * std::sin(kTwoPi * hz * static_cast<double>(n) / 44100.0));
    s.right[n] = s.left[n];
  }
  return s;
}

::testing::AssertionResult sameBits(const Stereo& expected, const Stereo& actual) {
  if (expected.frames() != actual.frames()) {
    return ::testing::AssertionFailure() << "lengths " << expected.frames() << " and " << actual.frames();
  }
  for (size_t n = 0; n < expected.left.size(); ++n) {
    const bool sameLeft = bits(expected.left[n]) == bits(actual.left[n]);
    if (!sameLeft || bits(expected.right[n]) != bits(actual.right[n])) {
      return ::testing::AssertionFailure()
             << "frame " << n << ": expected " << expected.left[n] << ", " << expected.right[n] << "; got "
             << actual.left[n] << ", " << actual.right[n];
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace torvix::test
