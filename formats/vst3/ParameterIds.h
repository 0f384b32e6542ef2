// The parameters a VST 3 host sees. The 22 named ones and Sweep Sync keep
// the VST 2 indices as their IDs, so VST 2 automation carries over; the
// program selector and the bypass sit well above the VST 2 range. IDs are stored in
// hosts' projects: they never change.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "formats/vst3/abi/ParameterChanges.h"
#include "model/Parameters.h"
#include "model/Presets.h"

namespace torvix::vst3 {

inline constexpr ::vst3::ParamID kProgramParamId = 100;
inline constexpr ::vst3::ParamID kBypassParamId = 101;
// The named ones, then the program selector, the bypass and Sweep Sync.
inline constexpr int32_t kParameterCount = kUsedParams + 2;
inline constexpr int32_t kSweepSyncIndex = kNamedParams + 2;
// The one program list: the factory programs.
inline constexpr int32_t kProgramListId = 1;
inline constexpr int32_t kProgramSteps = kProgramCount - 1;

// The parameters whose normalized values are the VST 2 ones.
constexpr bool isValueParameter(::vst3::ParamID id) {
  return id < static_cast<::vst3::ParamID>(kNamedParams) || id == static_cast<::vst3::ParamID>(ParamSweepSync);
}

// A step parameter's index from its normalized value: index / steps is the
// value, and every value in between belongs to the step it lies in.
inline int32_t programFromNormalized(double value) {
  if (!(value > 0.0)) return 0;
  return static_cast<int32_t>(std::min<double>(kProgramSteps, std::floor(value * (kProgramSteps + 1))));
}
inline double programToNormalized(int32_t program) { return static_cast<double>(program) / kProgramSteps; }
inline bool bypassFromNormalized(double value) { return value >= 0.5; }

}  // namespace torvix::vst3
