// The plug-in side of the VST 2 interface: owns the AEffect record and turns
// each dispatcher opcode into a virtual operation with the standard's name.
#pragma once

#include <atomic>

#include "core/vst2/AEffEditor.h"
#include "core/vst2/aeffect.h"

namespace vst2 {

class AudioEffect {
 public:
  AudioEffect(audioMasterCallback audioMaster, int32 numPrograms, int32 numParams);
  // Destroys the editor object; effClose ends here.
  virtual ~AudioEffect();
  AudioEffect(const AudioEffect&) = delete;
  AudioEffect& operator=(const AudioEffect&) = delete;

  AEffect* getAeffect() { return &cEffect; }

  // Routes one host request. Answers 0 and touches no pointer for every
  // opcode this plug-in does not handle.
  virtual intptr dispatcher(int32 opcode, int32 index, intptr value, void* ptr, float opt);

  // Life cycle. UI thread.
  virtual void open() {}
  virtual void close() {}
  virtual void suspend() {}
  virtual void resume() {}

  // Parameters. Any thread.
  virtual void setParameter(int32 index, float value) = 0;
  virtual float getParameter(int32 index) = 0;
  // setParameter, then tells the host so that it records the change.
  virtual void setParameterAutomated(int32 index, float value);
  virtual void getParameterLabel(int32 index, char* label) = 0;
  virtual void getParameterDisplay(int32 index, char* text) = 0;
  virtual void getParameterName(int32 index, char* text) = 0;
  virtual bool canParameterBeAutomated(int32 index) { return index >= 0 && index < cEffect.numParams; }

  // Programs. Any thread for setProgram; UI thread for names.
  virtual int32 getProgram() { return curProgram; }
  virtual void setProgram(int32 program) { curProgram = program; }
  virtual void setProgramName(char* name) = 0;
  virtual void getProgramName(char* name) = 0;
  virtual int32 getChunk(void** /*data*/, bool /*isPreset*/) { return 0; }

  // Audio. Audio thread.
  virtual void process(float** inputs, float** outputs, int32 sampleFrames) = 0;
  virtual void processReplacing(float** inputs, float** outputs, int32 sampleFrames) = 0;
  virtual float getVu() { return 0.0f; }
  virtual void setSampleRate(float rate) { sampleRate = rate; }
  virtual void setBlockSize(int32 size) { blockSize = size; }

  // Setup, from the plug-in's constructor.
  void setEditor(AEffEditor* editor);
  AEffEditor* getEditor() { return editor; }
  void setUniqueID(int32 id) { cEffect.uniqueID = id; }
  void setNumInputs(int32 inputs) { cEffect.numInputs = inputs; }
  void setNumOutputs(int32 outputs) { cEffect.numOutputs = outputs; }
  void canProcessReplacing(bool state) { setFlag(effFlagsCanReplacing, state); }
  void hasVu(bool state) { setFlag(effFlagsHasVu, state); }
  void canMono(bool state) { setFlag(effFlagsCanMono, state); }
  void isSynth(bool state) { setFlag(effFlagsIsSynth, state); }

  // Asks the host for its rate but keeps the stored one.
  float updateSampleRate();

 protected:
  intptr callHost(int32 opcode, int32 index, intptr value, void* ptr, float opt);
  void setFlag(int32 flag, bool state);

  audioMasterCallback audioMaster;
  AEffEditor* editor = nullptr;
  float sampleRate = 44100.0f;
  int32 blockSize = 1024;
  // Read by setParameter on any thread while setProgram may change it.
  std::atomic<int32> curProgram{0};
  AEffect cEffect{};
};

}  // namespace vst2
