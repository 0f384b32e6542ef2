// Who the plug-in is to a CLAP host.
#pragma once

#include "formats/clap/abi/Entry.h"

namespace torvix::clap {

// Stable forever: hosts store it in their projects.
inline constexpr const char kPluginId[] = "com.quillmox.torvix";

extern const clap_plugin_descriptor_t kDescriptor;

}  // namespace torvix::clap
