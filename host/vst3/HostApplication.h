// The context the host passes to initialize: its name, the messages and
// attribute lists it makes, and the plug-in interfaces it uses. On Linux it
// also answers IRunLoop, which the factory's host context needs.
#pragma once

#include <string>

#include "formats/vst3/abi/HostApplication.h"
#include "formats/vst3/abi/RunLoop.h"
#include "host/vst3/HostObject.h"

namespace torvix::host {

class HostApplication final : public HostObject<vst3::IHostApplication, vst3::IPlugInterfaceSupport> {
 public:
  // runLoop may be null: then the context answers no IRunLoop.
  HostApplication(std::string name, vst3::IRunLoop* runLoop)
      : name_(std::move(name)), runLoop_(ComPtr<vst3::IRunLoop>::share(runLoop)) {}

  vst3::tresult VST3_API queryInterface(const vst3::TUID queried, void** obj) override;
  vst3::tresult VST3_API getName(vst3::String128 name) override;
  vst3::tresult VST3_API createInstance(vst3::TUID cid, vst3::TUID interfaceId, void** obj) override;
  vst3::tresult VST3_API isPlugInterfaceSupported(const vst3::TUID queried) override;

 private:
  std::string name_;
  ComPtr<vst3::IRunLoop> runLoop_;
};

}  // namespace torvix::host
