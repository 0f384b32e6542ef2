// What the module exports: the entry with its factories, the plug-in factory
// and the descriptor of each plug-in it makes.
#pragma once

#include "formats/clap/abi/Base.h"

extern "C" {

struct clap_plugin;
struct clap_host;

inline constexpr const char CLAP_PLUGIN_FACTORY_ID[] = "clap.plugin-factory";

typedef struct clap_plugin_entry {
  clap_version_t clap_version;
  // Counted: repeated and nested init/deinit pairs are allowed.
  bool(CLAP_ABI* init)(const char* plugin_path);
  void(CLAP_ABI* deinit)(void);
  // [thread-safe] Null for an unknown id.
  const void*(CLAP_ABI* get_factory)(const char* factory_id);
} clap_plugin_entry_t;

typedef struct clap_plugin_descriptor {
  clap_version_t clap_version;
  const char* id;
  const char* name;
  const char* vendor;
  const char* url;
  const char* manual_url;
  const char* support_url;
  const char* version;
  const char* description;
  // Ends with a null pointer.
  const char* const* features;
} clap_plugin_descriptor_t;

// Every member [thread-safe].
typedef struct clap_plugin_factory {
  uint32_t(CLAP_ABI* get_plugin_count)(const struct clap_plugin_factory* factory);
  const clap_plugin_descriptor_t*(CLAP_ABI* get_plugin_descriptor)(const struct clap_plugin_factory* factory,
                                                                   uint32_t index);
  // The plug-in may not call the host before its init.
  const struct clap_plugin*(CLAP_ABI* create_plugin)(const struct clap_plugin_factory* factory,
                                                     const struct clap_host* host, const char* plugin_id);
} clap_plugin_factory_t;

}  // extern "C"

CLAP_CHECK_SIZE(clap_plugin_entry_t, 40, 24, 24);
CLAP_CHECK_OFFSET(clap_plugin_entry_t, init, 16, 12, 12);
CLAP_CHECK_OFFSET(clap_plugin_entry_t, deinit, 24, 16, 16);
CLAP_CHECK_OFFSET(clap_plugin_entry_t, get_factory, 32, 20, 20);
CLAP_CHECK_SIZE(clap_plugin_descriptor_t, 88, 48, 48);
CLAP_CHECK_SIZE(clap_plugin_factory_t, 24, 12, 12);
