// The host's parameter changes for one block: one queue per changed
// parameter, its points sorted by offset, values normalized. The pointers the
// getters answer are borrowed.
#pragma once

#include "formats/vst3/abi/Base.h"

namespace vst3 {

typedef uint32 ParamID;
typedef double ParamValue;
// Plug-in IDs lie in 0...0x7FFFFFFF; the upper half is the host's.
inline constexpr ParamID kNoParamId = 0xFFFFFFFFu;

class IParamValueQueue : public FUnknown {
 public:
  virtual ParamID VST3_API getParameterId() = 0;
  virtual int32 VST3_API getPointCount() = 0;
  virtual tresult VST3_API getPoint(int32 index, int32* sampleOffset, ParamValue* value) = 0;
  virtual tresult VST3_API addPoint(int32 sampleOffset, ParamValue value, int32* index) = 0;

  static constexpr Uid iid = toUid(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);
};

class IParameterChanges : public FUnknown {
 public:
  virtual int32 VST3_API getParameterCount() = 0;
  // Null when out of range.
  virtual IParamValueQueue* VST3_API getParameterData(int32 index) = 0;
  virtual IParamValueQueue* VST3_API addParameterData(const ParamID* id, int32* index) = 0;

  static constexpr Uid iid = toUid(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);
};

}  // namespace vst3

VST3_CHECK_INTERFACE(vst3::IParamValueQueue);
VST3_CHECK_INTERFACE(vst3::IParameterChanges);
