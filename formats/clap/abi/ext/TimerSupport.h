// The timer-support extension: periodic calls on the host's main thread.
#pragma once

#include "formats/clap/abi/Plugin.h"

extern "C" {

inline constexpr const char CLAP_EXT_TIMER_SUPPORT[] = "clap.timer-support";

typedef struct clap_plugin_timer_support {
  void(CLAP_ABI* on_timer)(const clap_plugin_t* plugin, clap_id timer_id);  // [main-thread]
} clap_plugin_timer_support_t;

// [main-thread]; the host may lengthen short periods.
typedef struct clap_host_timer_support {
  bool(CLAP_ABI* register_timer)(const clap_host_t* host, uint32_t period_ms, clap_id* timer_id);
  bool(CLAP_ABI* unregister_timer)(const clap_host_t* host, clap_id timer_id);
} clap_host_timer_support_t;

}  // extern "C"

CLAP_CHECK_SIZE(clap_plugin_timer_support_t, 8, 4, 4);
CLAP_CHECK_SIZE(clap_host_timer_support_t, 16, 8, 8);
