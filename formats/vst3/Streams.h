// The host's state streams, in whatever pieces they move. [main-thread]
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/vst3/abi/Stream.h"

namespace torvix::vst3 {

// Everything up to the stream's end, or nothing when the stream fails or
// holds more than limit bytes from where it stands (no state of ours is that
// long, and a host's window onto a bigger file ends where our data ends).
std::optional<std::vector<uint8_t>> readStream(::vst3::IBStream* stream, size_t limit);
bool writeStream(::vst3::IBStream* stream, const std::vector<uint8_t>& bytes);

}  // namespace torvix::vst3
