/*
 * Keeps a reference to the one peer a host connects, gives it up on disconnect, and declines
 * messages.
 */
#include "formats/vst3/ConnectionPoint.h"

#include "base/HostEntry.h"

namespace torvix::vst3 {

abi::tresult ConnectionPoint::connect(abi::IConnectionPoint* other) {
  return inPluginEnvironment([&]() -> abi::tresult {
    if (!other) return abi::kInvalidArgument;
    // One peer at a time: a second connect fails until disconnect or dropPeer has released the
    // first.
    if (peer_) return abi::kResultFalse;
    peer_.reset(other);
    return abi::kResultOk;
  });
}

abi::tresult ConnectionPoint::disconnect(abi::IConnectionPoint* other) {
  return inPluginEnvironment([&]() -> abi::tresult {
    if (!peer_ || other != peer_.get()) return abi::kInvalidArgument;
    peer_.reset();
    return abi::kResultOk;
  });
}

abi::tresult ConnectionPoint::notify(abi::IMessage*) {
  return inPluginEnvironment([&]() -> abi::tresult { return abi::kResultFalse; });
}

}  // namespace torvix::vst3
