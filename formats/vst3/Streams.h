// The host's state streams, in whatever pieces they move. [main-thread]
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/vst3/abi/Stream.h"

namespace torvix::vst3 {

// What the stream holds from where it stands, up to its end or to limit
// bytes, whichever comes first (a host's window onto a bigger file may go on
// after our data, which every reader of ours ignores); nothing when the
// stream is null or answers a read with more than was asked.
std::optional<std::vector<uint8_t>> readStream(::vst3::IBStream* stream, size_t limit);
bool writeStream(::vst3::IBStream* stream, const std::vector<uint8_t>& bytes);

}  // namespace torvix::vst3
