// Test audio: made up, written and read back through libsndfile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace torvix::test {

struct Sound {
  int rate = 44100;
  int channels = 2;
  std::vector<float> samples;  // interleaved
  int format = 0;              // the libsndfile format code a file was read with
  size_t frames() const { return samples.size() / static_cast<size_t>(channels); }
  // Channel c of every frame.
  std::vector<float> channel(int c) const;
};

// Chirps and noise, with a quiet passage, different in every channel; the
// same for the same seed.
Sound testSound(int channels, size_t frames, int rate, uint32_t seed);

// `format` is a libsndfile format code.
void writeSound(const std::string& path, int format, const Sound& sound);
Sound readSound(const std::string& path);

}  // namespace torvix::test
