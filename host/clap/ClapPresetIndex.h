// What a host's preset indexer learns from a module's preset-discovery
// factory, without any plug-in instance: the providers' locations and, for
// each location, the presets with their load keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/clap/ClapModule.h"

namespace torvix::host {

struct ClapPresetLocation {
  uint32_t flags;
  std::string name;
  uint32_t kind;
  bool hasLocation;  // a path was given (it must not be for presets inside the plug-in)
  std::string location;
};

struct ClapPresetEntry {
  std::string name;
  bool hasLoadKey;
  std::string loadKey;
  std::vector<std::string> pluginIds;  // "abi:id"
  std::optional<uint32_t> flags;
};

struct ClapPresetIndex {
  std::string providerId;
  std::vector<ClapPresetLocation> locations;
  std::vector<ClapPresetEntry> presets;
  std::vector<std::string> errors;  // what the provider reported through on_error
};

// Indexes the first provider. Null, with a reason in error, when the module
// has no preset-discovery factory or the provider cannot be made or fails.
std::optional<ClapPresetIndex> indexPresets(const ClapModule& module, std::string& error);

}  // namespace torvix::host
