// The processor's component side: its buses and its state. [main-thread]
#pragma once

#include "formats/vst3/abi/Base.h"
#include "formats/vst3/abi/Stream.h"

namespace vst3 {

typedef int32 MediaType;
typedef int32 BusDirection;
typedef int32 BusType;
typedef int32 IoMode;

inline constexpr MediaType kAudio = 0;
inline constexpr MediaType kEvent = 1;
inline constexpr BusDirection kInput = 0;
inline constexpr BusDirection kOutput = 1;
inline constexpr BusType kMain = 0;
inline constexpr BusType kAux = 1;
inline constexpr IoMode kSimple = 0;
inline constexpr IoMode kAdvanced = 1;
inline constexpr IoMode kOfflineProcessing = 2;

// Bits for BusInfo::flags, to be combined with OR.
inline constexpr uint32 kBusDefaultActive = 1u << 0;
inline constexpr uint32 kBusIsControlVoltage = 1u << 1;

// Filled by the plug-in in the host's memory, so the layout is fixed: three 4-byte fields, 256
// bytes of name from offset 12, then two more 4-byte fields, 276 in all without padding.
struct BusInfo {
  MediaType mediaType;
  BusDirection direction;
  // Always the channels of the current arrangement.
  int32 channelCount;
  String128 name;
  BusType busType;
  uint32 flags;
};

struct RoutingInfo {
  MediaType mediaType;
  int32 busIndex;
  // -1: every channel.
  int32 channel;
};

// The declaration order is the vtable order: these slots follow the three of FUnknown and the two
// of IPluginBase. Moving or inserting a method would make a host call the wrong one.
class IComponent : public IPluginBase {
 public:
  // May come before initialize; a single component answers kNotImplemented.
  virtual tresult VST3_API getControllerClassId(TUID classId) = 0;
  virtual tresult VST3_API setIoMode(IoMode mode) = 0;
  // Bounds the index that getBusInfo and activateBus take for the same type and direction, counted
  // from 0.
  virtual int32 VST3_API getBusCount(MediaType type, BusDirection dir) = 0;
  virtual tresult VST3_API getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo* bus) = 0;
  virtual tresult VST3_API getRoutingInfo(RoutingInfo* inInfo, RoutingInfo* outInfo) = 0;
  virtual tresult VST3_API activateBus(MediaType type, BusDirection dir, int32 index, TBool state) = 0;
  virtual tresult VST3_API setActive(TBool state) = 0;
  // May overlap process; refused data answers kResultFalse.
  virtual tresult VST3_API setState(IBStream* state) = 0;
  // The bytes written here come back through setState, and the controller receives them through
  // IEditController::setComponentState, so both must read one format.
  virtual tresult VST3_API getState(IBStream* state) = 0;

  static constexpr Uid iid = toUid(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
};

}  // namespace vst3

// A changed field stops the build here instead of corrupting memory shared with a host.
VST3_CHECK_SIZE(vst3::BusInfo, 276, 276, 276);
VST3_CHECK_OFFSET(vst3::BusInfo, direction, 4, 4, 4);
VST3_CHECK_OFFSET(vst3::BusInfo, channelCount, 8, 8, 8);
VST3_CHECK_OFFSET(vst3::BusInfo, name, 12, 12, 12);
VST3_CHECK_OFFSET(vst3::BusInfo, busType, 268, 268, 268);
VST3_CHECK_OFFSET(vst3::BusInfo, flags, 272, 272, 272);
VST3_CHECK_SIZE(vst3::RoutingInfo, 12, 12, 12);
VST3_CHECK_OFFSET(vst3::RoutingInfo, busIndex, 4, 4, 4);
VST3_CHECK_OFFSET(vst3::RoutingInfo, channel, 8, 8, 8);
VST3_CHECK_INTERFACE(vst3::IComponent);
