// One plug-in instance driven through its AEffect, with an audioMaster that
// answers like a VST 2.4 host and records every call the plug-in makes.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/SongTransport.h"
#include "host/vst2/Module.h"

namespace torvix::host {

struct HostCall {
  vst2::int32 opcode;
  vst2::int32 index;
  vst2::intptr value;
  float opt;
};

struct HostSettings {
  vst2::intptr version = 2400;  // audioMasterVersion's answer; 0 plays a VST 1 host
  float sampleRate = 44100.0f;  // audioMasterGetSampleRate's answer
  // audioMasterSizeWindow's answer: the host gives its window the size
  // asked for (EditorHost resizes it), or keeps it.
  bool givesRoom = false;
};

class Plugin {
 public:
  // Calls the module's entry; null when the plug-in refuses to instantiate.
  static std::unique_ptr<Plugin> create(const Module& module, HostSettings settings = {});
  // Sends effClose unless close() already did.
  ~Plugin();
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  vst2::AEffect& effect() { return *effect_; }

  vst2::intptr dispatch(vst2::int32 opcode, vst2::int32 index = 0, vst2::intptr value = 0, void* ptr = nullptr,
                        float opt = 0.0f);
  void setParameter(vst2::int32 index, float value);
  float getParameter(vst2::int32 index);
  void processReplacing(float** inputs, float** outputs, vst2::int32 frames);
  void process(float** inputs, float** outputs, vst2::int32 frames);

  // Typed forms of the usual requests.
  void open() { dispatch(vst2::effOpen); }
  void setProgram(vst2::int32 program) { dispatch(vst2::effSetProgram, 0, program); }
  vst2::int32 getProgram() { return static_cast<vst2::int32>(dispatch(vst2::effGetProgram)); }
  void setProgramName(const std::string& name);
  std::string getProgramName();
  // Empty with ok false when the plug-in has no name for that index.
  std::string getProgramNameIndexed(vst2::int32 index, bool* ok = nullptr);
  std::string getParameterName(vst2::int32 index);
  std::string getParameterDisplay(vst2::int32 index);
  // effString2Parameter: true when the plug-in took the text as a value.
  bool string2Parameter(vst2::int32 index, const std::string& text);
  std::string getEffectName();
  std::string getVendorString();
  std::string getProductString();
  vst2::intptr canDo(const std::string& text);
  void setActive(bool on) { dispatch(vst2::effMainsChanged, 0, on ? 1 : 0); }
  void close();

  // The transport audioMasterGetTime answers from the next block on, moved on
  // by every block; none (the default) answers 0, as a host without one.
  void setSong(std::optional<SongTransport> song) { song_ = song; }
  const std::optional<SongTransport>& song() const { return song_; }

  // What the plug-in asked of the host, in order; any thread may add.
  std::vector<HostCall> calls() const;
  void clearCalls();

  const HostSettings& settings() const { return settings_; }
  // The size of the last audioMasterSizeWindow this host granted since the
  // last call, for its window to take; none when it granted none.
  std::optional<std::pair<int, int>> takeGrantedSize();

 private:
  static vst2::intptr VST_CALL audioMaster(vst2::AEffect* effect, vst2::int32 opcode, vst2::int32 index,
                                           vst2::intptr value, void* ptr, float opt);
  vst2::intptr answer(vst2::int32 opcode, vst2::int32 index, vst2::intptr value, float opt);
  std::string text(vst2::int32 opcode, vst2::int32 index = 0, vst2::intptr value = 0);

  explicit Plugin(HostSettings settings) : settings_(settings) {}

  vst2::intptr timeInfo();

  HostSettings settings_;
  vst2::AEffect* effect_ = nullptr;
  std::optional<SongTransport> song_;
  vst2::VstTimeInfo time_{};
  mutable std::mutex callsMutex_;
  std::vector<HostCall> calls_;
  std::optional<std::pair<int, int>> grantedSize_;
};

}  // namespace torvix::host
