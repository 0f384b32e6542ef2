#include "tools/render/DefaultSignal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace torvix::render {
namespace {

constexpr int kVoices = 5;
constexpr int kHarmonics = 8;
constexpr double kChordSeconds = 1.5;
// A minor 7, F major 7, C major, G major, as MIDI note numbers, low to high.
constexpr int kChords[4][kVoices] = {
    {45, 52, 55, 60, 64}, {41, 53, 57, 60, 64}, {48, 55, 60, 64, 67}, {43, 55, 59, 62, 67}};
constexpr double kVoiceLevel = 0.05;

constexpr double kBurstEvery = 0.375;
constexpr double kBurstLength = 0.06;
constexpr double kBurstLevel = 0.2;

double noteFrequency(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A bright, band-limited tone: the first harmonics of a sawtooth.
double tone(double frequency, double t) {
  double sum = 0.0;
  for (int k = 1; k <= kHarmonics; ++k) sum += std::sin(2.0 * std::numbers::pi * frequency * k * t) / k;
  return sum;
}

// Struck, then decaying; the short fades at both ends keep the chord changes
// free of clicks.
double chordEnvelope(double t) {
  const double fade = 0.01;
  const double rise = std::min(1.0, t / fade);
  const double end = std::min(1.0, (kChordSeconds - t) / fade);
  return rise * end * std::exp(-t / 0.8);
}

}  // namespace

double DefaultSignal::noise() {
  // xorshift32: a fixed sequence, independent of the standard library.
  noiseState_ ^= noiseState_ << 13;
  noiseState_ ^= noiseState_ >> 17;
  noiseState_ ^= noiseState_ << 5;
  return noiseState_ / 2147483648.0 - 1.0;
}

int64_t DefaultSignal::read(float* left, float* right, int64_t count) {
  const int64_t filled = std::min(count, kFrames - position_);
  for (int64_t i = 0; i < filled; ++i, ++position_) {
    const double t = static_cast<double>(position_) / kSampleRate;
    const auto chord = static_cast<int>(t / kChordSeconds);
    const double inChord = t - chord * kChordSeconds;
    double l = 0.0, r = 0.0;
    for (int voice = 0; voice < kVoices; ++voice) {
      const double v = kVoiceLevel * tone(noteFrequency(kChords[chord][voice]), t);
      // Voices alternate between the sides, so that the channels differ.
      const double pan = voice % 2 == 0 ? 0.65 : 0.35;
      l += pan * v;
      r += (1.0 - pan) * v;
    }
    l *= chordEnvelope(inChord);
    r *= chordEnvelope(inChord);

    const auto burst = static_cast<int>(t / kBurstEvery);
    const double inBurst = t - burst * kBurstEvery;
    const double hiss = noise();
    if (inBurst < kBurstLength) {
      const double b = kBurstLevel * hiss * std::exp(-inBurst / 0.015);
      l += burst % 2 == 0 ? b : 0.3 * b;
      r += burst % 2 == 0 ? 0.3 * b : b;
    }
    left[i] = static_cast<float>(l);
    right[i] = static_cast<float>(r);
  }
  return filled;
}

}  // namespace torvix::render
