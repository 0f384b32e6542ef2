// The preset-discovery factory: a provider the host creates without any
// plug-in instance to list the presets and where they are.
#pragma once

#include "formats/clap/abi/Base.h"

extern "C" {

// The host passes this text to the entry's get_factory to obtain the factory.
inline constexpr const char CLAP_PRESET_DISCOVERY_FACTORY_ID[] = "clap.preset-discovery-factory/2";
// The same interface under its older name.
inline constexpr const char CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT[] = "clap.preset-discovery-factory/draft-2";

// The kind decides how a location's path is read: a file location carries one, a plug-in location
// has null there.
inline constexpr uint32_t CLAP_PRESET_DISCOVERY_LOCATION_FILE = 0;
inline constexpr uint32_t CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN = 1;

// Single bits, to be combined with or: factory content that is also a favorite is 1 | 8 = 9.
inline constexpr uint32_t CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT = 1u << 0;
inline constexpr uint32_t CLAP_PRESET_DISCOVERY_IS_USER_CONTENT = 1u << 1;
inline constexpr uint32_t CLAP_PRESET_DISCOVERY_IS_DEMO_CONTENT = 1u << 2;
inline constexpr uint32_t CLAP_PRESET_DISCOVERY_IS_FAVORITE = 1u << 3;

// An id is unique only within its plug-in format, so the pair is needed to name a plug-in.
typedef struct clap_universal_plugin_id {
  const char* abi;  // "clap"
  const char* id;
} clap_universal_plugin_id_t;

typedef struct clap_preset_discovery_filetype {
  const char* name;
  const char* description;
  // Written without the leading dot.
  const char* file_extension;
} clap_preset_discovery_filetype_t;

// A place to search for presets, declared to the indexer during the provider's init and later
// handed back to get_metadata as kind and path.
typedef struct clap_preset_discovery_location {
  uint32_t flags;
  const char* name;
  uint32_t kind;
  const char* location;  // null for presets inside the plug-in
} clap_preset_discovery_location_t;

// A named group of presets; a preset joins it when the receiver is given the same id through
// set_soundpack_id.
typedef struct clap_preset_discovery_soundpack {
  uint32_t flags;
  const char* id;
  const char* name;
  const char* description;
  const char* homepage_url;
  const char* vendor;
  const char* image_path;
  clap_timestamp release_timestamp;
} clap_preset_discovery_soundpack_t;

typedef struct clap_preset_discovery_provider_descriptor {
  // Held by value, so its 12 bytes are followed by 4 of padding on 64-bit targets before the first
  // pointer.
  clap_version_t clap_version;
  const char* id;
  const char* name;
  const char* vendor;
} clap_preset_discovery_provider_descriptor_t;

// Made by the host; not thread-safe.
typedef struct clap_preset_discovery_metadata_receiver {
  // Belongs to the host, which gets it back through the receiver pointer passed to every call.
  void* receiver_data;
  void(CLAP_ABI* on_error)(const struct clap_preset_discovery_metadata_receiver* receiver, int32_t os_error,
                           const char* error_message);
  // False: call the receiver no more.
  bool(CLAP_ABI* begin_preset)(const struct clap_preset_discovery_metadata_receiver* receiver, const char* name,
                               const char* load_key);
  // Like the setters below, it describes the preset most recently begun, so begin_preset must come
  // first. It may be called several times for a preset that suits several plug-ins.
  void(CLAP_ABI* add_plugin_id)(const struct clap_preset_discovery_metadata_receiver* receiver,
                                const clap_universal_plugin_id_t* plugin_id);
  void(CLAP_ABI* set_soundpack_id)(const struct clap_preset_discovery_metadata_receiver* receiver,
                                   const char* soundpack_id);
  // A preset without flags of its own takes those of its location.
  void(CLAP_ABI* set_flags)(const struct clap_preset_discovery_metadata_receiver* receiver, uint32_t flags);
  void(CLAP_ABI* add_creator)(const struct clap_preset_discovery_metadata_receiver* receiver, const char* creator);
  void(CLAP_ABI* set_description)(const struct clap_preset_discovery_metadata_receiver* receiver,
                                  const char* description);
  // Either time may be 0 when it is not known.
  void(CLAP_ABI* set_timestamps)(const struct clap_preset_discovery_metadata_receiver* receiver,
                                 clap_timestamp creation_time, clap_timestamp modification_time);
  void(CLAP_ABI* add_feature)(const struct clap_preset_discovery_metadata_receiver* receiver, const char* feature);
  void(CLAP_ABI* add_extra_info)(const struct clap_preset_discovery_metadata_receiver* receiver, const char* key,
                                 const char* value);
} clap_preset_discovery_metadata_receiver_t;

// Made by the plug-in; not thread-safe.
typedef struct clap_preset_discovery_provider {
  const clap_preset_discovery_provider_descriptor_t* desc;
  // Opaque to the host; the plug-in keeps the address of its own object here to find it again in
  // each call.
  void* provider_data;
  // Called once before the other work, and the place to declare locations, file types and
  // soundpacks to the indexer.
  bool(CLAP_ABI* init)(const struct clap_preset_discovery_provider* provider);
  void(CLAP_ABI* destroy)(const struct clap_preset_discovery_provider* provider);
  // Reads one location, or one file found in it, and reports what it holds to the receiver; one
  // call may yield many presets.
  bool(CLAP_ABI* get_metadata)(const struct clap_preset_discovery_provider* provider, uint32_t location_kind,
                               const char* location, const clap_preset_discovery_metadata_receiver_t* receiver);
  const void*(CLAP_ABI* get_extension)(const struct clap_preset_discovery_provider* provider, const char* extension_id);
} clap_preset_discovery_provider_t;

// Made by the host; not thread-safe. Never calls back into the provider
// during a declare call.
typedef struct clap_preset_discovery_indexer {
  clap_version_t clap_version;
  const char* name;
  const char* vendor;
  const char* url;
  const char* version;
  void* indexer_data;
  // File types matter only for presets kept in files; a provider whose presets are all inside the
  // plug-in need not declare one.
  bool(CLAP_ABI* declare_filetype)(const struct clap_preset_discovery_indexer* indexer,
                                   const clap_preset_discovery_filetype_t* filetype);
  bool(CLAP_ABI* declare_location)(const struct clap_preset_discovery_indexer* indexer,
                                   const clap_preset_discovery_location_t* location);
  bool(CLAP_ABI* declare_soundpack)(const struct clap_preset_discovery_indexer* indexer,
                                    const clap_preset_discovery_soundpack_t* soundpack);
  const void*(CLAP_ABI* get_extension)(const struct clap_preset_discovery_indexer* indexer, const char* extension_id);
} clap_preset_discovery_indexer_t;

// Every member [thread-safe].
typedef struct clap_preset_discovery_factory {
  // Valid indexes for get_descriptor run from 0 to this count minus 1.
  uint32_t(CLAP_ABI* count)(const struct clap_preset_discovery_factory* factory);
  const clap_preset_discovery_provider_descriptor_t*(CLAP_ABI* get_descriptor)(
      const struct clap_preset_discovery_factory* factory, uint32_t index);
  // The provider may use the indexer from its init on; freed by its destroy.
  const clap_preset_discovery_provider_t*(CLAP_ABI* create)(const struct clap_preset_discovery_factory* factory,
                                                            const clap_preset_discovery_indexer_t* indexer,
                                                            const char* provider_id);
} clap_preset_discovery_factory_t;

}  // extern "C"

// These checks catch a member added, dropped or resized, but not two function pointers swapped,
// since the size stays the same. The order of members must therefore be kept by hand.
CLAP_CHECK_SIZE(clap_universal_plugin_id_t, 16, 8, 8);
CLAP_CHECK_SIZE(clap_preset_discovery_filetype_t, 24, 12, 12);
CLAP_CHECK_SIZE(clap_preset_discovery_location_t, 32, 16, 16);
// On 64-bit targets the 4-byte flags are padded to 8 before the pointer, and kind likewise: 8 + 8
// + 8 + 8 = 32. With 4-byte pointers there is no padding, giving 16.
CLAP_CHECK_OFFSET(clap_preset_discovery_location_t, name, 8, 4, 4);
CLAP_CHECK_OFFSET(clap_preset_discovery_location_t, kind, 16, 8, 8);
CLAP_CHECK_OFFSET(clap_preset_discovery_location_t, location, 24, 12, 12);
CLAP_CHECK_SIZE(clap_preset_discovery_soundpack_t, 64, 40, 36);
// The timestamp shows why three columns are needed. Flags and six pointers take 4 + 24 = 28 bytes
// on 32-bit targets; Windows aligns the 64-bit integer to 8, moving it to 32, while Linux leaves
// it at 28. On 64-bit targets it is 8 + 48 = 56.
CLAP_CHECK_OFFSET(clap_preset_discovery_soundpack_t, release_timestamp, 56, 32, 28);
CLAP_CHECK_SIZE(clap_preset_discovery_provider_descriptor_t, 40, 24, 24);
CLAP_CHECK_SIZE(clap_preset_discovery_provider_t, 48, 24, 24);
CLAP_CHECK_SIZE(clap_preset_discovery_indexer_t, 88, 48, 48);
// The version's 12 bytes and four pointers come first: 16 + 32 = 48 with padding on 64-bit
// targets, 12 + 16 = 28 on 32-bit ones.
CLAP_CHECK_OFFSET(clap_preset_discovery_indexer_t, indexer_data, 48, 28, 28);
// One data pointer and ten functions: 11 x 8 = 88, or 11 x 4 = 44.
CLAP_CHECK_SIZE(clap_preset_discovery_metadata_receiver_t, 88, 44, 44);
CLAP_CHECK_SIZE(clap_preset_discovery_factory_t, 24, 12, 12);
