// The context a host passes to initialize: its name, the objects it makes for
// the plug-in, and which plug-in interfaces it uses.
#pragma once

#include "formats/vst3/abi/Base.h"

namespace vst3 {

class IHostApplication : public FUnknown {
 public:
  virtual tresult VST3_API getName(String128 name) = 0;
  // Makes an IMessage or an IAttributeList when cid and iid are both its IID;
  // the caller releases it.
  virtual tresult VST3_API createInstance(TUID cid, TUID iid, void** obj) = 0;

  static constexpr Uid iid = toUid(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);
};

class IPlugInterfaceSupport : public FUnknown {
 public:
  virtual tresult VST3_API isPlugInterfaceSupported(const TUID iid) = 0;

  static constexpr Uid iid = toUid(0x4FB58B9E, 0x9EAA4E0F, 0xAB361C1C, 0xCCB56FEA);
};

}  // namespace vst3

VST3_CHECK_INTERFACE(vst3::IHostApplication);
VST3_CHECK_INTERFACE(vst3::IPlugInterfaceSupport);
