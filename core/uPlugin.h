// The plug-in's classes: one APlugin per instance, owning its programs, its
// parameter values, the engine and (through the base) the editor bridge.
#pragma once

#include <atomic>
#include <memory>

#include "core/TextLimits.h"
#include "core/vst2/AudioEffectX.h"
#include "engine/Engine.h"
#include "plugin/SharedName.h"

namespace torvix {

inline constexpr int32_t kNumPrograms = 8;

class APluginProgram {
 public:
  APluginProgram();
  // Written by setParameter on whichever thread the host uses.
  SharedFloat fvar[kSlotCount]{};
  // Renamed on the UI thread, read on any.
  SharedName name;
};

class APlugin : public vst2::AudioEffectX {
 public:
  explicit APlugin(vst2::audioMasterCallback master);
  ~APlugin() override;

  // Any thread: host automation, program selection, the editor's sliders.
  void setParameter(int32_t index, float value) override;
  float getParameter(int32_t index) override;
  // Audio thread.
  void process(float** inputs, float** outputs, int32_t sampleFrames) override;
  void processReplacing(float** inputs, float** outputs, int32_t sampleFrames) override;
  // Any thread.
  void setProgram(int32_t program) override;
  // UI thread.
  void setProgramName(char* name) override;
  void getProgramName(char* name) override;
  void getParameterLabel(int32_t index, char* label) override;
  void getParameterDisplay(int32_t index, char* text) override;
  void getParameterName(int32_t index, char* text) override;
  float getVu() override;
  void suspend() override;
  void resume() override;
  // Audio thread, usually.
  int32_t processEvents(vst2::VstEvents* events) override;
  bool getProgramNameIndexed(int32_t category, int32_t index, char* text) override;
  bool getOutputProperties(int32_t index, vst2::VstPinProperties* properties) override;
  bool getEffectName(char* name) override;
  bool getVendorString(char* text) override;
  bool getProductString(char* text) override;
  int32_t getVendorVersion() override;
  int32_t canDo(char* text) override;

  Engine engine;
  // The current values; the engine reads them, the editor bridge mirrors them.
  SharedFloat (&params)[kSlotCount] = engine.params;
  // Set while no editor window may receive values; see the editor bridge.
  std::atomic<bool> editorClosed{false};

 private:
  void refreshEditor();
  void handleMidi(const vst2::VstMidiEvent& event);

  std::unique_ptr<APluginProgram> programs[kNumPrograms];
};

}  // namespace torvix
