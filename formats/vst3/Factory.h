// The module's factory: what the module is, its two classes (the processor
// and its controller) and how a host makes them. One object for the whole
// module, answering every version of the factory. [main-thread]
#pragma once

#include "formats/vst3/Object.h"
#include "formats/vst3/abi/Factory.h"

namespace torvix::vst3 {

class Factory final : public abi::IPluginFactory3 {
 public:
  // The module's one factory, with one more reference for the caller.
  static Factory* acquire();

  // FUnknown: counted, but the factory outlives every count (it is the
  // module's); hosts release it once per acquire.
  abi::tresult VST3_API queryInterface(const abi::TUID interfaceId, void** obj) override;
  abi::uint32 VST3_API addRef() override { return refs_.add(); }
  abi::uint32 VST3_API release() override { return refs_.drop(); }

  // IPluginFactory
  abi::tresult VST3_API getFactoryInfo(abi::PFactoryInfo* info) override;
  abi::int32 VST3_API countClasses() override;
  abi::tresult VST3_API getClassInfo(abi::int32 index, abi::PClassInfo* info) override;
  abi::tresult VST3_API createInstance(abi::FIDString cid, abi::FIDString interfaceId, void** obj) override;
  // IPluginFactory2
  abi::tresult VST3_API getClassInfo2(abi::int32 index, abi::PClassInfo2* info) override;
  // IPluginFactory3
  abi::tresult VST3_API getClassInfoUnicode(abi::int32 index, abi::PClassInfoW* info) override;
  abi::tresult VST3_API setHostContext(abi::FUnknown* context) override;

 private:
  Factory() = default;
  ReferenceCount refs_;
};

}  // namespace torvix::vst3
