// The VST 2 adapter: owns the AEffect record a host holds and translates
// the host's calls to the plug-in core and the editor. The only code that
// knows AEffect besides the entry point.
#pragma once

#include "editor/HostLink.h"
#include "editor/ParameterLink.h"
#include "formats/vst2/AEffect.h"
#include "formats/vst2/Vst2Editor.h"
#include "plugin/PluginCore.h"

namespace torvix {

class Vst2Plugin final : private ParameterLink, private HostLink {
 public:
  // Asks the host for its sample rate, as hosts have always seen; the
  // engine's timing base stays the core's own. [main-thread]
  explicit Vst2Plugin(vst2::audioMasterCallback host);
  Vst2Plugin(const Vst2Plugin&) = delete;
  Vst2Plugin& operator=(const Vst2Plugin&) = delete;

  vst2::AEffect* effect() { return &effect_; }

  // effClose deletes this object. [main-thread] except effProcessEvents
  // [audio-thread], effSetProgram and effGetProgram [any-thread].
  vst2::intptr dispatch(vst2::int32 opcode, vst2::int32 index, vst2::intptr value, void* ptr, float opt);
  void process(float** inputs, float** outputs, vst2::int32 frames);           // [audio-thread]
  void processReplacing(float** inputs, float** outputs, vst2::int32 frames);  // [audio-thread]
  void setParameter(vst2::int32 index, float value);                           // [any-thread]
  float getParameter(vst2::int32 index);                                       // [any-thread]

 private:
  // The editor's link: the core's values; its edits stored in the core and
  // told to the host, audioMasterBeginEdit at the press, audioMasterAutomate
  // on each value, audioMasterEndEdit at the release. [main-thread]
  float value(int32_t slot) const override;
  void beginEdit(int32_t slot) override;
  void changeEdit(int32_t slot, float value) override;
  void endEdit(int32_t slot) override;

  // The editor's menu: the core's programs; a pick does what effSetProgram
  // does and asks the host to show it (audioMasterUpdateDisplay); a size
  // asks the host for a window of that size (audioMasterSizeWindow).
  int32_t currentProgram() const override { return core_.currentProgram(); }
  std::string programName(int32_t program) const override;
  void selectProgram(int32_t program) override;
  bool requestSize(int width, int height) override;

  vst2::intptr dispatchOpcode(vst2::int32 opcode, vst2::int32 index, vst2::intptr value, void* ptr, float opt);
  vst2::intptr callHost(vst2::int32 opcode, vst2::int32 index, vst2::intptr value, void* ptr, float opt);
  vst2::int32 processEvents(const vst2::VstEvents& events);
  void followHostTransport();
  bool outputProperties(vst2::int32 index, vst2::VstPinProperties& properties);
  static vst2::int32 canDo(const char* text);

  vst2::audioMasterCallback host_;
  vst2::AEffect effect_{};
  PluginCore core_;
  // Released before the core it refers to.
  Vst2Editor editor_{*this, *this};
};

}  // namespace torvix
