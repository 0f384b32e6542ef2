/*
 * Builds the event lists a host passes to process and flush, and the transport event that
 * describes the song. InputEvents keeps its own copy of each added event and serves them by index,
 * in the order added and not sorted by time; OutputEvents turns each accepted event into a flat
 * record. Both give the plug-in a C struct whose ctx points back at the object, so the object must
 * stay in place while its list is in use.
 */
#include "host/clap/EventLists.h"

#include <cstring>

namespace torvix::host {
namespace {

// Fixed point with 31 fraction bits; what no int64 holds saturates.
int64_t fixedPoint(double x) {
  // This is 2 to the power 31, so 1.5 becomes 3221225472.
  constexpr double kFactor = 2147483648.0;
  constexpr double kLimit = 4.0e18;
  const double scaled = x * kFactor;
  // Converting a double outside the int64 range is undefined, so the limits stay well within it.
  // The negated test also catches NaN, which fails every comparison and ends at the lower limit.
  if (!(scaled > -kLimit)) return static_cast<int64_t>(-kLimit);
  if (!(scaled < kLimit)) return static_cast<int64_t>(kLimit);
  return static_cast<int64_t>(scaled);
}

}  // namespace

clap_event_transport_t transportEvent(uint32_t time, const SongTransport& song) {
  clap_event_transport_t event{};
  event.header = {sizeof event, time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0};
  event.flags = CLAP_TRANSPORT_HAS_SECONDS_TIMELINE | CLAP_TRANSPORT_HAS_TIME_SIGNATURE;
  if (song.playing) event.flags |= CLAP_TRANSPORT_IS_PLAYING;
  if (song.hasBeats) event.flags |= CLAP_TRANSPORT_HAS_BEATS_TIMELINE;
  if (song.hasTempo) event.flags |= CLAP_TRANSPORT_HAS_TEMPO;
  // Positions and tempo are filled in even when their flags are off; the flags tell the plug-in
  // which of them count.
  event.song_pos_seconds = fixedPoint(song.seconds);
  event.song_pos_beats = fixedPoint(song.beats);
  event.tempo = song.tempo;
  event.tsig_num = 4;
  event.tsig_denom = 4;
  return event;
}

void InputEvents::addTransport(uint32_t time, const SongTransport& song) { add(transportEvent(time, song).header); }

InputEvents::InputEvents() : list_{this, &InputEvents::sizeOf, &InputEvents::get} {}

// The header must start a complete event, as event.size bytes are copied from its address. Storage
// in uint64_t units keeps the copy aligned for doubles; the size rounds up, so 20 bytes take 3
// units.
void InputEvents::add(const clap_event_header_t& event) {
  std::vector<uint64_t> storage((event.size + sizeof(uint64_t) - 1) / sizeof(uint64_t));
  std::memcpy(storage.data(), &event, event.size);
  events_.push_back(std::move(storage));
}

void InputEvents::addParamValue(uint32_t time, clap_id param, double value, void* cookie) {
  clap_event_param_value_t event{};
  event.header = {sizeof event, time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
  event.param_id = param;
  event.cookie = cookie;
  // In CLAP -1 is the wildcard, so the value applies to the whole parameter and not to one note,
  // port, channel or key.
  event.note_id = -1;
  event.port_index = -1;
  event.channel = -1;
  event.key = -1;
  event.value = value;
  add(event.header);
}

uint32_t CLAP_ABI InputEvents::sizeOf(const clap_input_events_t* list) {
  return static_cast<uint32_t>(static_cast<const InputEvents*>(list->ctx)->events_.size());
}

const clap_event_header_t* CLAP_ABI InputEvents::get(const clap_input_events_t* list, uint32_t index) {
  const auto& events = static_cast<const InputEvents*>(list->ctx)->events_;
  if (index >= events.size()) return nullptr;
  return reinterpret_cast<const clap_event_header_t*>(events[index].data());
}

OutputEvents::OutputEvents() : list_{this, &OutputEvents::tryPush} {}

bool CLAP_ABI OutputEvents::tryPush(const clap_output_events_t* list, const clap_event_header_t* event) {
  auto& self = *static_cast<OutputEvents*>(list->ctx);
  if (self.refusing_ || !event) return false;
  if (self.refusingGestures_ && event->space_id == CLAP_CORE_EVENT_SPACE_ID &&
      (event->type == CLAP_EVENT_PARAM_GESTURE_BEGIN || event->type == CLAP_EVENT_PARAM_GESTURE_END))
    return false;
  // Event types not decoded below are still recorded, with no valid parameter id and wellFormed
  // false.
  OutputEvent out{event->type, event->time, event->flags, CLAP_INVALID_ID, 0.0, nullptr, false};
  const bool core = event->space_id == CLAP_CORE_EVENT_SPACE_ID;
  if (event->type == CLAP_EVENT_PARAM_VALUE && event->size >= sizeof(clap_event_param_value_t)) {
    clap_event_param_value_t value;
    std::memcpy(&value, event, sizeof value);
    out.param = value.param_id;
    out.value = value.value;
    out.cookie = value.cookie;
    // A larger event is still decoded, but only the exact size in the core event space counts as
    // well formed.
    out.wellFormed = core && event->size == sizeof value && value.note_id == -1 && value.port_index == -1 &&
                     value.channel == -1 && value.key == -1;
  } else if ((event->type == CLAP_EVENT_PARAM_GESTURE_BEGIN || event->type == CLAP_EVENT_PARAM_GESTURE_END) &&
             event->size >= sizeof(clap_event_param_gesture_t)) {
    clap_event_param_gesture_t gesture;
    std::memcpy(&gesture, event, sizeof gesture);
    out.param = gesture.param_id;
    out.wellFormed = core && event->size == sizeof gesture;
  }
  self.events_.push_back(out);
  return true;
}

}  // namespace torvix::host
