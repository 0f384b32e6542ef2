// Events in and out of a block, and the lists that carry them.
#pragma once

#include "formats/clap/abi/Base.h"

extern "C" {

// Each event struct here starts with this header, so a list can hand out plain header pointers and
// the reader casts to the full struct once space_id and type have told it which one. The size
// field covers the whole event, which lets a reader copy or pass over kinds it does not know.
// Input is read by index through size and get, output is handed over through try_push. The checks
// at the end pin the layouts, because host and plug-in are compiled apart and share these bytes.
typedef struct clap_event_header {
  uint32_t size;  // of the whole event
  uint32_t time;  // frame within the block
  uint16_t space_id;
  uint16_t type;
  uint32_t flags;
} clap_event_header_t;

// The type numbers below have their meaning in this space alone. Another space may use 5 for
// something else, so compare space_id before type.
inline constexpr uint16_t CLAP_CORE_EVENT_SPACE_ID = 0;

inline constexpr uint32_t CLAP_EVENT_IS_LIVE = 1u << 0;
inline constexpr uint32_t CLAP_EVENT_DONT_RECORD = 1u << 1;

// Types 0 to 3 share clap_event_note.
inline constexpr uint16_t CLAP_EVENT_NOTE_ON = 0;
inline constexpr uint16_t CLAP_EVENT_NOTE_OFF = 1;
inline constexpr uint16_t CLAP_EVENT_NOTE_CHOKE = 2;
inline constexpr uint16_t CLAP_EVENT_NOTE_END = 3;
inline constexpr uint16_t CLAP_EVENT_NOTE_EXPRESSION = 4;
inline constexpr uint16_t CLAP_EVENT_PARAM_VALUE = 5;
inline constexpr uint16_t CLAP_EVENT_PARAM_MOD = 6;
inline constexpr uint16_t CLAP_EVENT_PARAM_GESTURE_BEGIN = 7;
inline constexpr uint16_t CLAP_EVENT_PARAM_GESTURE_END = 8;
inline constexpr uint16_t CLAP_EVENT_TRANSPORT = 9;
inline constexpr uint16_t CLAP_EVENT_MIDI = 10;
inline constexpr uint16_t CLAP_EVENT_MIDI_SYSEX = 11;
inline constexpr uint16_t CLAP_EVENT_MIDI2 = 12;

// note_id, port_index, channel and key: -1 is "any".
typedef struct clap_event_param_value {
  clap_event_header_t header;
  clap_id param_id;
  // The pointer the plug-in gave in clap_param_info, returned to save a lookup. It may be null, so
  // param_id has to be enough.
  void* cookie;
  int32_t note_id;
  int16_t port_index;
  int16_t channel;
  int16_t key;
  double value;  // plain, within the parameter's range
} clap_event_param_value_t;

typedef struct clap_event_param_mod {
  clap_event_header_t header;
  clap_id param_id;
  void* cookie;
  int32_t note_id;
  int16_t port_index;
  int16_t channel;
  int16_t key;
  // An offset on top of the parameter's value, which itself stays put: value 0.5 with amount 0.2
  // plays as 0.7.
  double amount;
} clap_event_param_mod_t;

// Brackets a user's adjustment, begin before its values and end after them, so the host can record
// it as one move.
typedef struct clap_event_param_gesture {
  clap_event_header_t header;
  clap_id param_id;
} clap_event_param_gesture_t;

typedef struct clap_event_note {
  clap_event_header_t header;
  int32_t note_id;
  int16_t port_index;
  int16_t channel;
  int16_t key;
  double velocity;
} clap_event_note_t;

typedef struct clap_event_midi {
  clap_event_header_t header;
  uint16_t port_index;
  uint8_t data[3];
} clap_event_midi_t;

// The HAS flags say which transport fields hold data; a field whose flag is clear must not be
// used.
inline constexpr uint32_t CLAP_TRANSPORT_HAS_TEMPO = 1u << 0;
inline constexpr uint32_t CLAP_TRANSPORT_HAS_BEATS_TIMELINE = 1u << 1;
inline constexpr uint32_t CLAP_TRANSPORT_HAS_SECONDS_TIMELINE = 1u << 2;
inline constexpr uint32_t CLAP_TRANSPORT_HAS_TIME_SIGNATURE = 1u << 3;
inline constexpr uint32_t CLAP_TRANSPORT_IS_PLAYING = 1u << 4;
inline constexpr uint32_t CLAP_TRANSPORT_IS_RECORDING = 1u << 5;
inline constexpr uint32_t CLAP_TRANSPORT_IS_LOOP_ACTIVE = 1u << 6;
inline constexpr uint32_t CLAP_TRANSPORT_IS_WITHIN_PRE_ROLL = 1u << 7;

typedef struct clap_event_transport {
  clap_event_header_t header;
  uint32_t flags;
  // Fixed point: 4.5 beats is 4.5 * 2^31 = 9663676416, already beyond 32 bits.
  clap_beattime song_pos_beats;
  clap_sectime song_pos_seconds;
  double tempo;
  // Tempo change per frame, until the next transport event.
  double tempo_inc;
  clap_beattime loop_start_beats;
  clap_beattime loop_end_beats;
  clap_sectime loop_start_seconds;
  clap_sectime loop_end_seconds;
  clap_beattime bar_start;
  int32_t bar_number;
  uint16_t tsig_num;
  uint16_t tsig_denom;
} clap_event_transport_t;

// Sorted by time; owned by the host.
typedef struct clap_input_events {
  void* ctx;
  uint32_t(CLAP_ABI* size)(const struct clap_input_events* list);
  const clap_event_header_t*(CLAP_ABI* get)(const struct clap_input_events* list, uint32_t index);
} clap_input_events_t;

// try_push copies the event; pushed in time order.
typedef struct clap_output_events {
  void* ctx;
  // False when the event could not be taken.
  bool(CLAP_ABI* try_push)(const struct clap_output_events* list, const clap_event_header_t* event);
} clap_output_events_t;

}  // extern "C"

CLAP_CHECK_SIZE(clap_event_header_t, 16, 16, 16);
static_assert(alignof(clap_event_header_t) == 4);
CLAP_CHECK_SIZE(clap_event_param_value_t, 56, 48, 44);
CLAP_CHECK_OFFSET(clap_event_param_value_t, cookie, 24, 20, 20);
CLAP_CHECK_OFFSET(clap_event_param_value_t, note_id, 32, 24, 24);
CLAP_CHECK_OFFSET(clap_event_param_value_t, key, 40, 32, 32);
// The key ends at byte 42, or 34 with 32-bit pointers. Aligning the double to 8 gives 48 and 40;
// 32-bit Linux aligns it to 4, hence 36.
CLAP_CHECK_OFFSET(clap_event_param_value_t, value, 48, 40, 36);
CLAP_CHECK_SIZE(clap_event_param_mod_t, 56, 48, 44);
CLAP_CHECK_SIZE(clap_event_param_gesture_t, 20, 20, 20);
CLAP_CHECK_SIZE(clap_event_note_t, 40, 40, 36);
CLAP_CHECK_OFFSET(clap_event_note_t, velocity, 32, 32, 28);
// 16 + 2 + 3 is 21 bytes, rounded up to the header's alignment of 4.
CLAP_CHECK_SIZE(clap_event_midi_t, 24, 24, 24);
CLAP_CHECK_SIZE(clap_event_transport_t, 104, 104, 100);
CLAP_CHECK_OFFSET(clap_event_transport_t, song_pos_beats, 24, 24, 20);
CLAP_CHECK_OFFSET(clap_event_transport_t, bar_number, 96, 96, 92);
CLAP_CHECK_OFFSET(clap_event_transport_t, tsig_denom, 102, 102, 98);
CLAP_CHECK_SIZE(clap_input_events_t, 24, 12, 12);
CLAP_CHECK_SIZE(clap_output_events_t, 16, 8, 8);
