// The room a VST 2 host gives each text it asks for.
#pragma once

#include <cstddef>

#include "formats/vst2/AEffect.h"

namespace torvix::vst2limits {

// 23 characters and the terminator.
inline constexpr size_t kProgramName = vst2::kVstMaxProgNameLen;
// Parameter names are copied whole (the longest has 23 characters); hosts in
// use pass 32 bytes or more although the standard says 8.
inline constexpr size_t kParamName = 32;
// Value texts fit the standard's 8 bytes: the longest has 7 characters.
inline constexpr size_t kParamDisplay = vst2::kVstMaxParamStrLen;
// How far a value text a host hands over is read: far beyond any value text,
// so that an unterminated one is read no further.
inline constexpr size_t kTypedValue = 64;
inline constexpr size_t kEffectName = vst2::kVstMaxEffectNameLen;
inline constexpr size_t kVendor = vst2::kVstMaxVendorStrLen;
inline constexpr size_t kProduct = vst2::kVstMaxProductStrLen;
inline constexpr size_t kPinLabel = vst2::kVstMaxLabelLen;

}  // namespace torvix::vst2limits
