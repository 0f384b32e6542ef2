// The module's only export. init and deinit have nothing to do: the
// factories are constant and instances own all they use, so hosts may call
// them as often and as nested as they like.
#include <cstring>

#include "base/HostEntry.h"
#include "formats/clap/PluginFactory.h"
#include "formats/clap/PresetProvider.h"

namespace torvix::clap {
namespace {

bool entryInit(const char* /*pluginPath*/) { return true; }

void entryDeinit() {}

const void* entryGetFactory(const char* id) {
  if (!id) return nullptr;
  if (std::strcmp(id, CLAP_PLUGIN_FACTORY_ID) == 0) return &kPluginFactory;
  if (std::strcmp(id, CLAP_PRESET_DISCOVERY_FACTORY_ID) == 0 ||
      std::strcmp(id, CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT) == 0)
    return &kPresetDiscoveryFactory;
  return nullptr;
}

}  // namespace
}  // namespace torvix::clap

extern "C" CLAP_EXPORT const clap_plugin_entry_t clap_entry = {
    CLAP_VERSION, torvix::hostEntry<&torvix::clap::entryInit>, torvix::hostEntry<&torvix::clap::entryDeinit>,
    torvix::hostEntry<&torvix::clap::entryGetFactory>};
