// The host's side of the state extension: a plug-in's record written into
// and read from bytes in memory through the streams a host hands it, moving
// at most `chunk` bytes a call, as hosts' streams may.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/clap/abi/ext/State.h"

namespace torvix::host {

// False when the plug-in refuses; bytes then hold what it wrote so far.
bool saveStateInto(const clap_plugin_t* plugin, const clap_plugin_state_t& state, std::vector<uint8_t>& bytes,
                   size_t chunk);
bool loadStateFrom(const clap_plugin_t* plugin, const clap_plugin_state_t& state, const std::vector<uint8_t>& bytes,
                   size_t chunk);

}  // namespace torvix::host
