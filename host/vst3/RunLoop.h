// The host's run loop as a Linux plug-in meets it: file descriptors it
// watches and timers it fires, all on the host's main thread when the host
// services them. Registration follows the SDK's host: one handler per
// descriptor, no timer of 0 ms. The handlers are held with a reference while
// registered; one may unregister itself or another from inside its call.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "formats/vst3/abi/RunLoop.h"
#include "host/vst3/HostObject.h"

namespace torvix::host {

class RunLoop final : public HostObject<vst3::IRunLoop> {
 public:
  vst3::tresult VST3_API registerEventHandler(vst3::IEventHandler* handler, vst3::FileDescriptor fd) override;
  vst3::tresult VST3_API unregisterEventHandler(vst3::IEventHandler* handler) override;
  vst3::tresult VST3_API registerTimer(vst3::ITimerHandler* handler, vst3::TimerInterval milliseconds) override;
  vst3::tresult VST3_API unregisterTimer(vst3::ITimerHandler* handler) override;

  // One round: every readable descriptor's handler, then every timer whose
  // interval has passed since it last fired (or `fireAllTimers`: every one).
  void service(bool fireAllTimers = false);
  size_t timerCount() const { return timers_.size(); }
  size_t handlerCount() const { return handlers_.size(); }
  std::vector<vst3::TimerInterval> timerIntervals() const;

 private:
  struct Handler {
    ComPtr<vst3::IEventHandler> handler;
    vst3::FileDescriptor fd;
  };
  struct Timer {
    ComPtr<vst3::ITimerHandler> handler;
    vst3::TimerInterval milliseconds;
    std::chrono::steady_clock::time_point due;
  };

  std::vector<Handler> handlers_;
  std::vector<Timer> timers_;
};

}  // namespace torvix::host
