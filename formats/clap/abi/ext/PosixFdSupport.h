// The posix-fd-support extension: file descriptors watched by the host's
// main loop, level-triggered.
#pragma once

#include "formats/clap/abi/Plugin.h"

extern "C" {

// The plug-in registers a descriptor with the host, and the host's main loop calls on_fd when it
// is ready.
inline constexpr const char CLAP_EXT_POSIX_FD_SUPPORT[] = "clap.posix-fd-support";

// Bits of one mask: they say what to watch for on registering and what happened in on_fd.
inline constexpr uint32_t CLAP_POSIX_FD_READ = 1u << 0;
inline constexpr uint32_t CLAP_POSIX_FD_WRITE = 1u << 1;
inline constexpr uint32_t CLAP_POSIX_FD_ERROR = 1u << 2;

typedef struct clap_plugin_posix_fd_support {
  // Called again while the condition lasts, so read until the descriptor is drained.
  void(CLAP_ABI* on_fd)(const clap_plugin_t* plugin, int fd, uint32_t flags);  // [main-thread]
} clap_plugin_posix_fd_support_t;

// [main-thread]
typedef struct clap_host_posix_fd_support {
  bool(CLAP_ABI* register_fd)(const clap_host_t* host, int fd, uint32_t flags);
  bool(CLAP_ABI* modify_fd)(const clap_host_t* host, int fd, uint32_t flags);
  // Call before closing the descriptor, as its number can be reused.
  bool(CLAP_ABI* unregister_fd)(const clap_host_t* host, int fd);
} clap_host_posix_fd_support_t;

}  // extern "C"

CLAP_CHECK_SIZE(clap_plugin_posix_fd_support_t, 8, 4, 4);
CLAP_CHECK_SIZE(clap_host_posix_fd_support_t, 24, 12, 12);
