#include "formats/clap/PluginFactory.h"

#include <cstring>

#include "base/HostEntry.h"
#include "formats/clap/ClapPlugin.h"
#include "formats/clap/Descriptor.h"

namespace torvix::clap {
namespace {

uint32_t pluginCount(const clap_plugin_factory_t*) { return 1; }

const clap_plugin_descriptor_t* pluginDescriptor(const clap_plugin_factory_t*, uint32_t index) {
  return index == 0 ? &kDescriptor : nullptr;
}

const clap_plugin_t* createPlugin(const clap_plugin_factory_t*, const clap_host_t* host, const char* id) {
  if (!host || !id || std::strcmp(id, kPluginId) != 0) return nullptr;
  if (!clap_version_is_compatible(host->clap_version)) return nullptr;
  try {
    // The host is not called before init.
    return (new ClapPlugin(host))->clapPlugin();
  } catch (...) {
    // Out of memory: the host gets no instance rather than an exception.
    return nullptr;
  }
}

}  // namespace

const clap_plugin_factory_t kPluginFactory = {hostEntry<&pluginCount>, hostEntry<&pluginDescriptor>,
                                              hostEntry<&createPlugin>};

}  // namespace torvix::clap
