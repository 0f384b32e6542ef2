/*
 * Moves bytes between a plug-in's buffers and one vector through a single position that reading,
 * writing and seeking share. Data just written is therefore read back only after a seek.
 */
#include "host/vst3/MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace torvix::host {

vst3::tresult VST3_API MemoryStream::read(void* buffer, vst3::int32 numBytes, vst3::int32* numBytesRead) {
  if (numBytes < 0 || (numBytes > 0 && !buffer)) return vst3::kInvalidArgument;
  // A seek may leave the position past the end; testing first keeps the unsigned subtraction from
  // wrapping.
  const size_t available = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
  // With 10 bytes held, position 8 and 4 asked for, 2 are read; a chunk_ of 1 would cut that to 1.
  const size_t count = std::min({static_cast<size_t>(numBytes), available, chunk_});
  if (count > 0) memcpy(buffer, bytes_.data() + position_, count);
  position_ += count;
  if (numBytesRead) *numBytesRead = static_cast<vst3::int32>(count);
  return vst3::kResultOk;
}

vst3::tresult VST3_API MemoryStream::write(void* buffer, vst3::int32 numBytes, vst3::int32* numBytesWritten) {
  if (numBytes < 0 || (numBytes > 0 && !buffer)) return vst3::kInvalidArgument;
  const size_t count = std::min(static_cast<size_t>(numBytes), chunk_);
  // Writing past the end fills the gap with zeros: 4 bytes held, position 6 and 2 written give 8
  // bytes, of which the fifth and sixth are 0.
  if (position_ + count > bytes_.size()) bytes_.resize(position_ + count);
  if (count > 0) memcpy(bytes_.data() + position_, buffer, count);
  position_ += count;
  if (numBytesWritten) *numBytesWritten = static_cast<vst3::int32>(count);
  return vst3::kResultOk;
}

vst3::tresult VST3_API MemoryStream::seek(vst3::int64 pos, vst3::int32 mode, vst3::int64* result) {
  vst3::int64 base = 0;
  if (mode == vst3::kIBSeekCur)
    base = static_cast<vst3::int64>(position_);
  else if (mode == vst3::kIBSeekEnd)
    base = static_cast<vst3::int64>(bytes_.size());
  else if (mode != vst3::kIBSeekSet)
    return vst3::kInvalidArgument;
  const vst3::int64 target = base + pos;
  // A target before the start is refused with the position unchanged; one past the end is
  // accepted.
  if (target < 0) return vst3::kInvalidArgument;
  position_ = static_cast<size_t>(target);
  if (result) *result = target;
  return vst3::kResultOk;
}

vst3::tresult VST3_API MemoryStream::tell(vst3::int64* pos) {
  if (!pos) return vst3::kInvalidArgument;
  *pos = static_cast<vst3::int64>(position_);
  return vst3::kResultOk;
}

}  // namespace torvix::host
