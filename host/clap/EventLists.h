// The host's event lists for one process or flush call: what it sends in,
// and what the plug-in pushes out, kept in order.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/clap/abi/Events.h"
#include "host/SongTransport.h"

namespace torvix::host {

// What a process call's transport and a transport event tell of the song.
clap_event_transport_t transportEvent(uint32_t time, const SongTransport& song);

class InputEvents {
 public:
  InputEvents();
  InputEvents(const InputEvents&) = delete;
  InputEvents& operator=(const InputEvents&) = delete;

  // Appended in the order given: the caller keeps them sorted by time, as
  // a host must.
  void add(const clap_event_header_t& event);
  void addParamValue(uint32_t time, clap_id param, double value, void* cookie = nullptr);
  // The song's transport from frame `time` on.
  void addTransport(uint32_t time, const SongTransport& song);
  void clear() { events_.clear(); }
  size_t size() const { return events_.size(); }

  const clap_input_events_t* list() const { return &list_; }

 private:
  static uint32_t CLAP_ABI sizeOf(const clap_input_events_t* list);
  static const clap_event_header_t* CLAP_ABI get(const clap_input_events_t* list, uint32_t index);

  // Each event in storage aligned for any of its fields.
  std::vector<std::vector<uint64_t>> events_;
  clap_input_events_t list_;
};

// One event the plug-in pushed, with the fields a test looks at.
struct OutputEvent {
  uint16_t type;
  uint32_t time;
  uint32_t flags;
  clap_id param;    // parameter events only
  double value;     // value events only
  void* cookie;     // value events only
  bool wellFormed;  // size matches the type, core space, -1 for note, port, channel and key
};

class OutputEvents {
 public:
  OutputEvents();
  OutputEvents(const OutputEvents&) = delete;
  OutputEvents& operator=(const OutputEvents&) = delete;

  // Refuses every push from now on, like a host out of room.
  void refuse(bool on) { refusing_ = on; }
  // Refuses gesture begin and end events, as some hosts do, and takes the rest.
  void refuseGestures(bool on) { refusingGestures_ = on; }
  const std::vector<OutputEvent>& events() const { return events_; }
  void clear() { events_.clear(); }

  const clap_output_events_t* list() const { return &list_; }

 private:
  static bool CLAP_ABI tryPush(const clap_output_events_t* list, const clap_event_header_t* event);

  std::vector<OutputEvent> events_;
  bool refusing_ = false;
  bool refusingGestures_ = false;
  clap_output_events_t list_;
};

}  // namespace torvix::host
