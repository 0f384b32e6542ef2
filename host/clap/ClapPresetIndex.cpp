/*
 * Plays the host's side of CLAP preset discovery and gathers what a provider reports into one
 * ClapPresetIndex. indexPresets makes the factory's first provider and runs its init, during which
 * the provider declares locations through the indexer callbacks. It then asks for the metadata of
 * each location, and the provider answers through the receiver callbacks. Both callback tables
 * carry a pointer to the same index, which is how the free functions reach it.
 */
#include "host/clap/ClapPresetIndex.h"

#include "formats/clap/abi/PresetDiscovery.h"

namespace torvix::host {
namespace {

// Building a std::string from a null pointer is undefined, so null becomes an empty string.
std::string text(const char* value) { return value ? value : ""; }

ClapPresetIndex& indexOf(const clap_preset_discovery_indexer_t* indexer) {
  return *static_cast<ClapPresetIndex*>(indexer->indexer_data);
}

ClapPresetIndex& indexOf(const clap_preset_discovery_metadata_receiver_t* receiver) {
  return *static_cast<ClapPresetIndex*>(receiver->receiver_data);
}

bool CLAP_ABI declareFiletype(const clap_preset_discovery_indexer_t*, const clap_preset_discovery_filetype_t*) {
  return true;
}

bool CLAP_ABI declareLocation(const clap_preset_discovery_indexer_t* indexer,
                              const clap_preset_discovery_location_t* location) {
  if (!location) return false;
  // The strings are copied, so the index does not lean on the provider's memory. hasLocation keeps
  // a null path apart from an empty one, which text() would merge.
  indexOf(indexer).locations.push_back(
      {location->flags, text(location->name), location->kind, location->location != nullptr, text(location->location)});
  return true;
}

bool CLAP_ABI declareSoundpack(const clap_preset_discovery_indexer_t*, const clap_preset_discovery_soundpack_t*) {
  return true;
}

const void* CLAP_ABI indexerExtension(const clap_preset_discovery_indexer_t*, const char*) { return nullptr; }

void CLAP_ABI onError(const clap_preset_discovery_metadata_receiver_t* receiver, int32_t osError, const char* message) {
  // Error 2 with the message "not found" is kept as "2 not found". Recording an error does not by
  // itself make indexPresets fail.
  indexOf(receiver).errors.push_back(std::to_string(osError) + " " + text(message));
}

bool CLAP_ABI beginPreset(const clap_preset_discovery_metadata_receiver_t* receiver, const char* name,
                          const char* loadKey) {
  // The new entry is what current() returns until the next begin_preset. Its flags start as
  // nullopt, which tells flags never set from flags set to 0.
  indexOf(receiver).presets.push_back({text(name), loadKey != nullptr, text(loadKey), {}, std::nullopt});
  return true;
}

// Setters before any begin_preset have no preset to go to.
ClapPresetEntry* current(const clap_preset_discovery_metadata_receiver_t* receiver) {
  // The pointer holds only until the next beginPreset, whose push_back may move the entries, so
  // the setters fetch it again on each call.
  auto& presets = indexOf(receiver).presets;
  return presets.empty() ? nullptr : &presets.back();
}

void CLAP_ABI addPluginId(const clap_preset_discovery_metadata_receiver_t* receiver,
                          const clap_universal_plugin_id_t* id) {
  if (ClapPresetEntry* preset = current(receiver); preset && id)
    preset->pluginIds.push_back(text(id->abi) + ":" + text(id->id));
}

void CLAP_ABI setSoundpackId(const clap_preset_discovery_metadata_receiver_t*, const char*) {}

void CLAP_ABI setFlags(const clap_preset_discovery_metadata_receiver_t* receiver, uint32_t flags) {
  if (ClapPresetEntry* preset = current(receiver)) preset->flags = flags;
}

void CLAP_ABI addCreator(const clap_preset_discovery_metadata_receiver_t*, const char*) {}
void CLAP_ABI setDescription(const clap_preset_discovery_metadata_receiver_t*, const char*) {}
void CLAP_ABI setTimestamps(const clap_preset_discovery_metadata_receiver_t*, clap_timestamp, clap_timestamp) {}
void CLAP_ABI addFeature(const clap_preset_discovery_metadata_receiver_t*, const char*) {}
void CLAP_ABI addExtraInfo(const clap_preset_discovery_metadata_receiver_t*, const char*, const char*) {}

}  // namespace

std::optional<ClapPresetIndex> indexPresets(const ClapModule& module, std::string& error) {
  const auto* factory =
      static_cast<const clap_preset_discovery_factory_t*>(module.factory(CLAP_PRESET_DISCOVERY_FACTORY_ID));
  if (!factory) {
    error = "no preset-discovery factory";
    return std::nullopt;
  }
  if (factory->count(factory) == 0) {
    error = "the preset-discovery factory has no provider";
    return std::nullopt;
  }
  const clap_preset_discovery_provider_descriptor_t* descriptor = factory->get_descriptor(factory, 0);
  if (!descriptor || !descriptor->id) {
    error = "the first provider has no descriptor";
    return std::nullopt;
  }
  ClapPresetIndex index;
  index.providerId = descriptor->id;
  // The provider is handed the address of this table, and the table that of index, so both stay in
  // scope until after destroy.
  const clap_preset_discovery_indexer_t indexer{
      CLAP_VERSION,     "torvix test host", "Quillmox",       "", "1.0", &index, &declareFiletype,
      &declareLocation, &declareSoundpack,  &indexerExtension};
  const clap_preset_discovery_provider_t* provider = factory->create(factory, &indexer, descriptor->id);
  if (!provider) {
    error = "the provider could not be made";
    return std::nullopt;
  }
  // A failed init does not return at once: the loop is skipped and control still reaches destroy.
  bool ok = provider->init(provider);
  if (!ok) error = "the provider's init failed";
  const clap_preset_discovery_metadata_receiver_t receiver{&index,          &onError,    &beginPreset, &addPluginId,
                                                           &setSoundpackId, &setFlags,   &addCreator,  &setDescription,
                                                           &setTimestamps,  &addFeature, &addExtraInfo};
  // Declared locations only: get_metadata may not be asked of what init never declared.
  const std::vector<ClapPresetLocation> locations = index.locations;
  // Walks a copy, since a location declared during get_metadata would grow index.locations and
  // could invalidate the loop's iterators.
  for (const ClapPresetLocation& location : locations) {
    if (!ok) break;
    ok = provider->get_metadata(provider, location.kind, location.hasLocation ? location.location.c_str() : nullptr,
                                &receiver);
    if (!ok) error = "get_metadata failed for location " + location.name;
  }
  provider->destroy(provider);
  if (!ok) return std::nullopt;
  return index;
}

}  // namespace torvix::host
