// The state extension, both sides.
#pragma once

#include "formats/clap/abi/Plugin.h"
#include "formats/clap/abi/Stream.h"

extern "C" {

// The host passes a stream, and save writes the plug-in's state to it or load reads it back; false
// reports failure.
inline constexpr const char CLAP_EXT_STATE[] = "clap.state";

// [main-thread], also while processing.
typedef struct clap_plugin_state {
  bool(CLAP_ABI* save)(const clap_plugin_t* plugin, const clap_ostream_t* stream);
  bool(CLAP_ABI* load)(const clap_plugin_t* plugin, const clap_istream_t* stream);
} clap_plugin_state_t;

typedef struct clap_host_state {
  // For changes other than parameter values, which already imply a changed state.
  void(CLAP_ABI* mark_dirty)(const clap_host_t* host);  // [main-thread]
} clap_host_state_t;

}  // extern "C"

CLAP_CHECK_SIZE(clap_plugin_state_t, 16, 8, 8);
CLAP_CHECK_SIZE(clap_host_state_t, 8, 4, 4);
