// One block of audio with its events.
#pragma once

#include "formats/clap/abi/Events.h"

extern "C" {

// One clap_process carries all that a process call works on: the frame count, the transport, the
// audio buffers and both event lists. The call answers with one of these codes, which tells the
// host whether to keep calling.
inline constexpr int32_t CLAP_PROCESS_ERROR = 0;
inline constexpr int32_t CLAP_PROCESS_CONTINUE = 1;
inline constexpr int32_t CLAP_PROCESS_CONTINUE_IF_NOT_QUIET = 2;
inline constexpr int32_t CLAP_PROCESS_TAIL = 3;
inline constexpr int32_t CLAP_PROCESS_SLEEP = 4;

// Exactly one of data32 and data64 is set; data32 unless the port offers 64 bits.
typedef struct clap_audio_buffer {
  float** data32;
  double** data64;
  uint32_t channel_count;
  uint32_t latency;
  // Bit n set means channel n holds one value for the whole block, so 2 marks channel 1. It is a
  // hint: the samples must still be written.
  uint64_t constant_mask;
} clap_audio_buffer_t;

typedef struct clap_process {
  int64_t steady_time;  // -1 when unknown
  uint32_t frames_count;
  // Null when the host runs without a transport.
  const clap_event_transport_t* transport;
  const clap_audio_buffer_t* audio_inputs;
  clap_audio_buffer_t* audio_outputs;
  uint32_t audio_inputs_count;
  uint32_t audio_outputs_count;
  const clap_input_events_t* in_events;
  const clap_output_events_t* out_events;
} clap_process_t;

}  // extern "C"

CLAP_CHECK_SIZE(clap_audio_buffer_t, 32, 24, 24);
CLAP_CHECK_OFFSET(clap_audio_buffer_t, data64, 8, 4, 4);
CLAP_CHECK_OFFSET(clap_audio_buffer_t, channel_count, 16, 8, 8);
CLAP_CHECK_OFFSET(clap_audio_buffer_t, constant_mask, 24, 16, 16);
CLAP_CHECK_SIZE(clap_process_t, 64, 40, 40);
CLAP_CHECK_OFFSET(clap_process_t, transport, 16, 12, 12);
CLAP_CHECK_OFFSET(clap_process_t, audio_inputs_count, 40, 24, 24);
CLAP_CHECK_OFFSET(clap_process_t, out_events, 56, 36, 36);
