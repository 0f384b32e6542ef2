// The module's only export. init and deinit are counted: hosts may call them
// repeatedly and nested, and only the first init and the last deinit count.
#include <cstring>
#include <mutex>

#include "base/FloatEnvironment.h"
#include "formats/clap/PluginFactory.h"
#include "formats/clap/PresetProvider.h"

namespace {

std::mutex entryMutex;
int initCount = 0;

bool CLAP_ABI entryInit(const char* /*pluginPath*/) {
  const torvix::FloatEnvironment environment;

  std::lock_guard lock(entryMutex);
  // Nothing to set up: the factories are constant and instances own all
  // they use.
  ++initCount;
  return true;
}

void CLAP_ABI entryDeinit() {
  const torvix::FloatEnvironment environment;

  std::lock_guard lock(entryMutex);
  if (initCount > 0) --initCount;
}

const void* CLAP_ABI entryGetFactory(const char* id) {
  const torvix::FloatEnvironment environment;

  if (!id) return nullptr;
  if (std::strcmp(id, CLAP_PLUGIN_FACTORY_ID) == 0) return &torvix::clap::kPluginFactory;
  if (std::strcmp(id, CLAP_PRESET_DISCOVERY_FACTORY_ID) == 0 ||
      std::strcmp(id, CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT) == 0)
    return &torvix::clap::kPresetDiscoveryFactory;
  return nullptr;
}

}  // namespace

extern "C" CLAP_EXPORT const clap_plugin_entry_t clap_entry = {CLAP_VERSION, &entryInit, &entryDeinit,
                                                               &entryGetFactory};
