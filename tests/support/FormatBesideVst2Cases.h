// The cases every format's audio is held to against the VST 2 build: short and
// long chains, and host blockings from single frames to long and changing ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace torvix::test {

struct Chain {
  float bands;
  int stages;
};
inline constexpr Chain kChains[] = {{0.0f, 1}, {0.5f, 8}, {1.0f, 16}};

inline const std::vector<std::vector<int32_t>> kBlockings = {{1}, {31}, {512}, {4096}, {1, 4096, 31, 0, 512, 7, 2048}};

inline std::string describe(const std::vector<int32_t>& blocks) {
  std::string text;
  for (int32_t b : blocks) {
    if (!text.empty()) text += ',';
    text += std::to_string(b);
  }
  return text;
}

}  // namespace torvix::test
