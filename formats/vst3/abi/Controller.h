// The edit controller: parameters, their texts and values, the host's
// callbacks for edits and restarts, and the optional extensions. [main-thread]
#pragma once

#include "formats/vst3/abi/Base.h"
#include "formats/vst3/abi/ParameterChanges.h"
#include "formats/vst3/abi/Stream.h"

namespace vst3 {

// Only pointers to these two are needed before their definitions, so declaring the names is
// enough.
class IPlugView;
class IComponentHandler;

typedef int32 UnitID;
typedef int32 ProgramListID;
typedef int16 CtrlNumber;

// The root takes 0, so "none" has to be -1 for parents and program lists alike.
inline constexpr UnitID kRootUnitId = 0;
inline constexpr UnitID kNoParentUnitId = -1;
inline constexpr ProgramListID kNoProgramListId = -1;

// Bits for ParameterInfo::flags, combined with OR. The numbering jumps from bit 4 to bit 15, and
// the values are part of the ABI, so they cannot be closed up.
inline constexpr int32 kParamCanAutomate = 1 << 0;
inline constexpr int32 kParamIsReadOnly = 1 << 1;
inline constexpr int32 kParamIsWrapAround = 1 << 2;
inline constexpr int32 kParamIsList = 1 << 3;
inline constexpr int32 kParamIsHidden = 1 << 4;
inline constexpr int32 kParamIsProgramChange = 1 << 15;
inline constexpr int32 kParamIsBypass = 1 << 16;

// One parameter's description, written into the host's memory. The id and three 256-byte texts end
// at 772, and stepCount brings the double to 776, a multiple of 8, so no target inserts padding
// before it.
struct ParameterInfo {
  ParamID id;
  String128 title;
  String128 shortTitle;
  String128 units;
  // 0 continuous, 1 a toggle, n: n + 1 values.
  int32 stepCount;
  ParamValue defaultNormalizedValue;
  UnitID unitId;
  int32 flags;
};

// A host passes its own string to createView, so the name must be compared by content, not by
// address.
inline constexpr char kEditorViewType[] = "editor";

class IEditController : public IPluginBase {
 public:
  // The processor's state bytes; no handler calls from here.
  virtual tresult VST3_API setComponentState(IBStream* state) = 0;
  // The controller's own state, such as view settings, kept apart from the processor's bytes that
  // setComponentState receives.
  virtual tresult VST3_API setState(IBStream* state) = 0;
  virtual tresult VST3_API getState(IBStream* state) = 0;
  virtual int32 VST3_API getParameterCount() = 0;
  // Takes a position from 0 to getParameterCount() - 1, while the methods below take the ParamID
  // reported here; the two need not be equal.
  virtual tresult VST3_API getParameterInfo(int32 paramIndex, ParameterInfo* info) = 0;
  // As a parameter, String128 is just a pointer, so sizeof does not give the room: it is 128
  // units, terminator included.
  virtual tresult VST3_API getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) = 0;
  virtual tresult VST3_API getParamValueByString(ParamID id, TChar* string, ParamValue* valueNormalized) = 0;
  // This and the next method only convert between the 0 to 1 scale and the parameter's own units;
  // neither changes the current value.
  virtual ParamValue VST3_API normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
  virtual ParamValue VST3_API plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
  virtual ParamValue VST3_API getParamNormalized(ParamID id) = 0;
  // A change the host made: never reported back.
  virtual tresult VST3_API setParamNormalized(ParamID id, ParamValue value) = 0;
  // A controller that keeps the handler beyond this call needs a reference of its own, released
  // when another handler or null replaces it.
  virtual tresult VST3_API setComponentHandler(IComponentHandler* handler) = 0;
  // "editor": a new view with one reference; anything else null.
  virtual IPlugView* VST3_API createView(FIDString name) = 0;

  static constexpr Uid iid = toUid(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);
};

inline constexpr int32 kKnobCircularMode = 0;
inline constexpr int32 kKnobRelativCircularMode = 1;
inline constexpr int32 kKnobLinearMode = 2;

// An optional extension with its own iid, reached through queryInterface. It derives from FUnknown
// rather than IEditController, so an object offering both carries a separate vtable pointer for
// each.
class IEditController2 : public FUnknown {
 public:
  virtual tresult VST3_API setKnobMode(int32 mode) = 0;
  // With onlyCheck set, here and in openAboutBox, the host merely asks whether there is something
  // to open, and nothing may appear.
  virtual tresult VST3_API openHelp(TBool onlyCheck) = 0;
  virtual tresult VST3_API openAboutBox(TBool onlyCheck) = 0;

  static constexpr Uid iid = toUid(0x7F4EFE59, 0xF3204967, 0xAC27A3AE, 0xAFB63038);
};

// Brackets a change the host makes to a parameter, the counterpart of beginEdit and endEdit on
// IComponentHandler.
class IEditControllerHostEditing : public FUnknown {
 public:
  virtual tresult VST3_API beginEditFromHost(ParamID id) = 0;
  virtual tresult VST3_API endEditFromHost(ParamID id) = 0;

  static constexpr Uid iid = toUid(0xC1271208, 0x70594098, 0xB9DD34B3, 0x6BB0195E);
};

class IMidiMapping : public FUnknown {
 public:
  // Controller moves reach a VST 3 plug-in as parameter changes, so the host asks here which
  // parameter each one drives. kResultFalse means there is none for that bus, channel and
  // controller.
  virtual tresult VST3_API getMidiControllerAssignment(int32 busIndex, int16 channel, CtrlNumber midiControllerNumber,
                                                       ParamID* id) = 0;

  static constexpr Uid iid = toUid(0xDF0FF9F7, 0x49B74669, 0xB63AB732, 0x7ADBF5E5);
};

class IRemapParamID : public FUnknown {
 public:
  // The first identifier names the plug-in being replaced, in the platform's byte order, so it is
  // compared through Uid::matches rather than as text.
  virtual tresult VST3_API getCompatibleParamID(const TUID pluginToReplaceUID, ParamID oldParamID,
                                                ParamID* newParamID) = 0;

  static constexpr Uid iid = toUid(0x2B88021E, 0x6286B646, 0xB49DF76A, 0x5663061C);
};

// Bits for restartComponent, combined with OR so that one call reports several changes:
// kParamValuesChanged with kLatencyChanged is 4 | 8 = 12.
inline constexpr int32 kReloadComponent = 1 << 0;
inline constexpr int32 kIoChanged = 1 << 1;
inline constexpr int32 kParamValuesChanged = 1 << 2;
inline constexpr int32 kLatencyChanged = 1 << 3;
inline constexpr int32 kParamTitlesChanged = 1 << 4;
inline constexpr int32 kMidiCCAssignmentChanged = 1 << 5;
inline constexpr int32 kNoteExpressionChanged = 1 << 6;
inline constexpr int32 kIoTitlesChanged = 1 << 7;
inline constexpr int32 kPrefetchableSupportChanged = 1 << 8;
inline constexpr int32 kRoutingInfoChanged = 1 << 9;
inline constexpr int32 kKeyswitchChanged = 1 << 10;
inline constexpr int32 kParamIDMappingChanged = 1 << 11;

// The host's side of edits: begin, perform per value, end. Called only on
// the main thread.
class IComponentHandler : public FUnknown {
 public:
  virtual tresult VST3_API beginEdit(ParamID id) = 0;
  virtual tresult VST3_API performEdit(ParamID id, ParamValue valueNormalized) = 0;
  virtual tresult VST3_API endEdit(ParamID id) = 0;
  virtual tresult VST3_API restartComponent(int32 flags) = 0;

  static constexpr Uid iid = toUid(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);
};

// Asked of the host's handler through queryInterface; a host may lack it, so the result has to be
// checked before use.
class IComponentHandler2 : public FUnknown {
 public:
  virtual tresult VST3_API setDirty(TBool state) = 0;
  virtual tresult VST3_API requestOpenEditor(FIDString name) = 0;
  // Edits made between this and finishGroupEdit belong together, so each start needs its finish.
  virtual tresult VST3_API startGroupEdit() = 0;
  virtual tresult VST3_API finishGroupEdit() = 0;

  static constexpr Uid iid = toUid(0xF040B4B3, 0xA36045EC, 0xABCDC045, 0xB4D5A2CC);
};

}  // namespace vst3

VST3_CHECK_SIZE(vst3::ParameterInfo, 792, 792, 792);
VST3_CHECK_OFFSET(vst3::ParameterInfo, title, 4, 4, 4);
VST3_CHECK_OFFSET(vst3::ParameterInfo, shortTitle, 260, 260, 260);
VST3_CHECK_OFFSET(vst3::ParameterInfo, units, 516, 516, 516);
VST3_CHECK_OFFSET(vst3::ParameterInfo, stepCount, 772, 772, 772);
VST3_CHECK_OFFSET(vst3::ParameterInfo, defaultNormalizedValue, 776, 776, 776);
VST3_CHECK_OFFSET(vst3::ParameterInfo, unitId, 784, 784, 784);
VST3_CHECK_OFFSET(vst3::ParameterInfo, flags, 788, 788, 788);
// Only the alignment differs on 32-bit Linux; the size stays 792 because that is already a
// multiple of 8.
static_assert(alignof(vst3::ParameterInfo) == VST3_PICK(8, 8, 4));
VST3_CHECK_INTERFACE(vst3::IEditController);
VST3_CHECK_INTERFACE(vst3::IEditController2);
VST3_CHECK_INTERFACE(vst3::IEditControllerHostEditing);
VST3_CHECK_INTERFACE(vst3::IMidiMapping);
VST3_CHECK_INTERFACE(vst3::IRemapParamID);
VST3_CHECK_INTERFACE(vst3::IComponentHandler);
VST3_CHECK_INTERFACE(vst3::IComponentHandler2);
