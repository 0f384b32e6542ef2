// Who the plug-in tells its hosts it is: the same in every format.
#pragma once

#include <cstdint>

namespace torvix::product {

inline constexpr const char* kName = "Torvix";
inline constexpr const char* kVendor = "Quillmox";
// The version as a number (VST 2, LV2's micro version) and as the text
// formats with a version string show (CLAP); the text starts with the number.
inline constexpr int kVersion = 1;
inline constexpr const char* kVersionText = "1.0.0";
static_assert(kVersionText[0] == '0' + kVersion && kVersionText[1] == '.');

// The two words the editor's readout shows before the pointer reaches a
// slider.
struct Banner {
  const char* first;
  const char* second;
};
inline constexpr Banner kEditorBanner = {kName, "Brisvander"};
// The VST 2 build's unique id, 'sPSS': hosts also derive the VST 3 class
// that replaces it from this.
inline constexpr int32_t kVst2UniqueId = 0x73505353;

}  // namespace torvix::product
