/*
 * Lets a host list the factory presets without creating a plug-in instance. The factory hands out
 * one provider, which first declares a single location inside the plug-in and then, asked about
 * that location, reports each preset with its load key. The same key table turns a key back into a
 * program number, so listing and loading agree.
 */
#include "formats/clap/PresetProvider.h"

#include <cstring>
#include <iterator>
#include <new>
#include <string>

#include "base/HostEntry.h"
#include "formats/clap/Descriptor.h"
#include "model/Presets.h"
#include "model/ProductIdentity.h"

namespace torvix::clap {
namespace {

constexpr const char* kLoadKeys[] = {"0", "1", "2", "3", "4", "5", "6", "7"};
// A key's position is its program number, so the build stops if presets are added or removed
// without matching keys.
static_assert(std::size(kLoadKeys) == std::size(kPresets));

// Both strings come before the descriptor because objects in one file are initialised in order and
// it stores their c_str pointers. Being constant and living as long as the module, they keep those
// pointers valid.
const std::string kProviderId = std::string(kPluginId) + ".factory-presets";
const std::string kProviderName = std::string(product::kName) + " factory presets";
const clap_preset_discovery_provider_descriptor_t kProviderDescriptor = {CLAP_VERSION, kProviderId.c_str(),
                                                                         kProviderName.c_str(), product::kVendor};

// Joins the table the host sees with the indexer needed later by init, in one allocation.
struct Provider {
  clap_preset_discovery_provider_t clap;
  const clap_preset_discovery_indexer_t* indexer;
};

const clap_preset_discovery_indexer_t* indexerOf(const clap_preset_discovery_provider_t* provider) {
  // The cast is valid because factoryCreate stored a Provider pointer in provider_data.
  return static_cast<const Provider*>(provider->provider_data)->indexer;
}

bool providerInit(const clap_preset_discovery_provider_t* provider) {
  const clap_preset_discovery_indexer_t* indexer = indexerOf(provider);
  const clap_preset_discovery_location_t factory = {CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT, "Factory",
                                                    CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr};
  return indexer->declare_location(indexer, &factory);
}

void providerDestroy(const clap_preset_discovery_provider_t* provider) {
  // This also frees the table the host passed in, so its pointer is dead afterwards.
  delete static_cast<Provider*>(provider->provider_data);
}

bool providerMetadata(const clap_preset_discovery_provider_t*, uint32_t kind, const char* location,
                      const clap_preset_discovery_metadata_receiver_t* receiver) {
  // Answers only for the location declared in providerInit, whose path is null.
  if (kind != CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN || location || !receiver) return false;
  const clap_universal_plugin_id_t plugin = {"clap", kPluginId};
  for (size_t i = 0; i < std::size(kPresets); ++i) {
    // A refusal ends the listing early but is no failure: the result is still true.
    if (!receiver->begin_preset(receiver, kPresets[i].name, kLoadKeys[i])) break;
    receiver->add_plugin_id(receiver, &plugin);
  }
  return true;
}

const void* providerExtension(const clap_preset_discovery_provider_t*, const char*) { return nullptr; }

uint32_t factoryCount(const clap_preset_discovery_factory_t*) { return 1; }

const clap_preset_discovery_provider_descriptor_t* factoryDescriptor(const clap_preset_discovery_factory_t*,
                                                                     uint32_t index) {
  return index == 0 ? &kProviderDescriptor : nullptr;
}

const clap_preset_discovery_provider_t* factoryCreate(const clap_preset_discovery_factory_t*,
                                                      const clap_preset_discovery_indexer_t* indexer, const char* id) {
  if (!indexer || !id || std::strcmp(id, kProviderDescriptor.id) != 0) return nullptr;
  // The non-throwing form makes lack of memory a null result, not an exception.
  auto* provider = new (std::nothrow) Provider{};
  if (!provider) return nullptr;
  provider->clap = {&kProviderDescriptor,         provider,
                    hostEntry<&providerInit>,     hostEntry<&providerDestroy>,
                    hostEntry<&providerMetadata>, hostEntry<&providerExtension>};
  provider->indexer = indexer;
  return &provider->clap;
}

}  // namespace

const clap_preset_discovery_factory_t kPresetDiscoveryFactory = {
    hostEntry<&factoryCount>, hostEntry<&factoryDescriptor>, hostEntry<&factoryCreate>};

std::optional<int> programOfLoadKey(const char* key) {
  if (!key) return std::nullopt;
  for (size_t i = 0; i < std::size(kLoadKeys); ++i)
    if (std::strcmp(key, kLoadKeys[i]) == 0) return static_cast<int>(i);
  return std::nullopt;
}

const char* loadKeyOfProgram(int program) { return kLoadKeys[program]; }

}  // namespace torvix::clap
