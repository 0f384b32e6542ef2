/*
 * Drives one CLAP plug-in instance through random host behaviour and aborts as soon as an answer
 * breaks a rule. The constructor creates and initializes the instance against a small fake host;
 * step then spends fuzz bytes on choosing one kind of call and its arguments, and checks the
 * parameters afterwards. Events feeds hostile input events to process and flush, while Output
 * inspects what the plug-in sends back. The session mirrors the activation state, since the status
 * expected from process depends on it. State loading is checked by comparing saved records byte
 * for byte.
 */
#include "fuzz/ClapSession.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "formats/clap/Descriptor.h"
#include "formats/clap/PluginFactory.h"
#include "formats/clap/abi/PresetDiscovery.h"
#include "formats/clap/abi/Process.h"
#include "formats/clap/abi/ext/Gui.h"
#include "formats/clap/abi/ext/Params.h"
#include "formats/clap/abi/ext/PresetLoad.h"
#include "formats/clap/abi/ext/State.h"
#include "formats/clap/abi/ext/TimerSupport.h"
#include "formats/kit/StateRecord.h"
#include "fuzz/GuardedBuffer.h"
#include "host/clap/StateStreams.h"
#include "model/Parameters.h"

namespace torvix::fuzz {
namespace {

// The parameters' values: 0..1, Sweep Sync's mode number 0..2.
bool inRange(clap_id id, double value) {
  // IDs have gaps, so ParamSweepSync is tested apart from the named range. NaN fails both
  // comparisons and so counts as out of range.
  const bool used = id < static_cast<clap_id>(kNamedParams) || id == static_cast<clap_id>(ParamSweepSync);
  return used && value >= 0.0 && value <= (id == static_cast<clap_id>(ParamSweepSync) ? 2.0 : 1.0);
}

// Upper limit for the frames of one block.
constexpr uint32_t kMaxBlock = 4096;

// Aborting is what makes the fuzzer record the input as a crash; the message tells which rule
// broke.
[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "torvix clap fuzz: %s\n", what);
  std::abort();
}

// Unlike assert, this stays in builds with NDEBUG. Callers rely on that, as some pass calls with
// effects as the condition, such as init and save.
void expect(bool ok, const char* what) {
  if (!ok) fail(what);
}

// A host that offers every extension the plug-in asks for and answers
// every request; timers are granted and never fire on their own.
const void* CLAP_ABI hostExtension(const clap_host_t*, const char* id) {
  // Static, so the tables outlive the call and the plug-in may keep the pointers.
  static const clap_host_params_t params{[](const clap_host_t*, uint32_t) {},
                                         [](const clap_host_t*, clap_id, uint32_t) {}, [](const clap_host_t*) {}};
  // Every timer gets ID 1. The gui step fires IDs 0 to 2, so it hits both this one and IDs that
  // were not granted.
  static const clap_host_timer_support_t timers{[](const clap_host_t*, uint32_t, clap_id* id) {
                                                  *id = 1;
                                                  return true;
                                                },
                                                [](const clap_host_t*, clap_id) { return true; }};
  static const clap_host_preset_load_t presets{
      [](const clap_host_t*, uint32_t, const char*, const char*, int32_t, const char*) {},
      [](const clap_host_t*, uint32_t, const char*, const char*) {}};
  // Must come before the comparisons: strcmp on null is undefined.
  if (!id) return nullptr;
  if (!std::strcmp(id, CLAP_EXT_PARAMS)) return &params;
  if (!std::strcmp(id, CLAP_EXT_TIMER_SUPPORT)) return &timers;
  if (!std::strcmp(id, CLAP_EXT_PRESET_LOAD)) return &presets;
  return nullptr;
}

// Restart, process and callback requests all end here and are dropped.
void CLAP_ABI hostRequest(const clap_host_t*) {}

// Lives as long as the program, because a plug-in keeps its host pointer. The host data is null:
// none of the callbacks needs it.
const clap_host_t kHost{CLAP_VERSION, nullptr,        "fuzz",       "",           "",
                        "1",          &hostExtension, &hostRequest, &hostRequest, &hostRequest};

template <typename T>
const T* extension(const clap_plugin_t* plugin, const char* id) {
  // Callers use the result without a null test, so the plug-in has to offer each extension asked
  // for this way.
  return static_cast<const T*>(plugin->get_extension(plugin, id));
}

// Events as a careless host lays them out: any type, size, space and time.
class Events {
 public:
  // One byte, kind, decides which fields go wrong, by its divisors. With kind 15, divisible by 3
  // and 5 and odd, the type and time are arbitrary and the value is any float, while size, space
  // and parameter choice stay ordinary. Events are not sorted by time.
  void fill(FuzzInput& in, uint32_t frames) {
    const int count = in.range(0, 12);
    for (int i = 0; i < count; ++i) {
      clap_event_param_value_t value{};
      const uint8_t kind = in.byte();
      value.header.size = kind % 7 == 0 ? static_cast<uint32_t>(in.range(0, 64)) : static_cast<uint32_t>(sizeof value);
      value.header.time = kind % 5 == 0 ? in.u32() : static_cast<uint32_t>(in.range(0, static_cast<int32_t>(frames)));
      value.header.space_id = kind % 11 == 0 ? in.u16() : CLAP_CORE_EVENT_SPACE_ID;
      value.header.type = kind % 3 == 0 ? static_cast<uint16_t>(in.range(0, 13)) : CLAP_EVENT_PARAM_VALUE;
      value.param_id = kind % 13 == 0 ? in.u32() : static_cast<clap_id>(in.range(0, 25));
      // -1 is CLAP's wildcard, so the event addresses the parameter as a whole and no single note.
      value.note_id = value.port_index = value.channel = value.key = -1;
      value.value = kind % 2 ? static_cast<double>(in.anyFloat()) : static_cast<double>(in.range(0, 1000)) / 1000.0;
      // Storage for the declared size, whatever it is.
      std::vector<uint8_t> storage(std::max<size_t>(value.header.size, sizeof value));
      // The storage is at least as long as the struct, so this copy fits even when the declared
      // size is 0; with a larger declared size the extra bytes are zero and still readable.
      std::memcpy(storage.data(), &value, sizeof value);
      storage_.push_back(std::move(storage));
    }
  }
  const clap_input_events_t* list() {
    // The list points back at this object, so the object must stay in place and alive until the
    // plug-in call returns.
    list_ = {this, &sizeOf, &get};
    return &list_;
  }

 private:
  static uint32_t CLAP_ABI sizeOf(const clap_input_events_t* list) {
    return static_cast<uint32_t>(static_cast<Events*>(list->ctx)->storage_.size());
  }
  static const clap_event_header_t* CLAP_ABI get(const clap_input_events_t* list, uint32_t index) {
    auto& storage = static_cast<Events*>(list->ctx)->storage_;
    if (index >= storage.size()) return nullptr;
    return reinterpret_cast<const clap_event_header_t*>(storage[index].data());
  }
  std::vector<std::vector<uint8_t>> storage_;
  clap_input_events_t list_{};
};

// Pushes checked one by one: well formed, gestures whole and in order.
class Output {
 public:
  const clap_output_events_t* list(bool refusing) {
    // When refusing, push answers false, as a host with a full queue would.
    refusing_ = refusing;
    list_ = {this, &push};
    return &list_;
  }

 private:
  static bool CLAP_ABI push(const clap_output_events_t* list, const clap_event_header_t* event) {
    auto& self = *static_cast<Output*>(list->ctx);
    expect(event != nullptr, "a null event pushed");
    // Checked before the refusal, so even events that are turned away must be in the core space
    // and at frame 0.
    expect(event->space_id == CLAP_CORE_EVENT_SPACE_ID && event->time == 0, "an event outside the core or frame 0");
    if (self.refusing_) return false;
    if (event->type == CLAP_EVENT_PARAM_VALUE) {
      // The size has to be right before the whole struct is copied out of the event below.
      expect(event->size == sizeof(clap_event_param_value_t), "value event size");
      clap_event_param_value_t value;
      std::memcpy(&value, event, sizeof value);
      expect(inRange(value.param_id, value.value), "value event outside the parameters");
    } else {
      expect(event->type == CLAP_EVENT_PARAM_GESTURE_BEGIN || event->type == CLAP_EVENT_PARAM_GESTURE_END,
             "an event type the plug-in never sends");
      expect(event->size == sizeof(clap_event_param_gesture_t), "gesture event size");
    }
    return true;
  }
  bool refusing_ = false;
  clap_output_events_t list_{};
};

// The plug-in's state as bytes. Saving must succeed and give exactly kStateRecordBytes, whatever
// the session did before; the result also serves as a snapshot for comparisons.
std::vector<uint8_t> save(const clap_plugin_t* plugin, size_t chunk) {
  std::vector<uint8_t> bytes;
  expect(host::saveStateInto(plugin, *extension<clap_plugin_state_t>(plugin, CLAP_EXT_STATE), bytes, chunk),
         "save failed");
  expect(bytes.size() == kStateRecordBytes, "a record of another size");
  return bytes;
}

// Hands back the verdict instead of checking it, since refusing is a proper answer to arbitrary
// bytes. Only stateRoundTrip demands success.
bool load(const clap_plugin_t* plugin, const std::vector<uint8_t>& data, size_t chunk) {
  return host::loadStateFrom(plugin, *extension<clap_plugin_state_t>(plugin, CLAP_EXT_STATE), data, chunk);
}

}  // namespace

// init comes straight after creation because CLAP allows no other use of the plug-in before it.
ClapSession::ClapSession() {
  plugin_ = clap::kPluginFactory.create_plugin(&clap::kPluginFactory, &kHost, clap::kPluginId);
  expect(plugin_ != nullptr, "no instance");
  expect(plugin_->init(plugin_), "init failed");
}

ClapSession::~ClapSession() { plugin_->destroy(plugin_); }

// One byte picks the action: 13 % 8 = 5 gives stateRoundTrip. The parameter check runs after each
// action, so a bad value is caught next to the call that caused it.
void ClapSession::step(FuzzInput& in) {
  switch (in.byte() % 8) {
    case 0:
      lifecycle(in);
      break;
    case 1:
      process(in);
      break;
    case 2:
      flush(in);
      break;
    case 3:
      queries(in);
      break;
    case 4:
      loadBytes(in);
      break;
    case 5:
      stateRoundTrip(in);
      break;
    case 6:
      preset(in);
      break;
    default:
      gui(in);
      break;
  }
  checkInvariants();
}

// The calls come in any order, so the plug-in must also cope with a second activate or a start
// without activation.
void ClapSession::lifecycle(FuzzInput& in) {
  switch (in.byte() % 5) {
    case 0:
      // The call stands left of ||, so it is made even when already active; a refused second
      // activate then leaves active_ true.
      active_ = plugin_->activate(plugin_, in.anyFloat(), in.u32(), in.u32()) || active_;
      break;
    case 1:
      plugin_->deactivate(plugin_);
      // Deactivating ends processing too, so both flags fall together.
      active_ = processing_ = false;
      break;
    case 2:
      processing_ = plugin_->start_processing(plugin_) || processing_;
      break;
    case 3:
      plugin_->stop_processing(plugin_);
      processing_ = false;
      break;
    default:
      plugin_->reset(plugin_);
      break;
  }
}

void ClapSession::process(FuzzInput& in) {
  // Blocks draw on the shared budget framesLeft_, and min keeps it from going below zero. Once it
  // is used up, blocks still come, with 0 frames.
  const auto frames = static_cast<uint32_t>(std::min<int64_t>(in.range(0, kMaxBlock), framesLeft_));
  framesLeft_ -= frames;
  const bool inPlace = in.flag();
  std::vector<float> channels[4];
  // The extra element gives every channel a real address even with 0 frames. Channels 2 and 3 stay
  // zero until the plug-in writes them.
  for (auto& channel : channels) channel.resize(frames + 1);
  for (size_t c = 0; c < 2; ++c)
    for (uint32_t n = 0; n < frames; ++n) channels[c][n] = in.boundedSample();
  float* inputs[2] = {channels[0].data(), channels[1].data()};
  float* outputs[2] = {channels[2].data(), channels[3].data()};
  // In place, the output pointers become the input ones; the check at the end reads through
  // outputs and so works either way.
  if (inPlace) std::copy(std::begin(inputs), std::end(inputs), std::begin(outputs));
  clap_audio_buffer_t input{inputs, nullptr, 2, 0, 0};
  clap_audio_buffer_t output{outputs, nullptr, 2, 0, 0};
  Events events;
  events.fill(in, frames);
  Output out;
  // -1 means no steady time is available, and the null after frames means no transport. The event
  // lists refer to the locals above, which outlive the call.
  const clap_process_t block{-1, frames, nullptr, &input, &output, 1, 1, events.list(), out.list(in.flag())};
  const int32_t status = plugin_->process(plugin_, &block);
  // Only activation counts here: an active instance must process even without start_processing,
  // and an inactive one must answer with an error.
  expect(status == (active_ ? CLAP_PROCESS_CONTINUE : CLAP_PROCESS_ERROR), "process status");
  if (status != CLAP_PROCESS_CONTINUE) return;
  for (size_t c = 0; c < 2; ++c)
    for (uint32_t n = 0; n < frames; ++n) expect(!std::isnan(outputs[c][n]), "NaN in the output");
}

void ClapSession::flush(FuzzInput& in) {
  Events events;
  // A flush has no frames of its own; 1 merely bounds the ordinary event times. It is called
  // whether or not the instance is active.
  events.fill(in, 1);
  Output out;
  extension<clap_plugin_params_t>(plugin_, CLAP_EXT_PARAMS)->flush(plugin_, events.list(), out.list(in.flag()));
}

void ClapSession::queries(FuzzInput& in) {
  const auto* params = extension<clap_plugin_params_t>(plugin_, CLAP_EXT_PARAMS);
  const auto id = static_cast<clap_id>(in.flag() ? in.u32() : static_cast<uint32_t>(in.range(0, 25)));
  clap_param_info_t info;
  if (params->get_info(plugin_, id, &info)) {
    // get_info takes an index and the other calls an ID; the same number is tried as both. A
    // success needs an index below kUsedParams and the ID that usedSlot maps it to.
    expect(id < kUsedParams && info.id == static_cast<clap_id>(usedSlot(static_cast<int32_t>(id))),
           "info for a parameter that is not there");
    expect(std::memchr(info.name, 0, sizeof info.name) != nullptr, "name without its terminator");
  }
  // Starts out of range, so claiming success without writing a value is caught.
  double value = -1.0;
  if (params->get_value(plugin_, id, &value)) expect(inRange(id, value), "value outside the parameter's range");
  const auto capacity = static_cast<uint32_t>(in.range(0, 80));
  GuardedBuffer text(capacity);
  if (params->value_to_text(plugin_, id, static_cast<double>(in.anyFloat()), text.text(), capacity)) {
    expect(text.guardIntact(), "value text beyond its buffer");
    // With capacity 0 memchr finds nothing, so value_to_text has to refuse an empty buffer: there
    // is no room for the terminator.
    expect(std::memchr(text.text(), 0, capacity) != nullptr, "value text without its terminator");
  } else {
    expect(text.untouched(), "a refused value text wrote");
  }
  std::string typed;
  // Zero is left out so that c_str passes the whole text.
  for (int i = in.range(0, 16); i > 0; --i) typed += static_cast<char>(in.range(1, 255));
  double parsed = 0.0;
  if (params->text_to_value(plugin_, id, typed.c_str(), &parsed))
    expect(parsed >= 0.0 && parsed <= 1.0, "parsed outside 0..1");
}

void ClapSession::loadBytes(FuzzInput& in) {
  std::vector<uint8_t> data(static_cast<size_t>(in.range(0, 1500)));
  // Mostly a record of ours with a few bytes changed, sometimes anything.
  if (in.flag() && data.size() >= kStateRecordBytes) {
    const std::vector<uint8_t> own = save(plugin_, SIZE_MAX);
    std::copy(own.begin(), own.end(), data.begin());
    // Changes a few bytes at most, so most of the record stays valid and the load gets past the
    // simplest checks. Bytes beyond the record remain zero.
    for (int i = in.range(0, 4); i > 0; --i) data[static_cast<size_t>(in.range(0, kStateRecordBytes - 1))] = in.byte();
  } else {
    for (uint8_t& b : data) b = in.byte();
  }
  // Taken before the load, so that a refusal can be shown to have changed nothing. An accepted
  // state is left to checkInvariants.
  const std::vector<uint8_t> before = save(plugin_, SIZE_MAX);
  if (!load(plugin_, data, static_cast<size_t>(in.range(1, 2000))))
    expect(save(plugin_, SIZE_MAX) == before, "a refused state changed the instance");
}

void ClapSession::stateRoundTrip(FuzzInput& in) {
  const std::vector<uint8_t> first = save(plugin_, static_cast<size_t>(in.range(1, 2000)));
  // The chunk sizes of save and load are drawn separately, so the result must not depend on how
  // the bytes were split.
  expect(load(plugin_, first, static_cast<size_t>(in.range(1, 2000))), "its own state refused");
  expect(save(plugin_, SIZE_MAX) == first, "save, load, save gave other bytes");
}

void ClapSession::preset(FuzzInput& in) {
  const auto* presets = extension<clap_plugin_preset_load_t>(plugin_, CLAP_EXT_PRESET_LOAD);
  std::string key;
  for (int i = in.range(0, 3); i > 0; --i) key += static_cast<char>(in.range(1, 127));
  const uint32_t kind = in.flag() ? CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN : in.u32();
  // Any answer is accepted, and location and key may be null; what counts is that the call returns
  // and the parameters stay in range.
  presets->from_location(plugin_, kind, in.flag() ? "somewhere" : nullptr, in.flag() ? key.c_str() : nullptr);
}

// Without a window system: everything but set_parent with a real window.
void ClapSession::gui(FuzzInput& in) {
  const auto* gui = extension<clap_plugin_gui_t>(plugin_, CLAP_EXT_GUI);
  const auto* timer = extension<clap_plugin_timer_support_t>(plugin_, CLAP_EXT_TIMER_SUPPORT);
  constexpr const char* kApis[] = {"x11", "win32", "cocoa", "", nullptr};
  // May be empty, null or the API of another platform.
  const char* api = kApis[in.byte() % 5];
  uint32_t width = 0, height = 0;
  switch (in.byte() % 6) {
    case 0:
      gui->create(plugin_, api, in.flag());
      break;
    case 1:
      gui->destroy(plugin_);
      break;
    case 2:
      // The size is checked only when the plug-in gives one; it is fixed at 358 by 390.
      if (gui->get_size(plugin_, &width, &height)) expect(width == 358 && height == 390, "editor size");
      break;
    case 3: {
      // The window handle is null, so set_parent must refuse it, whether or not create came
      // before.
      const clap_window_t window{api, {nullptr}};
      expect(!gui->set_parent(plugin_, &window), "a null parent taken");
      break;
    }
    case 4:
      gui->show(plugin_);
      gui->hide(plugin_);
      break;
    default:
      timer->on_timer(plugin_, in.u32() % 3);
      break;
  }
}

void ClapSession::checkInvariants() {
  const auto* params = extension<clap_plugin_params_t>(plugin_, CLAP_EXT_PARAMS);
  expect(params->count(plugin_) == kUsedParams, "parameter count");
  // Walks the dense indices and maps each to its ID, since counting through IDs would run into the
  // unused ones.
  for (int32_t index = 0; index < kUsedParams; ++index) {
    const auto id = static_cast<clap_id>(usedSlot(index));
    double value = -1.0;
    expect(params->get_value(plugin_, id, &value) && inRange(id, value), "a value outside the parameter's range");
  }
}

}  // namespace torvix::fuzz
