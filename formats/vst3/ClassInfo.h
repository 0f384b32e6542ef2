// What the factory and moduleinfo.json say of the two classes, in one place.
#pragma once

#include "formats/vst3/abi/Factory.h"

namespace torvix::vst3 {

// Hosts file a modulation effect (phaser, flanger, chorus) under this.
inline constexpr const char* kSubCategories = "Fx|Modulation|Stereo";
inline constexpr const char* kControllerName = "Torvix Controller";
// Hosts file a class under "Other" unless this begins with "VST ".
inline constexpr const char* kSdkVersion = "VST 3.7.14";
// Processor and controller share nothing but what the host carries between
// them (parameter changes, the component state).
inline constexpr ::vst3::uint32 kProcessorClassFlags = ::vst3::kClassDistributable;
inline constexpr ::vst3::uint32 kControllerClassFlags = 0;
inline constexpr ::vst3::int32 kFactoryFlags = ::vst3::kFactoryUnicode;
inline constexpr const char* kVendorUrl = "";
inline constexpr const char* kVendorEmail = "";

}  // namespace torvix::vst3
