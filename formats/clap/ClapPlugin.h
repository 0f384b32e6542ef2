// One CLAP instance: the clap_plugin a host holds, translated onto the
// format-neutral plug-in core. Life cycle, audio with its events, and the
// editor's gestures on their way to the host live here; each extension's
// table lives in a file of its own and calls back into this class.
// Every function a host calls, here and in the extensions' files, is a
// hostEntry (base/HostEntry.h): the plug-in computes in its own
// floating-point state and gives the host's back on return.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "editor/HostLink.h"
#include "editor/ParameterLink.h"
#include "formats/clap/ClapEditor.h"
#include "formats/clap/EditQueue.h"
#include "formats/clap/abi/Plugin.h"
#include "formats/clap/abi/Process.h"
#include "formats/clap/abi/ext/Gui.h"
#include "formats/clap/abi/ext/Params.h"
#include "formats/clap/abi/ext/PresetLoad.h"
#include "formats/clap/abi/ext/State.h"
#include "formats/kit/StateRecord.h"
#include "model/ParameterModel.h"
#include "model/SweepSync.h"
#include "plugin/PluginCore.h"

namespace torvix::clap {

// Parameters a CLAP host sees: the used ones, their ids the slot numbers.
inline constexpr uint32_t kClapParams = kUsedParams;
constexpr bool isClapParam(clap_id id) { return id < kSlotCount && parameterIsUsed(static_cast<int32_t>(id)); }

// A CLAP value is the core's (0..1), except Sweep Sync's, an enumeration of
// the modes' numbers (0..2) that hosts show as a choice.
inline double clapValue(clap_id id, float value) {
  return id == ParamSweepSync ? static_cast<double>(sweepSyncOf(value)) : static_cast<double>(value);
}
inline float coreValue(clap_id id, double value) {
  if (id != ParamSweepSync) return static_cast<float>(value);
  return sweepSyncValue(!(value >= 0.5) ? SweepSync::Free : value < 1.5 ? SweepSync::Song : SweepSync::Tempo);
}

class ClapPlugin final : private ParameterLink, private HostLink {
 public:
  explicit ClapPlugin(const clap_host_t* host);
  ClapPlugin(const ClapPlugin&) = delete;
  ClapPlugin& operator=(const ClapPlugin&) = delete;

  const clap_plugin_t* clapPlugin() const { return &plugin_; }
  static ClapPlugin& of(const clap_plugin_t* plugin) { return *static_cast<ClapPlugin*>(plugin->plugin_data); }

  PluginCore& core() { return *core_; }
  const clap_host_t* host() const { return host_; }
  ClapEditor& editor() { return editor_; }

  // [audio-thread when active, else main-thread] Host parameter events take
  // effect now; the editor's pending gestures go out.
  void applyEvent(const clap_event_header_t& event);
  void sendEdits(const clap_output_events_t* out);

  // [main-thread] Values changed behind the host's back (state, preset).
  void valuesChanged();
  // [main-thread] A factory program, 0 to 7, loaded as its preset: the host
  // rescans the values and learns which preset it was.
  void loadFactoryPreset(int32_t program);
  // [main-thread]
  StateRecord captureState();
  void restoreState(const StateRecord& record);

  const clap_host_preset_load_t* hostPresetLoad() const { return hostPresetLoad_; }

 private:
  bool init();
  void destroy();
  bool activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames);
  void deactivate();
  bool startProcessing();
  void stopProcessing();
  void reset();
  int32_t process(const clap_process_t* request);
  const void* extension(const char* id) const;
  void onMainThread();

  // The editor's link: the core's values; its gestures stored in the core
  // and queued for the host.
  float value(int32_t slot) const override;
  void beginEdit(int32_t slot) override;
  void changeEdit(int32_t slot, float value) override;
  void endEdit(int32_t slot) override;
  void edited();

  // The editor's menu: the factory presets; a pick loads one as preset-load
  // does, then the host rescans the values and marks its state dirty; a
  // size is asked for by the gui extension's request_resize.
  int32_t currentProgram() const override { return core_->currentProgram(); }
  std::string programName(int32_t program) const override;
  void selectProgram(int32_t program) override;
  bool requestSize(int width, int height) override;
  void requestFlush();

  clap_plugin_t plugin_;
  const clap_host_t* host_;
  const clap_host_params_t* hostParams_ = nullptr;
  const clap_host_preset_load_t* hostPresetLoad_ = nullptr;
  const clap_host_state_t* hostState_ = nullptr;
  const clap_host_gui_t* hostGui_ = nullptr;
  std::unique_ptr<PluginCore> core_;
  // By slot, up to the last parameter a host sees.
  EditQueue<ParamSweepSync + 1> edits_;
  bool initialised_ = false;
  bool active_ = false;
  double sampleRate_ = 0.0;  // the host's, from activate
  // Set by destroy: a drag the editor ends on its way out asks the host for
  // nothing.
  bool destroying_ = false;
  std::atomic<bool> processing_{false};
  // Last, so that it goes first: its window ends a drag in progress through
  // the members above.
  ClapEditor editor_;
};

// The instance's editor, for the gui and timer-support tables.
inline ClapEditor& editorOf(const clap_plugin_t* plugin) { return ClapPlugin::of(plugin).editor(); }

}  // namespace torvix::clap
