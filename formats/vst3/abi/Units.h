// Units and program lists: how the factory programs reach a host, and the
// host's callback for program list changes. [main-thread]
#pragma once

#include "formats/vst3/abi/Base.h"
#include "formats/vst3/abi/Controller.h"

namespace vst3 {

// Links are by ID and not by index: parentUnitId names another unit's id, and programListId the id
// of a ProgramListInfo.
struct UnitInfo {
  UnitID id;
  UnitID parentUnitId;
  String128 name;
  ProgramListID programListId;
};

// programCount bounds the programIndex of the calls below: 0 up to programCount - 1.
struct ProgramListInfo {
  ProgramListID id;
  String128 name;
  int32 programCount;
};

// Reached by queryInterface on the controller.
class IUnitInfo : public FUnknown {
 public:
  // Units and lists are walked by index, from 0 up to the count. The infos then yield the IDs that
  // the program and selection calls take, so an index must not be passed where a UnitID or
  // ProgramListID is expected.
  virtual int32 VST3_API getUnitCount() = 0;
  virtual tresult VST3_API getUnitInfo(int32 unitIndex, UnitInfo* info) = 0;
  virtual int32 VST3_API getProgramListCount() = 0;
  virtual tresult VST3_API getProgramListInfo(int32 listIndex, ProgramListInfo* info) = 0;
  virtual tresult VST3_API getProgramName(ProgramListID listId, int32 programIndex, String128 name) = 0;
  // Like getProgramName, but for one attribute of the program, chosen by the text attributeId; the
  // answer goes into the caller's fixed array.
  virtual tresult VST3_API getProgramInfo(ProgramListID listId, int32 programIndex, CString attributeId,
                                          String128 attributeValue) = 0;
  virtual tresult VST3_API hasProgramPitchNames(ProgramListID listId, int32 programIndex) = 0;
  virtual tresult VST3_API getProgramPitchName(ProgramListID listId, int32 programIndex, int16 midiPitch,
                                               String128 name) = 0;
  virtual UnitID VST3_API getSelectedUnit() = 0;
  virtual tresult VST3_API selectUnit(UnitID id) = 0;
  // Maps a bus channel to a unit; the answer comes through unitId, the result only tells whether
  // there is one.
  virtual tresult VST3_API getUnitByBus(int32 type, int32 dir, int32 busIndex, int32 channel, UnitID* unitId) = 0;
  // The first argument is either kind of ID, which is why it is a plain int32.
  virtual tresult VST3_API setUnitProgramData(int32 listOrUnitId, int32 programIndex, IBStream* data) = 0;

  static constexpr Uid iid = toUid(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);
};

// Reached by queryInterface on the component handler. programIndex -1: all.
class IUnitHandler : public FUnknown {
 public:
  virtual tresult VST3_API notifyUnitSelection(UnitID unitId) = 0;
  virtual tresult VST3_API notifyProgramListChange(ProgramListID listId, int32 programIndex) = 0;

  static constexpr Uid iid = toUid(0x4B5147F8, 0x4654486B, 0x8DAB30BA, 0x163A3C56);
};

}  // namespace vst3

// All three layouts agree because the structs hold only 4-byte integers and 2-byte characters. The
// name takes 128 * 2 = 256 bytes, so programListId is at 8 + 256 = 264.
VST3_CHECK_SIZE(vst3::UnitInfo, 268, 268, 268);
VST3_CHECK_OFFSET(vst3::UnitInfo, parentUnitId, 4, 4, 4);
VST3_CHECK_OFFSET(vst3::UnitInfo, name, 8, 8, 8);
VST3_CHECK_OFFSET(vst3::UnitInfo, programListId, 264, 264, 264);
VST3_CHECK_SIZE(vst3::ProgramListInfo, 264, 264, 264);
VST3_CHECK_OFFSET(vst3::ProgramListInfo, name, 4, 4, 4);
VST3_CHECK_OFFSET(vst3::ProgramListInfo, programCount, 260, 260, 260);
VST3_CHECK_INTERFACE(vst3::IUnitInfo);
VST3_CHECK_INTERFACE(vst3::IUnitHandler);
