// Both classes' end of the link a host makes between a processor and its
// controller.
#pragma once

#include "formats/vst3/Object.h"
#include "formats/vst3/abi/Message.h"

namespace torvix::vst3 {

// The connection point of the processor and of the controller: hosts
// connect the two (often through proxies of their own) and refuse a pair
// without it. They exchange nothing of their own, so the peer is only kept
// and no message is taken. The object's FUnknown is the class's.
class ConnectionPoint : public abi::IConnectionPoint {
 public:
  abi::tresult VST3_API connect(abi::IConnectionPoint* other) override;
  abi::tresult VST3_API disconnect(abi::IConnectionPoint* other) override;
  abi::tresult VST3_API notify(abi::IMessage* message) override;

 protected:
  ConnectionPoint() = default;
  ~ConnectionPoint() = default;
  // terminate: the peer goes with the host's other objects.
  void dropPeer() { peer_.reset(); }

 private:
  HostReference<abi::IConnectionPoint> peer_;
};

}  // namespace torvix::vst3
