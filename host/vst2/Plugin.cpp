/*
 * Plays the host for one VST 2 plug-in. Calls into the plug-in go through its AEffect, while its
 * calls back arrive at the static audioMaster, which finds the host object and lets answer record
 * and reply. The song, once set, supplies the time info and moves on after each block. A mutex
 * guards the recorded calls and the granted size.
 */
#include "host/vst2/Plugin.h"

#include <cstring>
#include <limits>

namespace torvix::host {
namespace {

// The instance being created: until the entry returns there is no AEffect
// whose user field could lead back to its host object.
thread_local Plugin* creating = nullptr;

// Name queries get a generous, pre-filled buffer, as hosts give them.
constexpr size_t kTextBuffer = 256;

}  // namespace

std::unique_ptr<Plugin> Plugin::create(const Module& module, HostSettings settings) {
  std::unique_ptr<Plugin> plugin(new Plugin(settings));
  // Set only while the entry runs, so callbacks made during creation on this thread still find
  // their host.
  creating = plugin.get();
  vst2::AEffect* effect = module.entry()(&Plugin::audioMaster);
  creating = nullptr;
  // effect_ is still null here, so the destructor sends no effClose to something that is not a
  // valid effect.
  if (!effect || effect->magic != vst2::kEffectMagic) return nullptr;
  effect->user = plugin.get();
  plugin->effect_ = effect;
  return plugin;
}

Plugin::~Plugin() { close(); }

// Does nothing the second time, so an explicit close and the destructor can both run. The pointer
// is dropped because the plug-in may free its AEffect on effClose.
void Plugin::close() {
  if (!effect_) return;
  effect_->dispatcher(effect_, vst2::effClose, 0, 0, nullptr, 0.0f);
  effect_ = nullptr;
}

vst2::intptr VST_CALL Plugin::audioMaster(vst2::AEffect* effect, vst2::int32 opcode, vst2::int32 index,
                                          vst2::intptr value, void* /*ptr*/, float opt) {
  // The user field leads back to the host once create has filled it; before that, creating does.
  // With neither, the answer is 0.
  Plugin* host = effect && effect->user ? static_cast<Plugin*>(effect->user) : creating;
  if (!host) return 0;
  return host->answer(opcode, index, value, opt);
}

vst2::intptr Plugin::answer(vst2::int32 opcode, vst2::int32 index, vst2::intptr value, float opt) {
  {
    // The lock covers only the recording and is released before the reply is worked out. For a
    // size request, index is the width and value the height.
    std::lock_guard<std::mutex> lock(callsMutex_);
    calls_.push_back({opcode, index, value, opt});
    if (opcode == vst2::audioMasterSizeWindow && settings_.givesRoom)
      grantedSize_.emplace(index, static_cast<int>(value));
  }
  switch (opcode) {
    case vst2::audioMasterVersion:
      return settings_.version;
    case vst2::audioMasterGetSampleRate:
      return static_cast<vst2::intptr>(settings_.sampleRate);
    case vst2::audioMasterGetTime:
      return timeInfo();
    case vst2::audioMasterSizeWindow:
      return settings_.givesRoom ? 1 : 0;
    default:
      return 0;
  }
}

std::vector<HostCall> Plugin::calls() const {
  std::lock_guard<std::mutex> lock(callsMutex_);
  return calls_;
}

void Plugin::clearCalls() {
  std::lock_guard<std::mutex> lock(callsMutex_);
  calls_.clear();
}

std::optional<std::pair<int, int>> Plugin::takeGrantedSize() {
  std::lock_guard<std::mutex> lock(callsMutex_);
  // Hands over the size and empties it, so a grant is acted on once. Of several requests between
  // two calls, only the last remains.
  return std::exchange(grantedSize_, std::nullopt);
}

vst2::intptr Plugin::dispatch(vst2::int32 opcode, vst2::int32 index, vst2::intptr value, void* ptr, float opt) {
  const vst2::intptr result = effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
  // An effClose sent by hand also drops the pointer, so close does not send a second one.
  if (opcode == vst2::effClose) effect_ = nullptr;
  return result;
}

void Plugin::setParameter(vst2::int32 index, float value) { effect_->setParameter(effect_, index, value); }

float Plugin::getParameter(vst2::int32 index) { return effect_->getParameter(effect_, index); }

// Every field filled, whatever the mask asks, as many hosts do; those without
// their flag hold NaN, which a plug-in must not take.
vst2::intptr Plugin::timeInfo() {
  // With no song set the plug-in gets a null pointer, meaning no time info.
  if (!song_) return 0;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  time_ = {song_->seconds * song_->rate, song_->rate, nan, nan, nan, nan, nan, nan, 4, 4, 0, 0, 0, 0};
  if (song_->playing) time_.flags |= vst2::kVstTransportPlaying;
  if (song_->hasBeats) {
    time_.ppqPos = song_->beats;
    time_.flags |= vst2::kVstPpqPosValid;
  }
  if (song_->hasTempo) {
    time_.tempo = song_->tempo;
    time_.flags |= vst2::kVstTempoValid;
  }
  // Points into this object, so it stays readable after the return, but the next request
  // overwrites it. The sample position is seconds times rate: 2 s at 48000 gives 96000.
  return reinterpret_cast<vst2::intptr>(&time_);
}

void Plugin::processReplacing(float** inputs, float** outputs, vst2::int32 frames) {
  effect_->processReplacing(effect_, inputs, outputs, frames);
  // Moved on after the call, so time info asked for during a block tells of that block's start.
  if (song_ && frames > 0) song_->advance(frames);
}

void Plugin::process(float** inputs, float** outputs, vst2::int32 frames) {
  effect_->process(effect_, inputs, outputs, frames);
  if (song_ && frames > 0) song_->advance(frames);
}

// The buffer starts all zero, so an opcode the plug-in ignores gives an empty string. The length
// search stops at the buffer's end even when no terminator was written.
std::string Plugin::text(vst2::int32 opcode, vst2::int32 index, vst2::intptr value) {
  char buffer[kTextBuffer] = {};
  dispatch(opcode, index, value, buffer);
  return std::string(buffer, strnlen(buffer, sizeof buffer));
}

void Plugin::setProgramName(const std::string& name) {
  dispatch(vst2::effSetProgramName, 0, 0, const_cast<char*>(name.c_str()));
}

std::string Plugin::getProgramName() { return text(vst2::effGetProgramName); }

// Calls dispatch itself because text drops the result, which here tells whether the plug-in
// answered.
std::string Plugin::getProgramNameIndexed(vst2::int32 index, bool* ok) {
  char buffer[kTextBuffer] = {};
  const bool answered = dispatch(vst2::effGetProgramNameIndexed, index, 0, buffer) != 0;
  if (ok) *ok = answered;
  return std::string(buffer, strnlen(buffer, sizeof buffer));
}

std::string Plugin::getParameterName(vst2::int32 index) { return text(vst2::effGetParamName, index); }

std::string Plugin::getParameterDisplay(vst2::int32 index) { return text(vst2::effGetParamDisplay, index); }

bool Plugin::string2Parameter(vst2::int32 index, const std::string& text) {
  // The dispatcher takes a plain void pointer for both directions, hence the cast; the text is
  // meant to be read only.
  return dispatch(vst2::effString2Parameter, index, 0, const_cast<char*>(text.c_str())) != 0;
}

std::string Plugin::getEffectName() { return text(vst2::effGetEffectName); }

std::string Plugin::getVendorString() { return text(vst2::effGetVendorString); }

std::string Plugin::getProductString() { return text(vst2::effGetProductString); }

vst2::intptr Plugin::canDo(const std::string& query) {
  return dispatch(vst2::effCanDo, 0, 0, const_cast<char*>(query.c_str()));
}

}  // namespace torvix::host
