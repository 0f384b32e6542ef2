/*
 * Drives one plug-in through its C function table and answers the calls the plug-in makes back
 * into the host. Calls out go through plugin_; calls in reach static functions that recover the
 * instance from host_data and, for the most part, only record what was asked under mutex_. The
 * code that runs the host picks the records up later, for instance through timers(), fds() and
 * takeGrantedResize(). A thread-local flag marks audio-side calls, so one thread can play both
 * roles in turn. After destroy() plugin_ is null, and calls that go through it must not follow.
 */
#include "host/clap/ClapInstance.h"

#include <algorithm>
#include <cstring>

#include "formats/clap/abi/ext/Log.h"
#include "formats/clap/abi/ext/PosixFdSupport.h"
#include "formats/clap/abi/ext/PresetLoad.h"
#include "formats/clap/abi/ext/TimerSupport.h"
#include "host/clap/StateStreams.h"

namespace torvix::host {
namespace {

// Set while this thread is inside one of the plug-in's [audio-thread] calls.
thread_local bool inAudioCall = false;

// Scope guard that gives the calling thread the audio role for the length of one plug-in call. It
// clears the flag instead of restoring the earlier value, so guards must not nest: the end of an
// inner one would end the outer one's role too.
struct AudioCall {
  AudioCall() { inAudioCall = true; }
  ~AudioCall() { inAudioCall = false; }
};

}  // namespace

std::unique_ptr<ClapInstance> ClapInstance::create(const ClapModule& module, ClapHostSettings settings,
                                                   const char* id) {
  const clap_plugin_factory_t* factory = module.pluginFactory();
  if (!factory) return nullptr;
  if (!id) {
    const clap_plugin_descriptor_t* first = module.firstDescriptor();
    if (!first) return nullptr;
    id = first->id;
  }
  // The instance must exist before create_plugin, because the plug-in is handed the address of its
  // host_ member. If the factory refuses, the destructor finds plugin_ null and does nothing.
  // Plain new is used because make_unique cannot reach the private constructor.
  std::unique_ptr<ClapInstance> instance(new ClapInstance(settings));
  instance->plugin_ = factory->create_plugin(factory, &instance->host_, id);
  if (!instance->plugin_) return nullptr;
  return instance;
}

// host_ carries this object's address as host_data, so the object must stay where it was built.
// The constructing thread becomes the main thread for all later thread checks.
ClapInstance::ClapInstance(ClapHostSettings settings)
    : settings_(settings),
      host_{settings.version,
            this,
            "torvix test host",
            "Quillmox",
            "",
            "1.0",
            &ClapInstance::getExtension,
            &ClapInstance::requestRestart,
            &ClapInstance::requestProcess,
            &ClapInstance::requestCallback},
      mainThread_(std::this_thread::get_id()) {}

// plugin_ is null when the factory refused or destroy() already ran, and then nothing is left to
// undo. An instance that was created but never activated goes straight to destroy().
ClapInstance::~ClapInstance() {
  if (!plugin_) return;
  if (processing_) stopProcessing();
  if (active_) deactivate();
  destroy();
}

// Valid only for a clap_host_t filled in by the constructor, whose host_data is the instance
// itself.
ClapInstance& ClapInstance::of(const clap_host_t* host) { return *static_cast<ClapInstance*>(host->host_data); }

bool ClapInstance::init() { return plugin_->init(plugin_); }

// active_ takes the plug-in's answer, so after a refusal the destructor does not deactivate. It
// also decides which thread role flush() takes.
bool ClapInstance::activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames) {
  active_ = plugin_->activate(plugin_, sampleRate, minFrames, maxFrames);
  return active_;
}

void ClapInstance::deactivate() {
  plugin_->deactivate(plugin_);
  active_ = false;
}

// As with activate, a refusal leaves processing_ false and the destructor then skips
// stopProcessing().
bool ClapInstance::startProcessing() {
  AudioCall audio;
  processing_ = plugin_->start_processing(plugin_);
  return processing_;
}

void ClapInstance::stopProcessing() {
  AudioCall audio;
  plugin_->stop_processing(plugin_);
  processing_ = false;
}

void ClapInstance::reset() {
  AudioCall audio;
  plugin_->reset(plugin_);
}

int32_t ClapInstance::process(float* const* inputs, float** outputs, uint32_t frames, const InputEvents* in,
                              OutputEvents* out) {
  AudioCall audio;
  // Stands in when the caller has no events. It is const and nothing is ever added, so sharing it
  // between calls and instances is harmless; its size is always 0.
  static const InputEvents none;
  OutputEvents discarded;
  clap_audio_buffer_t input{const_cast<float**>(inputs), nullptr, 2, 0, 0};
  clap_audio_buffer_t output{outputs, nullptr, 2, 0, 0};
  // Built before the song moves on, so the plug-in sees the position of the block's first frame.
  // Without a song the zeroed event is not passed at all; the block gets a null transport instead.
  const clap_event_transport_t transport = song_ ? transportEvent(0, *song_) : clap_event_transport_t{};
  const clap_process_t block{steadyTime_,
                             frames,
                             song_ ? &transport : nullptr,
                             &input,
                             &output,
                             1,
                             1,
                             (in ? in : &none)->list(),
                             (out ? out : &discarded)->list()};
  // block already holds the old count, so raising it here does not change what this call reports.
  // Three blocks of 256 frames report 0, 256 and 512. The count and the song move on whatever
  // status the plug-in returns.
  steadyTime_ += frames;
  const int32_t status = plugin_->process(plugin_, &block);
  if (song_) song_->advance(frames);
  return status;
}

void ClapInstance::destroy() {
  plugin_->destroy(plugin_);
  // Keeps the destructor from destroying the plug-in a second time.
  plugin_ = nullptr;
}

// Looked up anew on each use. The wrappers below treat null as an extension not offered and answer
// with 0, false or nullopt, or do nothing.
const void* ClapInstance::extension(const char* id) const { return plugin_->get_extension(plugin_, id); }

uint32_t ClapInstance::paramCount() const {
  const auto* params = extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
  return params ? params->count(plugin_) : 0;
}

std::optional<clap_param_info_t> ClapInstance::paramInfo(uint32_t index) const {
  const auto* params = extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
  clap_param_info_t info;
  std::memset(&info, 0x5A, sizeof info);  // what a host leaves in its buffer is no terminator
  if (!params || !params->get_info(plugin_, index, &info)) return std::nullopt;
  return info;
}

std::optional<double> ClapInstance::paramValue(clap_id id) const {
  const auto* params = extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
  double value = 0.0;
  if (!params || !params->get_value(plugin_, id, &value)) return std::nullopt;
  return value;
}

// Checks the plug-in's writing as well as fetching the text. A broken rule comes back as a marker
// text, while nullopt means the extension is missing or the plug-in refused. With capacity 4,
// "1.5" and its terminator fill bytes 0 to 3 and pass; four characters with a terminator at byte 4
// overwrite the guard byte and give the first marker.
std::optional<std::string> ClapInstance::valueToText(clap_id id, double value, uint32_t capacity) const {
  const auto* params = extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
  // One byte past the capacity shows a write beyond it.
  std::vector<char> buffer(capacity + 1, '\x7F');
  if (!params || !params->value_to_text(plugin_, id, value, buffer.data(), capacity)) return std::nullopt;
  if (buffer[capacity] != '\x7F') return "<written past the capacity>";
  // The filler is not zero, so a plug-in that returns true without writing anything is caught here
  // too. Without this test the string built below would read past the end of the buffer.
  if (std::find(buffer.begin(), buffer.begin() + capacity, '\0') == buffer.begin() + capacity) return "<unterminated>";
  return std::string(buffer.data());
}

std::optional<double> ClapInstance::textToValue(clap_id id, const std::string& text) const {
  const auto* params = extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
  double value = 0.0;
  if (!params || !params->text_to_value(plugin_, id, text.c_str(), &value)) return std::nullopt;
  return value;
}

void ClapInstance::flush(const InputEvents& in, OutputEvents& out) {
  const auto* params = extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
  if (!params) return;
  // Active means the audio thread's turn, inactive the main thread's.
  std::optional<AudioCall> audio;
  // The optional lets the guard outlive this if statement, so the audio role lasts through the
  // flush call.
  if (active_) audio.emplace();
  params->flush(plugin_, in.list(), out.list());
}

std::optional<std::vector<uint8_t>> ClapInstance::saveState(size_t chunk) const {
  const auto* state = extension<clap_plugin_state_t>(CLAP_EXT_STATE);
  if (!state) return std::nullopt;
  std::vector<uint8_t> bytes;
  // Bytes gathered before a failure are dropped, so a caller never gets part of a state.
  if (!saveStateInto(plugin_, *state, bytes, chunk)) return std::nullopt;
  return bytes;
}

bool ClapInstance::loadState(const std::vector<uint8_t>& bytes, size_t chunk) const {
  const auto* state = extension<clap_plugin_state_t>(CLAP_EXT_STATE);
  if (!state) return false;
  return loadStateFrom(plugin_, *state, bytes, chunk);
}

bool ClapInstance::loadPreset(uint32_t locationKind, const char* location, const char* loadKey) const {
  const auto* presets = extension<clap_plugin_preset_load_t>(CLAP_EXT_PRESET_LOAD);
  return presets && presets->from_location(plugin_, locationKind, location, loadKey);
}

void ClapInstance::runCallbacks() {
  // The exchange reads and clears the flag before the plug-in runs, so a request made during
  // on_main_thread sets it again and is served next time. Several requests between two rounds lead
  // to one call.
  if (callbackPending_.exchange(false)) plugin_->on_main_thread(plugin_);
}

// Returns a copy in id order, so the caller can fire timers with the mutex free. This matters
// because a plug-in may register or unregister timers inside on_timer, and those functions lock
// the same non-recursive mutex.
std::vector<ClapTimer> ClapInstance::timers() const {
  std::lock_guard lock(mutex_);
  std::vector<ClapTimer> list;
  for (const auto& [id, timer] : timers_) list.push_back(timer);
  return list;
}

std::map<int, uint32_t> ClapInstance::fds() const {
  std::lock_guard lock(mutex_);
  return fds_;
}

void ClapInstance::fireTimer(clap_id id) const {
  const auto* timer = extension<clap_plugin_timer_support_t>(CLAP_EXT_TIMER_SUPPORT);
  if (timer) timer->on_timer(plugin_, id);
}

void ClapInstance::fireFd(int fd, uint32_t flags) const {
  const auto* fds = extension<clap_plugin_posix_fd_support_t>(CLAP_EXT_POSIX_FD_SUPPORT);
  if (fds) fds->on_fd(plugin_, fd, flags);
}

ClapRequests ClapInstance::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

// Empties the record only. Registered timers and descriptors, a pending callback and a granted
// resize stay as they are.
void ClapInstance::clearRequests() {
  std::lock_guard lock(mutex_);
  requests_ = {};
}

std::optional<std::pair<uint32_t, uint32_t>> ClapInstance::takeGrantedResize() {
  std::lock_guard lock(mutex_);
  return std::exchange(grantedResize_, std::nullopt);
}

// Locks mutex_ itself, so callers must run it before taking their own lock; std::mutex may not be
// locked twice by one thread. It only records the call, which then goes on and takes effect as
// usual.
void ClapInstance::wrongThreadUnless(bool ok, const char* call) {
  if (ok) return;
  std::lock_guard lock(mutex_);
  requests_.wrongThread.emplace_back(call);
}

// The tables are static and shared by all instances, since their functions find the instance
// through the host argument. A null for timers or descriptors makes this look like a host without
// that support.
const void* CLAP_ABI ClapInstance::getExtension(const clap_host_t* host, const char* id) {
  static const clap_host_params_t params{&paramsRescan, &paramsClear, &paramsRequestFlush};
  static const clap_host_state_t state{&stateMarkDirty};
  static const clap_host_gui_t gui{&guiResizeHintsChanged, &guiRequestResize, &guiRequestShow, &guiRequestHide,
                                   &guiClosed};
  static const clap_host_timer_support_t timer{&registerTimer, &unregisterTimer};
  static const clap_host_posix_fd_support_t fd{&registerFd, &modifyFd, &unregisterFd};
  static const clap_host_preset_load_t preset{&presetOnError, &presetLoaded};
  static const clap_host_log_t logger{&ClapInstance::log};
  static const clap_host_thread_check_t threads{&isMainThread, &isAudioThread};
  const ClapHostSettings& settings = of(host).settings_;
  if (!id) return nullptr;
  if (!std::strcmp(id, CLAP_EXT_PARAMS)) return &params;
  if (!std::strcmp(id, CLAP_EXT_STATE)) return &state;
  if (!std::strcmp(id, CLAP_EXT_GUI)) return &gui;
  if (!std::strcmp(id, CLAP_EXT_TIMER_SUPPORT)) return settings.timerSupport ? &timer : nullptr;
  if (!std::strcmp(id, CLAP_EXT_POSIX_FD_SUPPORT)) return settings.posixFdSupport ? &fd : nullptr;
  if (!std::strcmp(id, CLAP_EXT_PRESET_LOAD)) return &preset;
  if (!std::strcmp(id, CLAP_EXT_LOG)) return &logger;
  if (!std::strcmp(id, CLAP_EXT_THREAD_CHECK)) return &threads;
  return nullptr;
}

// Only counts the request; no restart is carried out here.
void CLAP_ABI ClapInstance::requestRestart(const clap_host_t* host) {
  std::lock_guard lock(of(host).mutex_);
  ++of(host).requests_.restart;
}

void CLAP_ABI ClapInstance::requestProcess(const clap_host_t* host) {
  std::lock_guard lock(of(host).mutex_);
  ++of(host).requests_.process;
}

void CLAP_ABI ClapInstance::requestCallback(const clap_host_t* host) {
  // Atomic and separate from mutex_, so runCallbacks() can take it without the lock. The counter
  // below keeps the total instead.
  of(host).callbackPending_ = true;
  std::lock_guard lock(of(host).mutex_);
  ++of(host).requests_.callback;
}

void CLAP_ABI ClapInstance::paramsRescan(const clap_host_t* host, uint32_t flags) {
  ClapInstance& self = of(host);
  self.wrongThreadUnless(self.onMainThread(), "params.rescan");
  std::lock_guard lock(self.mutex_);
  self.requests_.rescans.push_back(flags);
  // One list shared by several kinds of notice, so it shows their order relative to each other,
  // which rescans and the counters cannot.
  self.requests_.told.emplace_back("params.rescan");
}

// Checks the thread but keeps no record of the clear itself.
void CLAP_ABI ClapInstance::paramsClear(const clap_host_t* host, clap_id, uint32_t) {
  of(host).wrongThreadUnless(of(host).onMainThread(), "params.clear");
}

void CLAP_ABI ClapInstance::paramsRequestFlush(const clap_host_t* host) {
  ClapInstance& self = of(host);
  // Judged by the call in progress, not by thread identity: the main thread is reported too if it
  // is inside process() at that moment.
  self.wrongThreadUnless(!inAudioCall, "params.request_flush");
  std::lock_guard lock(self.mutex_);
  ++self.requests_.flush;
}

void CLAP_ABI ClapInstance::stateMarkDirty(const clap_host_t* host) {
  ClapInstance& self = of(host);
  self.wrongThreadUnless(self.onMainThread(), "state.mark_dirty");
  std::lock_guard lock(self.mutex_);
  ++self.requests_.markDirty;
  self.requests_.told.emplace_back("state.mark_dirty");
}

void CLAP_ABI ClapInstance::guiResizeHintsChanged(const clap_host_t*) {}
bool CLAP_ABI ClapInstance::guiRequestResize(const clap_host_t* host, uint32_t width, uint32_t height) {
  ClapInstance& self = of(host);
  std::lock_guard lock(self.mutex_);
  self.requests_.resizes.emplace_back(width, height);
  self.requests_.told.emplace_back("gui.request_resize");
  // Nothing is resized inside the plug-in's call; the size waits for takeGrantedResize(). A newer
  // grant replaces one not yet taken, so 400x300 followed by 500x350 leaves only 500x350, while
  // resizes keeps both.
  if (self.settings_.givesRoom) self.grantedResize_.emplace(width, height);
  return self.settings_.givesRoom;
}
bool CLAP_ABI ClapInstance::guiRequestShow(const clap_host_t*) { return false; }
bool CLAP_ABI ClapInstance::guiRequestHide(const clap_host_t*) { return false; }
void CLAP_ABI ClapInstance::guiClosed(const clap_host_t*, bool) {}

bool CLAP_ABI ClapInstance::registerTimer(const clap_host_t* host, uint32_t periodMs, clap_id* id) {
  ClapInstance& self = of(host);
  self.wrongThreadUnless(self.onMainThread(), "timer-support.register_timer");
  if (!id) return false;
  std::lock_guard lock(self.mutex_);
  *id = self.nextTimer_++;
  // The period is only stored: no clock runs here, and a timer fires when someone calls
  // fireTimer().
  self.timers_[*id] = {*id, periodMs};
  return true;
}

bool CLAP_ABI ClapInstance::unregisterTimer(const clap_host_t* host, clap_id id) {
  ClapInstance& self = of(host);
  self.wrongThreadUnless(self.onMainThread(), "timer-support.unregister_timer");
  std::lock_guard lock(self.mutex_);
  return self.timers_.erase(id) == 1;
}

bool CLAP_ABI ClapInstance::registerFd(const clap_host_t* host, int fd, uint32_t flags) {
  ClapInstance& self = of(host);
  self.wrongThreadUnless(self.onMainThread(), "posix-fd-support.register_fd");
  std::lock_guard lock(self.mutex_);
  // emplace does not overwrite, so registering a descriptor a second time returns false and keeps
  // its first flags. modifyFd is the way to change them.
  return self.fds_.emplace(fd, flags).second;
}

bool CLAP_ABI ClapInstance::modifyFd(const clap_host_t* host, int fd, uint32_t flags) {
  ClapInstance& self = of(host);
  self.wrongThreadUnless(self.onMainThread(), "posix-fd-support.modify_fd");
  std::lock_guard lock(self.mutex_);
  auto found = self.fds_.find(fd);
  if (found == self.fds_.end()) return false;
  found->second = flags;
  return true;
}

bool CLAP_ABI ClapInstance::unregisterFd(const clap_host_t* host, int fd) {
  ClapInstance& self = of(host);
  self.wrongThreadUnless(self.onMainThread(), "posix-fd-support.unregister_fd");
  std::lock_guard lock(self.mutex_);
  return self.fds_.erase(fd) == 1;
}

void CLAP_ABI ClapInstance::presetOnError(const clap_host_t* host, uint32_t, const char*, const char* key, int32_t,
                                          const char* message) {
  ClapInstance& self = of(host);
  std::lock_guard lock(self.mutex_);
  // A null key or message becomes empty text, because a std::string must not be built from null.
  // Key "a" with no message is kept as "a: ".
  self.requests_.presetErrors.push_back(std::string(key ? key : "") + ": " + (message ? message : ""));
}

void CLAP_ABI ClapInstance::presetLoaded(const clap_host_t* host, uint32_t, const char*, const char* key) {
  ClapInstance& self = of(host);
  std::lock_guard lock(self.mutex_);
  self.requests_.presetsLoaded.emplace_back(key ? key : "");
  self.requests_.told.emplace_back("preset-load.loaded");
}

void CLAP_ABI ClapInstance::log(const clap_host_t* host, int32_t severity, const char* message) {
  ClapInstance& self = of(host);
  std::lock_guard lock(self.mutex_);
  self.requests_.log.push_back(std::to_string(severity) + " " + (message ? message : ""));
}

bool CLAP_ABI ClapInstance::isMainThread(const clap_host_t* host) { return of(host).onMainThread(); }

// During process() on the main thread both this and isMainThread answer true, because one looks at
// the call in progress and the other at the thread's id.
bool CLAP_ABI ClapInstance::isAudioThread(const clap_host_t*) { return inAudioCall; }

}  // namespace torvix::host
