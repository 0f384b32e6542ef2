// The audio ports extension.
#pragma once

#include "formats/clap/abi/Plugin.h"

extern "C" {

// The host asks count for one direction, then calls get for each index below that number, and get
// fills in the caller's clap_audio_port_info.
inline constexpr const char CLAP_EXT_AUDIO_PORTS[] = "clap.audio-ports";
inline constexpr const char CLAP_PORT_MONO[] = "mono";
inline constexpr const char CLAP_PORT_STEREO[] = "stereo";

inline constexpr uint32_t CLAP_AUDIO_PORT_IS_MAIN = 1u << 0;
inline constexpr uint32_t CLAP_AUDIO_PORT_SUPPORTS_64BITS = 1u << 1;
inline constexpr uint32_t CLAP_AUDIO_PORT_PREFERS_64BITS = 1u << 2;
inline constexpr uint32_t CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE = 1u << 3;

typedef struct clap_audio_port_info {
  clap_id id;
  char name[CLAP_NAME_SIZE];
  uint32_t flags;
  uint32_t channel_count;
  // Compared by content, not by address; null leaves the type unspecified.
  const char* port_type;
  // The id of the port in the other direction that may share its buffer with this one, or
  // CLAP_INVALID_ID for none.
  clap_id in_place_pair;
} clap_audio_port_info_t;

// [main-thread]
typedef struct clap_plugin_audio_ports {
  uint32_t(CLAP_ABI* count)(const clap_plugin_t* plugin, bool is_input);
  bool(CLAP_ABI* get)(const clap_plugin_t* plugin, uint32_t index, bool is_input, clap_audio_port_info_t* info);
} clap_plugin_audio_ports_t;

}  // extern "C"

CLAP_CHECK_SIZE(clap_audio_port_info_t, 288, 276, 276);
// The 4-byte id and the 256-byte name put flags at 260 on each target.
CLAP_CHECK_OFFSET(clap_audio_port_info_t, flags, 260, 260, 260);
CLAP_CHECK_OFFSET(clap_audio_port_info_t, port_type, 272, 268, 268);
CLAP_CHECK_OFFSET(clap_audio_port_info_t, in_place_pair, 280, 272, 272);
CLAP_CHECK_SIZE(clap_plugin_audio_ports_t, 16, 8, 8);
