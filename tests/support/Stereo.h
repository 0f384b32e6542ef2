// Two channels of samples: what the tests feed to an engine or a plug-in and
// what they get back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace torvix::test {

struct Stereo {
  std::vector<float> left;
  std::vector<float> right;

  explicit Stereo(int32_t frames = 0) : left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames)) {}
  int32_t frames() const { return static_cast<int32_t>(left.size()); }
};

}  // namespace torvix::test
