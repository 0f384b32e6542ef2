// One VST 3 processor and controller pair made by the module's factory and
// driven through their interfaces the way a careless or hostile host might:
// life-cycle calls in any order, blocks with any parameter changes and
// silence flags, flushes, parameter and program queries, states of any bytes
// in any pieces on either side, and views made and dropped without a window.
// A broken promise aborts, so the fuzzer keeps the input that shows it.
#pragma once

#include <cstdint>

#include "formats/vst3/abi/Component.h"
#include "formats/vst3/abi/Controller.h"
#include "formats/vst3/abi/Message.h"
#include "formats/vst3/abi/Processor.h"
#include "formats/vst3/abi/Units.h"
#include "fuzz/FuzzInput.h"
#include "host/vst3/ComponentHandler.h"
#include "host/vst3/HostApplication.h"
#include "host/vst3/HostObject.h"
#include "host/vst3/RunLoop.h"

namespace torvix::fuzz {

class Vst3Session {
 public:
  Vst3Session();
  // Disconnects, terminates and releases in whatever state the calls left.
  ~Vst3Session();
  Vst3Session(const Vst3Session&) = delete;
  Vst3Session& operator=(const Vst3Session&) = delete;

  // Decodes and makes one call, then checks what must always hold.
  void step(FuzzInput& in);

 private:
  void lifecycle(FuzzInput& in);
  void process(FuzzInput& in);
  void queries(FuzzInput& in);
  void programs(FuzzInput& in);
  void loadBytes(FuzzInput& in);
  void stateRoundTrip(FuzzInput& in);
  void view(FuzzInput& in);
  void checkInvariants();

  host::ComPtr<host::RunLoop> runLoop_;
  host::ComPtr<host::HostApplication> context_;
  host::ComPtr<host::ComponentHandler> handler_;
  host::ComPtr<vst3::IComponent> component_;
  host::ComPtr<vst3::IAudioProcessor> processor_;
  host::ComPtr<vst3::IEditController> controller_;
  host::ComPtr<vst3::IConnectionPoint> componentPoint_;
  host::ComPtr<vst3::IConnectionPoint> controllerPoint_;
  // Audio budget of one input, so that every input runs in milliseconds.
  int64_t framesLeft_ = 1 << 13;
};

}  // namespace torvix::fuzz
