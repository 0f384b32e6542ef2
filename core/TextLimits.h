// Every text the plug-in hands to a host goes through copyText, bounded by
// the size the host is known to have room for.
#pragma once

#include <cstddef>

#include "core/vst2/aeffect.h"

namespace torvix {

// The standard's program-name buffer: 23 characters and the terminator.
inline constexpr size_t kProgramNameCapacity = vst2::kVstMaxProgNameLen;
// Parameter names are copied whole (the longest has 23 characters); hosts in
// use pass 32 bytes or more although the standard says 8.
inline constexpr size_t kParamNameCapacity = 32;
inline constexpr size_t kEffectNameCapacity = vst2::kVstMaxEffectNameLen;
inline constexpr size_t kVendorCapacity = vst2::kVstMaxVendorStrLen;
inline constexpr size_t kProductCapacity = vst2::kVstMaxProductStrLen;
inline constexpr size_t kPinLabelCapacity = vst2::kVstMaxLabelLen;
// A program's own name: 63 characters and the terminator.
inline constexpr size_t kProgramNameStorage = 64;

// Copies at most capacity - 1 characters of source and always terminates.
// Reads source no further than that either, so an unterminated text is safe.
void copyText(char* destination, const char* source, size_t capacity);

}  // namespace torvix
