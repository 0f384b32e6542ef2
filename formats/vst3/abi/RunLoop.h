// Linux has no global event loop: the host's run loop calls the plug-in on
// its main thread for readable file descriptors and for timers. The handlers
// are the plug-in's, with real reference counts (the host keeps them).
#pragma once

#include "formats/vst3/abi/Base.h"

namespace vst3 {

typedef int FileDescriptor;
typedef uint64 TimerInterval;

class IEventHandler : public FUnknown {
 public:
  virtual void VST3_API onFDIsSet(FileDescriptor fd) = 0;

  static constexpr Uid iid = toUid(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);
};

class ITimerHandler : public FUnknown {
 public:
  virtual void VST3_API onTimer() = 0;

  static constexpr Uid iid = toUid(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);
};

// Reached by queryInterface on the plug frame or the factory's host context.
class IRunLoop : public FUnknown {
 public:
  // One handler per descriptor; a second answers kInvalidArgument.
  virtual tresult VST3_API registerEventHandler(IEventHandler* handler, FileDescriptor fd) = 0;
  virtual tresult VST3_API unregisterEventHandler(IEventHandler* handler) = 0;
  // Repeats until unregistered; 0 milliseconds answers kInvalidArgument.
  virtual tresult VST3_API registerTimer(ITimerHandler* handler, TimerInterval milliseconds) = 0;
  virtual tresult VST3_API unregisterTimer(ITimerHandler* handler) = 0;

  static constexpr Uid iid = toUid(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);
};

}  // namespace vst3

VST3_CHECK_INTERFACE(vst3::IEventHandler);
VST3_CHECK_INTERFACE(vst3::ITimerHandler);
VST3_CHECK_INTERFACE(vst3::IRunLoop);
