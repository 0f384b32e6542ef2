// Private messages between the processor and the controller: the host
// connects the two (often through proxies) and carries messages made by
// IHostApplication::createInstance. [main-thread]
#pragma once

#include "formats/vst3/abi/Base.h"

namespace vst3 {

typedef const char* AttrID;

class IAttributeList : public FUnknown {
 public:
  virtual tresult VST3_API setInt(AttrID id, int64 value) = 0;
  virtual tresult VST3_API getInt(AttrID id, int64* value) = 0;
  virtual tresult VST3_API setFloat(AttrID id, double value) = 0;
  virtual tresult VST3_API getFloat(AttrID id, double* value) = 0;
  virtual tresult VST3_API setString(AttrID id, const TChar* string) = 0;
  // sizeInBytes counts bytes, not characters.
  virtual tresult VST3_API getString(AttrID id, TChar* string, uint32 sizeInBytes) = 0;
  virtual tresult VST3_API setBinary(AttrID id, const void* data, uint32 sizeInBytes) = 0;
  virtual tresult VST3_API getBinary(AttrID id, const void** data, uint32* sizeInBytes) = 0;

  static constexpr Uid iid = toUid(0x1E5F0AEB, 0xCC7F4533, 0xA2544011, 0x38AD5EE4);
};

class IMessage : public FUnknown {
 public:
  virtual FIDString VST3_API getMessageID() = 0;
  virtual void VST3_API setMessageID(FIDString id) = 0;
  // Borrowed.
  virtual IAttributeList* VST3_API getAttributes() = 0;

  static constexpr Uid iid = toUid(0x936F033B, 0xC6C047DB, 0xBB0882F8, 0x13C1E613);
};

class IConnectionPoint : public FUnknown {
 public:
  // The peer is kept (with a reference) until disconnect or terminate.
  virtual tresult VST3_API connect(IConnectionPoint* other) = 0;
  virtual tresult VST3_API disconnect(IConnectionPoint* other) = 0;
  virtual tresult VST3_API notify(IMessage* message) = 0;

  static constexpr Uid iid = toUid(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);
};

}  // namespace vst3

VST3_CHECK_INTERFACE(vst3::IAttributeList);
VST3_CHECK_INTERFACE(vst3::IMessage);
VST3_CHECK_INTERFACE(vst3::IConnectionPoint);
