#include "formats/vst3/Streams.h"

#include <algorithm>

namespace torvix::vst3 {

std::optional<std::vector<uint8_t>> readStream(::vst3::IBStream* stream, size_t limit) {
  if (!stream) return std::nullopt;
  std::vector<uint8_t> bytes;
  uint8_t piece[4096];
  // Reading past the end succeeds with fewer bytes, or none: the count says
  // when the stream has ended.
  while (bytes.size() < limit) {
    const auto wanted = static_cast<::vst3::int32>(std::min(sizeof piece, limit - bytes.size()));
    ::vst3::int32 got = 0;
    if (stream->read(piece, wanted, &got) != ::vst3::kResultOk || got <= 0) break;
    if (got > wanted) return std::nullopt;
    bytes.insert(bytes.end(), piece, piece + got);
  }
  return bytes;
}

bool writeStream(::vst3::IBStream* stream, const std::vector<uint8_t>& bytes) {
  if (!stream) return false;
  size_t written = 0;
  while (written < bytes.size()) {
    ::vst3::int32 put = 0;
    const auto chunk = static_cast<::vst3::int32>(std::min<size_t>(bytes.size() - written, 1 << 20));
    // The stream takes a non-const buffer but only reads it.
    if (stream->write(const_cast<uint8_t*>(bytes.data() + written), chunk, &put) != ::vst3::kResultOk || put <= 0 ||
        put > chunk)
      return false;
    written += static_cast<size_t>(put);
  }
  return true;
}

}  // namespace torvix::vst3
