#include "formats/clap/ClapPlugin.h"

#include <algorithm>
#include <cstring>

#include "base/HostEntry.h"
#include "formats/clap/Descriptor.h"
#include "formats/clap/Extensions.h"
#include "formats/clap/HostTransport.h"
#include "formats/clap/PresetProvider.h"
#include "formats/clap/abi/PresetDiscovery.h"
#include "model/Presets.h"

namespace torvix::clap {

ClapPlugin::ClapPlugin(const clap_host_t* host)
    : plugin_{&kDescriptor,
              this,
              hostEntry<&of, &ClapPlugin::init>,
              hostEntry<&of, &ClapPlugin::destroy>,
              hostEntry<&of, &ClapPlugin::activate>,
              hostEntry<&of, &ClapPlugin::deactivate>,
              hostEntry<&of, &ClapPlugin::startProcessing>,
              hostEntry<&of, &ClapPlugin::stopProcessing>,
              hostEntry<&of, &ClapPlugin::reset>,
              hostEntry<&of, &ClapPlugin::process>,
              hostEntry<&of, &ClapPlugin::extension>,
              hostEntry<&of, &ClapPlugin::onMainThread>},
      host_(host),
      core_(std::make_unique<PluginCore>()),
      editor_(*this, *this, *this) {}

bool ClapPlugin::init() {
  if (initialised_) return false;
  hostParams_ = static_cast<const clap_host_params_t*>(host_->get_extension(host_, CLAP_EXT_PARAMS));
  hostPresetLoad_ = static_cast<const clap_host_preset_load_t*>(host_->get_extension(host_, CLAP_EXT_PRESET_LOAD));
  hostState_ = static_cast<const clap_host_state_t*>(host_->get_extension(host_, CLAP_EXT_STATE));
  hostGui_ = static_cast<const clap_host_gui_t*>(host_->get_extension(host_, CLAP_EXT_GUI));
  editor_.connect(static_cast<const clap_host_timer_support_t*>(host_->get_extension(host_, CLAP_EXT_TIMER_SUPPORT)));
  initialised_ = true;
  return true;
}

// Also what a careless host gets that destroys a running instance or an open
// editor: the editor goes before the core it shows and gives its timer back.
void ClapPlugin::destroy() {
  destroying_ = true;
  delete this;
}

// The engine keeps its fixed timing base whatever the host's rate, and has
// nothing to allocate: any rate and any block range will do.
bool ClapPlugin::activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames) {
  if (!initialised_ || active_ || !(sampleRate > 0.0) || minFrames > maxFrames) return false;
  sampleRate_ = sampleRate;
  active_ = true;
  return true;
}

void ClapPlugin::deactivate() {
  if (processing_) stopProcessing();
  active_ = false;
}

bool ClapPlugin::startProcessing() {
  if (!active_) return false;
  processing_ = true;
  return true;
}

// Edits queued for a block that will not come now must still reach the
// host: a flush is asked for from the main thread (never from this one).
void ClapPlugin::stopProcessing() {
  processing_ = false;
  if (edits_.pending() && host_->request_callback) host_->request_callback(host_);
}

// What the instance has heard goes (tails, sweep positions); its values
// stay. VST 2 has no such call, so there the tails carry on.
void ClapPlugin::reset() { core_->clearAudioHistory(); }

void ClapPlugin::applyEvent(const clap_event_header_t& event) {
  if (event.space_id != CLAP_CORE_EVENT_SPACE_ID) return;
  if (event.type == CLAP_EVENT_TRANSPORT && event.size >= sizeof(clap_event_transport_t)) {
    clap_event_transport_t transport;
    std::memcpy(&transport, &event, sizeof transport);
    core_->followTransport(transportOf(transport, sampleRate_));
    return;
  }
  if (event.type != CLAP_EVENT_PARAM_VALUE || event.size < sizeof(clap_event_param_value_t)) return;
  clap_event_param_value_t value;
  std::memcpy(&value, &event, sizeof value);
  if (!isClapParam(value.param_id)) return;
  core_->setParameter(static_cast<int32_t>(value.param_id), coreValue(value.param_id, value.value));
}

void ClapPlugin::sendEdits(const clap_output_events_t* out) {
  if (!out) return;
  edits_.drain([&](const Edit& edit) {
    if (edit.kind == Edit::Kind::Value) {
      clap_event_param_value_t event{};
      event.header = {sizeof event, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
      event.param_id = edit.param;
      event.cookie = nullptr;
      event.note_id = -1;
      event.port_index = -1;
      event.channel = -1;
      event.key = -1;
      event.value = clapValue(edit.param, edit.value);
      return out->try_push(out, &event.header);
    }
    clap_event_param_gesture_t event{};
    const uint16_t type =
        edit.kind == Edit::Kind::Begin ? CLAP_EVENT_PARAM_GESTURE_BEGIN : CLAP_EVENT_PARAM_GESTURE_END;
    event.header = {sizeof event, 0, CLAP_CORE_EVENT_SPACE_ID, type, 0};
    event.param_id = edit.param;
    return out->try_push(out, &event.header);
  });
}

float ClapPlugin::value(int32_t slot) const { return core_->parameter(slot); }

void ClapPlugin::beginEdit(int32_t slot) {
  if (!isClapParam(static_cast<clap_id>(slot))) return;
  edits_.begin(static_cast<uint32_t>(slot));
  edited();
}

void ClapPlugin::changeEdit(int32_t slot, float value) {
  core_->setParameter(slot, value);
  if (!isClapParam(static_cast<clap_id>(slot))) return;
  edits_.change(static_cast<uint32_t>(slot), value);
  edited();
}

void ClapPlugin::endEdit(int32_t slot) {
  if (!isClapParam(static_cast<clap_id>(slot))) return;
  edits_.end(static_cast<uint32_t>(slot));
  edited();
}

// While processing, the next block takes the edits; otherwise the host must
// be asked for a flush. With stopProcessing on the audio thread, one of the
// two sees the other (both in sequential order: the edit's store, then this
// read; the store there, then its read of the edits).
void ClapPlugin::edited() {
  if (!processing_) requestFlush();
}

void ClapPlugin::requestFlush() {
  if (!destroying_ && hostParams_ && hostParams_->request_flush) hostParams_->request_flush(host_);
}

void ClapPlugin::valuesChanged() {
  if (hostParams_ && hostParams_->rescan) hostParams_->rescan(host_, CLAP_PARAM_RESCAN_VALUES);
}

std::string ClapPlugin::programName(int32_t program) const {
  char name[64] = {};
  core_->programName(program, name, sizeof name);
  return name;
}

void ClapPlugin::loadFactoryPreset(int32_t program) {
  core_->loadFactoryProgram(program);
  valuesChanged();
  if (hostPresetLoad_ && hostPresetLoad_->loaded)
    hostPresetLoad_->loaded(host_, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, loadKeyOfProgram(program));
}

// A pick in the editor's menu: the host did not ask for it, so the session
// has changed.
void ClapPlugin::selectProgram(int32_t program) {
  if (program < 0 || program >= kProgramCount) return;
  loadFactoryPreset(program);
  if (hostState_ && hostState_->mark_dirty) hostState_->mark_dirty(host_);
}

bool ClapPlugin::requestSize(int width, int height) {
  return hostGui_ && hostGui_->request_resize &&
         hostGui_->request_resize(host_, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
}

StateRecord ClapPlugin::captureState() { return torvix::captureState(*core_); }

void ClapPlugin::restoreState(const StateRecord& record) { torvix::restoreState(*core_, record); }

int32_t ClapPlugin::process(const clap_process_t* request) {
  if (!request || !active_) return CLAP_PROCESS_ERROR;
  const clap_process_t& block = *request;
  sendEdits(block.out_events);
  const uint32_t frames = block.frames_count;
  float* const* inputs = nullptr;
  float* const* outputs = nullptr;
  if (frames > 0) {
    if (block.audio_inputs_count < 1 || block.audio_outputs_count < 1 || !block.audio_inputs || !block.audio_outputs)
      return CLAP_PROCESS_ERROR;
    const clap_audio_buffer_t& in = block.audio_inputs[0];
    clap_audio_buffer_t& out = block.audio_outputs[0];
    if (in.channel_count < 2 || out.channel_count < 2 || !in.data32 || !out.data32 || !in.data32[0] || !in.data32[1] ||
        !out.data32[0] || !out.data32[1])
      return CLAP_PROCESS_ERROR;
    inputs = in.data32;
    outputs = out.data32;
    out.constant_mask = 0;
  }
  // Each parameter or transport event splits the block at its frame: the
  // frames before it are rendered with the values before it, exactly as a
  // VST 2 host that calls setParameter between two shorter blocks. A host
  // without a transport runs free, which is a stopped one.
  core_->followTransport(block.transport ? transportOf(*block.transport, sampleRate_) : Transport{});
  uint32_t done = 0;
  auto render = [&](uint32_t until) {
    if (until <= done) return;
    core_->processBlockRange(inputs, outputs, done, until);
    done = until;
  };
  const clap_input_events_t* events = block.in_events;
  const uint32_t count = events ? events->size(events) : 0;
  for (uint32_t i = 0; i < count; ++i) {
    const clap_event_header_t* event = events->get(events, i);
    if (!event) continue;
    render(std::min(event->time, frames));
    applyEvent(*event);
  }
  render(frames);
  return CLAP_PROCESS_CONTINUE;
}

const void* ClapPlugin::extension(const char* id) const {
  if (!id) return nullptr;
  if (!std::strcmp(id, CLAP_EXT_AUDIO_PORTS)) return &kAudioPorts;
  if (!std::strcmp(id, CLAP_EXT_PARAMS)) return &kParams;
  if (!std::strcmp(id, CLAP_EXT_STATE)) return &kState;
  if (!std::strcmp(id, CLAP_EXT_GUI)) return &kGui;
  if (!std::strcmp(id, CLAP_EXT_TIMER_SUPPORT)) return &kTimerSupport;
  if (!std::strcmp(id, CLAP_EXT_TAIL)) return &kTail;
  if (!std::strcmp(id, CLAP_EXT_PRESET_LOAD) || !std::strcmp(id, CLAP_EXT_PRESET_LOAD_COMPAT)) return &kPresetLoad;
  return nullptr;
}

void ClapPlugin::onMainThread() {
  if (edits_.pending()) requestFlush();
}

}  // namespace torvix::clap
