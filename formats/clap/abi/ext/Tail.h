// The tail extension: how long the output may go on after the input falls
// silent.
#pragma once

#include "formats/clap/abi/Plugin.h"

extern "C" {

inline constexpr const char CLAP_EXT_TAIL[] = "clap.tail";

// [main-thread, audio-thread] Samples; INT32_MAX or more is an endless tail.
typedef struct clap_plugin_tail {
  uint32_t(CLAP_ABI* get)(const clap_plugin_t* plugin);
} clap_plugin_tail_t;

}  // extern "C"

CLAP_CHECK_SIZE(clap_plugin_tail_t, 8, 4, 4);
