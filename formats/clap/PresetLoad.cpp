// Factory presets loaded by the key the preset-discovery factory gave them.
#include "base/HostEntry.h"
#include "formats/clap/ClapPlugin.h"
#include "formats/clap/Extensions.h"
#include "formats/clap/PresetProvider.h"

namespace torvix::clap {
namespace {

bool fromLocation(const clap_plugin_t* plugin, uint32_t kind, const char* location, const char* key) {
  ClapPlugin& self = ClapPlugin::of(plugin);
  const clap_host_preset_load_t* host = self.hostPresetLoad();
  // The key is looked up only for the in-plug-in location with a null path; any other combination
  // is treated like an unknown key.
  const std::optional<int> program =
      kind == CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN && !location ? programOfLoadKey(key) : std::nullopt;
  if (!program) {
    // The host may lack this extension or its callback, so the false result reports the failure in
    // either case.
    if (host && host->on_error)
      host->on_error(self.host(), kind, location, key, 0, "no such preset inside the plug-in");
    return false;
  }
  self.loadFactoryPreset(*program);
  return true;
}

}  // namespace

const clap_plugin_preset_load_t kPresetLoad = {hostEntry<&fromLocation>};

}  // namespace torvix::clap
