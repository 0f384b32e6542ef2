// The preset-discovery factory: one provider that lists the eight factory
// programs as presets inside the plug-in, and the load keys that preset-load
// takes back.
#pragma once

#include <optional>

#include "formats/clap/abi/PresetDiscovery.h"

namespace torvix::clap {

extern const clap_preset_discovery_factory_t kPresetDiscoveryFactory;

// The program a load key names: "0" to "7"; nothing for any other text.
std::optional<int> programOfLoadKey(const char* key);
// The load key of a program, 0 to 7.
const char* loadKeyOfProgram(int program);

}  // namespace torvix::clap
