// The parameters extension, both sides.
#pragma once

#include "formats/clap/abi/Events.h"
#include "formats/clap/abi/Plugin.h"

extern "C" {

// Parameters are listed by index but addressed by id: the host walks count and get_info, then uses
// the id for values, texts and events. Changes arrive as events through process or, when no block
// is running, through flush, and the plug-in's own changes leave by the output list of the same
// call. The host's table serves the plug-in in turn, to announce changed parameters or ask for a
// flush.
inline constexpr const char CLAP_EXT_PARAMS[] = "clap.params";

inline constexpr uint32_t CLAP_PARAM_IS_STEPPED = 1u << 0;
inline constexpr uint32_t CLAP_PARAM_IS_PERIODIC = 1u << 1;
inline constexpr uint32_t CLAP_PARAM_IS_HIDDEN = 1u << 2;
inline constexpr uint32_t CLAP_PARAM_IS_READONLY = 1u << 3;
inline constexpr uint32_t CLAP_PARAM_IS_BYPASS = 1u << 4;
inline constexpr uint32_t CLAP_PARAM_IS_AUTOMATABLE = 1u << 5;
// Bit 10 rather than 6: the bits between belong to automation per note, key, channel and port.
inline constexpr uint32_t CLAP_PARAM_IS_MODULATABLE = 1u << 10;
inline constexpr uint32_t CLAP_PARAM_REQUIRES_PROCESS = 1u << 15;
inline constexpr uint32_t CLAP_PARAM_IS_ENUM = 1u << 16;

typedef struct clap_param_info {
  // Must stay the same from one release to the next, since hosts store it with automation; the
  // index may change.
  clap_id id;
  uint32_t flags;
  void* cookie;
  char name[CLAP_NAME_SIZE];
  char module[CLAP_PATH_SIZE];
  double min_value;
  double max_value;
  double default_value;
} clap_param_info_t;

typedef struct clap_plugin_params {
  uint32_t(CLAP_ABI* count)(const clap_plugin_t* plugin);  // [main-thread]
  bool(CLAP_ABI* get_info)(const clap_plugin_t* plugin, uint32_t param_index,
                           clap_param_info_t* info);                                          // [main-thread]
  bool(CLAP_ABI* get_value)(const clap_plugin_t* plugin, clap_id param_id, double* value);    // [main-thread]
  // The text and its terminator must fit in out_buffer_capacity bytes.
  bool(CLAP_ABI* value_to_text)(const clap_plugin_t* plugin, clap_id param_id, double value,  // [main-thread]
                                char* out_buffer, uint32_t out_buffer_capacity);
  bool(CLAP_ABI* text_to_value)(const clap_plugin_t* plugin, clap_id param_id,  // [main-thread]
                                const char* param_value_text, double* value);
  // [audio-thread when active, else main-thread]; never beside process.
  void(CLAP_ABI* flush)(const clap_plugin_t* plugin, const clap_input_events_t* in, const clap_output_events_t* out);
} clap_plugin_params_t;

inline constexpr uint32_t CLAP_PARAM_RESCAN_VALUES = 1u << 0;
inline constexpr uint32_t CLAP_PARAM_RESCAN_TEXT = 1u << 1;
inline constexpr uint32_t CLAP_PARAM_RESCAN_INFO = 1u << 2;
// Unlike the three narrower flags, this one may be used only while the plug-in is deactivated.
inline constexpr uint32_t CLAP_PARAM_RESCAN_ALL = 1u << 3;

inline constexpr uint32_t CLAP_PARAM_CLEAR_ALL = 1u << 0;
inline constexpr uint32_t CLAP_PARAM_CLEAR_AUTOMATIONS = 1u << 1;
inline constexpr uint32_t CLAP_PARAM_CLEAR_MODULATIONS = 1u << 2;

typedef struct clap_host_params {
  void(CLAP_ABI* rescan)(const clap_host_t* host, uint32_t flags);                   // [main-thread]
  void(CLAP_ABI* clear)(const clap_host_t* host, clap_id param_id, uint32_t flags);  // [main-thread]
  // Barred on the audio thread because process already exchanges events there.
  void(CLAP_ABI* request_flush)(const clap_host_t* host);                            // [thread-safe, !audio-thread]
} clap_host_params_t;

}  // extern "C"

// The fields before the doubles take 1296 bytes on 64-bit targets and 1292 on 32-bit ones. Windows
// pads the latter to 1296 for the doubles, Linux does not; 24 more bytes end the struct.
CLAP_CHECK_SIZE(clap_param_info_t, 1320, 1320, 1316);
CLAP_CHECK_OFFSET(clap_param_info_t, name, 16, 12, 12);
CLAP_CHECK_OFFSET(clap_param_info_t, module, 272, 268, 268);
CLAP_CHECK_OFFSET(clap_param_info_t, min_value, 1296, 1296, 1292);
CLAP_CHECK_OFFSET(clap_param_info_t, default_value, 1312, 1312, 1308);
CLAP_CHECK_SIZE(clap_plugin_params_t, 48, 24, 24);
CLAP_CHECK_SIZE(clap_host_params_t, 24, 12, 12);
