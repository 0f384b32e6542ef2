// The two halves of an instance: the plug-in's table of functions and the
// host's.
#pragma once

#include "formats/clap/abi/Entry.h"

extern "C" {

// Plug-in and host call each other through two tables of function pointers, and each call passes
// the table it came from, so the callee finds its own data through plugin_data or host_data. An
// instance goes through init, activate, start_processing and process, then back through
// stop_processing, deactivate and destroy. The block type is only named here because process takes
// it by pointer.
struct clap_process;

typedef struct clap_plugin {
  const clap_plugin_descriptor_t* desc;
  void* plugin_data;
  bool(CLAP_ABI* init)(const struct clap_plugin* plugin);                         // [main-thread]
  void(CLAP_ABI* destroy)(const struct clap_plugin* plugin);                      // [main-thread, !active]
  // The rate and both frame bounds hold until deactivate, so buffers sized for max_frames_count
  // here fit each later block.
  bool(CLAP_ABI* activate)(const struct clap_plugin* plugin, double sample_rate,  // [main-thread, !active]
                           uint32_t min_frames_count, uint32_t max_frames_count);
  void(CLAP_ABI* deactivate)(const struct clap_plugin* plugin);        // [main-thread, active]
  bool(CLAP_ABI* start_processing)(const struct clap_plugin* plugin);  // [audio-thread, active]
  void(CLAP_ABI* stop_processing)(const struct clap_plugin* plugin);   // [audio-thread, processing]
  void(CLAP_ABI* reset)(const struct clap_plugin* plugin);             // [audio-thread, active]
  int32_t(CLAP_ABI* process)(const struct clap_plugin* plugin,         // [audio-thread, processing]
                             const struct clap_process* process);
  const void*(CLAP_ABI* get_extension)(const struct clap_plugin* plugin, const char* id);  // [thread-safe]
  void(CLAP_ABI* on_main_thread)(const struct clap_plugin* plugin);                        // [main-thread]
} clap_plugin_t;

typedef struct clap_host {
  clap_version_t clap_version;
  void* host_data;
  const char* name;
  const char* vendor;
  const char* url;
  const char* version;
  // Every member [thread-safe].
  const void*(CLAP_ABI* get_extension)(const struct clap_host* host, const char* extension_id);
  // The three requests only ask: the host acts later, for instance by calling on_main_thread after
  // request_callback.
  void(CLAP_ABI* request_restart)(const struct clap_host* host);
  void(CLAP_ABI* request_process)(const struct clap_host* host);
  void(CLAP_ABI* request_callback)(const struct clap_host* host);
} clap_host_t;

}  // extern "C"

CLAP_CHECK_SIZE(clap_plugin_t, 96, 48, 48);
// The 12-byte version is padded to 16 before nine 8-byte pointers, giving 88; with 4-byte pointers
// it is 12 + 36.
CLAP_CHECK_SIZE(clap_host_t, 88, 48, 48);
