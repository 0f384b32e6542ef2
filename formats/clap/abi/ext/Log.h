// The host's log and thread-check extensions.
#pragma once

#include "formats/clap/abi/Plugin.h"

extern "C" {

// Both tables are offered by the host, and the plug-in asks for them by these ids through the
// host's get_extension, which gives null where one is not supported.
inline constexpr const char CLAP_EXT_LOG[] = "clap.log";
inline constexpr const char CLAP_EXT_THREAD_CHECK[] = "clap.thread-check";

inline constexpr int32_t CLAP_LOG_DEBUG = 0;
inline constexpr int32_t CLAP_LOG_INFO = 1;
inline constexpr int32_t CLAP_LOG_WARNING = 2;
inline constexpr int32_t CLAP_LOG_ERROR = 3;
inline constexpr int32_t CLAP_LOG_FATAL = 4;
// The last two are not steps above fatal: they name the side that broke the rules of the
// interface.
inline constexpr int32_t CLAP_LOG_HOST_MISBEHAVING = 5;
inline constexpr int32_t CLAP_LOG_PLUGIN_MISBEHAVING = 6;

typedef struct clap_host_log {
  void(CLAP_ABI* log)(const clap_host_t* host, int32_t severity, const char* msg);  // [thread-safe]
} clap_host_log_t;

typedef struct clap_host_thread_check {
  // A background thread is neither main nor audio, so false here does not imply the audio thread.
  bool(CLAP_ABI* is_main_thread)(const clap_host_t* host);   // [thread-safe]
  bool(CLAP_ABI* is_audio_thread)(const clap_host_t* host);  // [thread-safe]
} clap_host_thread_check_t;

}  // extern "C"

CLAP_CHECK_SIZE(clap_host_log_t, 8, 4, 4);
CLAP_CHECK_SIZE(clap_host_thread_check_t, 16, 8, 8);
