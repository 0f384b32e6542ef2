// Who the plug-in tells its hosts it is: the same in every format.
#pragma once

namespace torvix::product {

inline constexpr const char* kName = "Torvix";
inline constexpr const char* kVendor = "Quillmox";
inline constexpr int kVersion = 1;

}  // namespace torvix::product
