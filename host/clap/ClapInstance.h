// One plug-in instance driven through its clap_plugin, with a host that
// offers params, state, gui, timer-support, posix-fd-support, preset-load,
// log and thread-check, and records every request the plug-in makes.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "formats/clap/abi/Plugin.h"
#include "formats/clap/abi/Process.h"
#include "formats/clap/abi/ext/Gui.h"
#include "formats/clap/abi/ext/Params.h"
#include "formats/clap/abi/ext/State.h"
#include "host/SongTransport.h"
#include "host/clap/ClapModule.h"
#include "host/clap/EventLists.h"

namespace torvix::host {

struct ClapHostSettings {
  clap_version_t version = CLAP_VERSION;
  // Which host extensions get_extension answers.
  bool timerSupport = true;
  bool posixFdSupport = true;
  // gui request_resize's answer: the host gives its window the size asked
  // for (ClapEditorHost resizes it), or keeps it.
  bool givesRoom = false;
};

// What the plug-in asked of the host; any thread may add.
struct ClapRequests {
  int restart = 0;
  int process = 0;
  int callback = 0;
  int flush = 0;
  int markDirty = 0;
  std::vector<uint32_t> rescans;           // params rescan flags, in order
  std::vector<std::string> presetsLoaded;  // load keys passed to loaded()
  std::vector<std::string> presetErrors;
  std::vector<std::pair<uint32_t, uint32_t>> resizes;  // gui request_resize sizes, in order
  // What the plug-in told the host of its programs, values, state and
  // window, by the host function's name, in order: "params.rescan",
  // "preset-load.loaded", "state.mark_dirty", "gui.request_resize".
  std::vector<std::string> told;
  std::vector<std::string> log;
  // Calls made on a thread the host did not expect: a [main-thread] host
  // function off the main thread, or request_flush on the audio thread.
  std::vector<std::string> wrongThread;
};

struct ClapTimer {
  clap_id id;
  uint32_t periodMs;
};

class ClapInstance {
 public:
  // create_plugin for the first descriptor (or `id`); null when the factory
  // refuses. init is not called yet.
  static std::unique_ptr<ClapInstance> create(const ClapModule& module, ClapHostSettings settings = {},
                                              const char* id = nullptr);
  // As a careful host ends an instance: stop, deactivate, then destroy.
  ~ClapInstance();
  ClapInstance(const ClapInstance&) = delete;
  ClapInstance& operator=(const ClapInstance&) = delete;

  const clap_plugin_t* plugin() const { return plugin_; }
  const clap_host_t* host() const { return &host_; }

  // Typed calls, in the order a host makes them.
  bool init();
  bool activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames);
  void deactivate();
  bool startProcessing();
  void stopProcessing();
  void reset();
  // One stereo block on the single in/out port pair; inputs and outputs may
  // be the same buffers. steady_time grows by the frames of every call.
  int32_t process(float* const* inputs, float** outputs, uint32_t frames, const InputEvents* in = nullptr,
                  OutputEvents* out = nullptr);
  // The transport each process call reports from the next one on, moved on
  // by every block; none (the default) is a free-running host.
  void setSong(std::optional<SongTransport> song) { song_ = song; }
  const std::optional<SongTransport>& song() const { return song_; }
  // Destroys without any of the careful steps first.
  void destroy();
  bool active() const { return active_; }
  bool processing() const { return processing_; }

  // Null when the plug-in does not offer it.
  const void* extension(const char* id) const;
  template <typename T>
  const T* extension(const char* id) const {
    return static_cast<const T*>(extension(id));
  }

  // params
  uint32_t paramCount() const;
  std::optional<clap_param_info_t> paramInfo(uint32_t index) const;
  std::optional<double> paramValue(clap_id id) const;
  std::optional<std::string> valueToText(clap_id id, double value, uint32_t capacity = 64) const;
  std::optional<double> textToValue(clap_id id, const std::string& text) const;
  void flush(const InputEvents& in, OutputEvents& out);

  // state: moved `chunk` bytes at a time at most, as hosts may do
  std::optional<std::vector<uint8_t>> saveState(size_t chunk = SIZE_MAX) const;
  bool loadState(const std::vector<uint8_t>& bytes, size_t chunk = SIZE_MAX) const;

  // preset-load
  bool loadPreset(uint32_t locationKind, const char* location, const char* loadKey) const;

  // Runs on_main_thread when the plug-in asked for a callback since the last time.
  void runCallbacks();
  // The timers and fds the plug-in has registered now.
  std::vector<ClapTimer> timers() const;
  std::map<int, uint32_t> fds() const;
  void fireTimer(clap_id id) const;
  void fireFd(int fd, uint32_t flags) const;

  ClapRequests requests() const;
  void clearRequests();
  const ClapHostSettings& settings() const { return settings_; }
  // The size of the last resize request this host granted since the last
  // call, for its window to take; none when it granted none.
  std::optional<std::pair<uint32_t, uint32_t>> takeGrantedResize();

 private:
  ClapInstance(ClapHostSettings settings);
  static ClapInstance& of(const clap_host_t* host);
  void wrongThreadUnless(bool ok, const char* call);
  bool onMainThread() const { return std::this_thread::get_id() == mainThread_; }

  static const void* CLAP_ABI getExtension(const clap_host_t* host, const char* id);
  static void CLAP_ABI requestRestart(const clap_host_t* host);
  static void CLAP_ABI requestProcess(const clap_host_t* host);
  static void CLAP_ABI requestCallback(const clap_host_t* host);
  static void CLAP_ABI paramsRescan(const clap_host_t* host, uint32_t flags);
  static void CLAP_ABI paramsClear(const clap_host_t* host, clap_id id, uint32_t flags);
  static void CLAP_ABI paramsRequestFlush(const clap_host_t* host);
  static void CLAP_ABI stateMarkDirty(const clap_host_t* host);
  static void CLAP_ABI guiResizeHintsChanged(const clap_host_t* host);
  static bool CLAP_ABI guiRequestResize(const clap_host_t* host, uint32_t width, uint32_t height);
  static bool CLAP_ABI guiRequestShow(const clap_host_t* host);
  static bool CLAP_ABI guiRequestHide(const clap_host_t* host);
  static void CLAP_ABI guiClosed(const clap_host_t* host, bool wasDestroyed);
  static bool CLAP_ABI registerTimer(const clap_host_t* host, uint32_t periodMs, clap_id* id);
  static bool CLAP_ABI unregisterTimer(const clap_host_t* host, clap_id id);
  static bool CLAP_ABI registerFd(const clap_host_t* host, int fd, uint32_t flags);
  static bool CLAP_ABI modifyFd(const clap_host_t* host, int fd, uint32_t flags);
  static bool CLAP_ABI unregisterFd(const clap_host_t* host, int fd);
  static void CLAP_ABI presetOnError(const clap_host_t* host, uint32_t kind, const char* location, const char* key,
                                     int32_t osError, const char* message);
  static void CLAP_ABI presetLoaded(const clap_host_t* host, uint32_t kind, const char* location, const char* key);
  static void CLAP_ABI log(const clap_host_t* host, int32_t severity, const char* message);
  static bool CLAP_ABI isMainThread(const clap_host_t* host);
  static bool CLAP_ABI isAudioThread(const clap_host_t* host);

  ClapHostSettings settings_;
  clap_host_t host_;
  const clap_plugin_t* plugin_ = nullptr;
  std::thread::id mainThread_;
  bool active_ = false;
  bool processing_ = false;
  int64_t steadyTime_ = 0;
  std::optional<SongTransport> song_;
  std::atomic<bool> callbackPending_{false};

  mutable std::mutex mutex_;
  ClapRequests requests_;
  std::optional<std::pair<uint32_t, uint32_t>> grantedResize_;
  std::map<clap_id, ClapTimer> timers_;
  std::map<int, uint32_t> fds_;
  clap_id nextTimer_ = 1;
};

}  // namespace torvix::host
