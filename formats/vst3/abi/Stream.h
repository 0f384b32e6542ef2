// The host's byte stream that carries state. Reading past the end succeeds
// with fewer bytes: callers check the count, not only the result.
#pragma once

#include "formats/vst3/abi/Base.h"

namespace vst3 {

inline constexpr int32 kIBSeekSet = 0;
inline constexpr int32 kIBSeekCur = 1;
inline constexpr int32 kIBSeekEnd = 2;

class IBStream : public FUnknown {
 public:
  // numBytesRead and numBytesWritten may be null.
  virtual tresult VST3_API read(void* buffer, int32 numBytes, int32* numBytesRead) = 0;
  virtual tresult VST3_API write(void* buffer, int32 numBytes, int32* numBytesWritten) = 0;
  virtual tresult VST3_API seek(int64 pos, int32 mode, int64* result) = 0;
  virtual tresult VST3_API tell(int64* pos) = 0;

  static constexpr Uid iid = toUid(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);
};

}  // namespace vst3

VST3_CHECK_INTERFACE(vst3::IBStream);
