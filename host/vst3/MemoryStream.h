// The host's IBStream over bytes in memory, as hosts hand state to a plug-in
// and take it back. Reading past the end succeeds with fewer bytes, as the
// hosts' streams do; `chunk` limits how much one read or write moves, as
// hosts that stream through smaller buffers do.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/vst3/abi/Stream.h"
#include "host/vst3/HostObject.h"

namespace torvix::host {

class MemoryStream final : public HostObject<vst3::IBStream> {
 public:
  explicit MemoryStream(std::vector<uint8_t> bytes = {}, size_t chunk = SIZE_MAX)
      : bytes_(std::move(bytes)), chunk_(chunk) {}

  vst3::tresult VST3_API read(void* buffer, vst3::int32 numBytes, vst3::int32* numBytesRead) override;
  vst3::tresult VST3_API write(void* buffer, vst3::int32 numBytes, vst3::int32* numBytesWritten) override;
  vst3::tresult VST3_API seek(vst3::int64 pos, vst3::int32 mode, vst3::int64* result) override;
  vst3::tresult VST3_API tell(vst3::int64* pos) override;

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  size_t position() const { return position_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t position_ = 0;
  size_t chunk_;
};

}  // namespace torvix::host
