// The preset-load extension, both sides.
#pragma once

#include "formats/clap/abi/Plugin.h"

extern "C" {

// The host asks the plug-in to load a preset through from_location, and the plug-in reports the
// outcome through loaded or on_error, repeating the location and key so the host can match it.
inline constexpr const char CLAP_EXT_PRESET_LOAD[] = "clap.preset-load/2";
// The same interface under its older name.
inline constexpr const char CLAP_EXT_PRESET_LOAD_COMPAT[] = "clap.preset-load.draft/2";

// The load_key picks one preset inside a container that holds several.
typedef struct clap_plugin_preset_load {
  // [main-thread]
  bool(CLAP_ABI* from_location)(const clap_plugin_t* plugin, uint32_t location_kind, const char* location,
                                const char* load_key);
} clap_plugin_preset_load_t;

// [main-thread]
typedef struct clap_host_preset_load {
  // Pass 0 as os_error when no system call failed.
  void(CLAP_ABI* on_error)(const clap_host_t* host, uint32_t location_kind, const char* location, const char* load_key,
                           int32_t os_error, const char* msg);
  void(CLAP_ABI* loaded)(const clap_host_t* host, uint32_t location_kind, const char* location, const char* load_key);
} clap_host_preset_load_t;

}  // extern "C"

CLAP_CHECK_SIZE(clap_plugin_preset_load_t, 8, 4, 4);
CLAP_CHECK_SIZE(clap_host_preset_load_t, 16, 8, 8);
