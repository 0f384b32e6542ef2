/*
 * Generates repeatable interleaved test audio and moves it to and from sound files as floats.
 * Failures to open and short transfers throw, so a test never goes on with part of a file.
 */
#include "tests/tools/SoundFiles.h"

#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>

namespace torvix::test {

std::vector<float> Sound::channel(int c) const {
  std::vector<float> out(frames());
  for (size_t n = 0; n < out.size(); ++n) out[n] = samples[n * static_cast<size_t>(channels) + static_cast<size_t>(c)];
  return out;
}

// Takes at most eight channels, the size of the phase array. Peaks stay below 0.5 * (0.8 + 0.15) =
// 0.475, so integer formats do not clip.
Sound testSound(int channels, size_t frames, int rate, uint32_t seed) {
  Sound sound{rate, channels, std::vector<float>(frames * static_cast<size_t>(channels))};
  std::mt19937 random(seed);
  double phase[8] = {};
  for (size_t n = 0; n < frames; ++n) {
    const double t = static_cast<double>(n) / rate;
    // Every fourth stretch of 4096 frames is quiet, the first being frames 12288 to 16383.
    const double level = (n / 4096) % 4 == 3 ? 0.02 : 0.5;
    for (int c = 0; c < channels; ++c) {
      // Summing phase steps keeps the sweep continuous: channel 0 starts at 150 Hz, channel 1 at
      // 300 Hz, both rising by 2000 Hz a second.
      phase[c] += 2.0 * std::numbers::pi * (150.0 * (c + 1) + 2000.0 * t) / rate;
      // The generator's raw 32-bit output is scaled by hand, since the standard fixes its sequence
      // but not that of the library's distributions.
      const double hiss = static_cast<double>(random()) / 4294967296.0 - 0.5;
      sound.samples[n * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
          static_cast<float>(level * (0.8 * std::sin(phase[c]) + 0.3 * hiss));
    }
  }
  return sound;
}

void writeSound(const std::string& path, int format, const Sound& sound) {
  SF_INFO info{};
  info.samplerate = sound.rate;
  info.channels = sound.channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
  const auto frames = static_cast<sf_count_t>(sound.frames());
  const sf_count_t written = sf_writef_float(file, sound.samples.data(), frames);
  sf_close(file);
  // Checked after sf_close, so that the throw leaves no open handle.
  if (written != frames) throw std::runtime_error("short write to " + path);
}

Sound readSound(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) throw std::runtime_error("cannot read " + path + ": " + sf_strerror(nullptr));
  Sound sound{info.samplerate, info.channels,
              std::vector<float>(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels)), info.format};
  const sf_count_t got = sf_readf_float(file, sound.samples.data(), info.frames);
  sf_close(file);
  if (got != info.frames) throw std::runtime_error("short read from " + path);
  return sound;
}

}  // namespace torvix::test
