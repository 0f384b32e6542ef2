/*
 * Translates the host's C calls into virtual calls on the plug-in object. The constructor fills
 * the AEffect record with the static entry functions and a pointer to the object; each entry sets
 * up the floating-point environment, recovers the object from the record and forwards the call.
 * Requests other than audio and parameter access arrive as opcodes and are sorted out in
 * dispatcher. The record lives inside the object, so both end together on effClose.
 */
#include "core/vst2/AudioEffect.h"

#include "engine/FloatEnvironment.h"

namespace vst2 {
namespace {

// object passes through void*, so it must be cast back to the type it was stored as, AudioEffect*,
// and not to a derived class.
AudioEffect* self(AEffect* effect) { return static_cast<AudioEffect*>(effect->object); }

// Every entry computes in the plug-in's floating-point environment, not the
// host's.

intptr VST_CALL dispatchEntry(AEffect* effect, int32 opcode, int32 index, intptr value, void* ptr,
                              float opt) {
  const torvix::FloatEnvironment environment;
  // Nothing may unwind into the host: an editor that cannot get memory for
  // its window simply does not open.
  try {
    // After effClose the object and its AEffect record no longer exist, so nothing may use effect
    // once this call returns.
    return self(effect)->dispatcher(opcode, index, value, ptr, opt);
  } catch (...) {
    return 0;
  }
}

void VST_CALL processEntry(AEffect* effect, float** inputs, float** outputs, int32 frames) {
  const torvix::FloatEnvironment environment;
  self(effect)->process(inputs, outputs, frames);
}

void VST_CALL processReplacingEntry(AEffect* effect, float** inputs, float** outputs,
                                    int32 frames) {
  const torvix::FloatEnvironment environment;
  self(effect)->processReplacing(inputs, outputs, frames);
}

void VST_CALL setParameterEntry(AEffect* effect, int32 index, float value) {
  const torvix::FloatEnvironment environment;
  self(effect)->setParameter(index, value);
}

float VST_CALL getParameterEntry(AEffect* effect, int32 index) {
  const torvix::FloatEnvironment environment;
  return self(effect)->getParameter(index);
}

}  // namespace

AudioEffect::AudioEffect(audioMasterCallback master, int32 numPrograms, int32 numParams)
    : audioMaster(master) {
  cEffect.magic = kEffectMagic;
  cEffect.dispatcher = dispatchEntry;
  cEffect.process = processEntry;
  cEffect.setParameter = setParameterEntry;
  cEffect.getParameter = getParameterEntry;
  cEffect.numPrograms = numPrograms;
  cEffect.numParams = numParams;
  // These channel counts and the ID below are defaults; a derived constructor replaces them
  // through the setters.
  cEffect.numInputs = 1;
  cEffect.numOutputs = 2;
  cEffect.ioRatio = 1.0f;
  cEffect.object = this;
  cEffect.uniqueID = fourCC('N', 'o', 'E', 'f');
  cEffect.version = 1;
  cEffect.processReplacing = processReplacingEntry;
}

// A derived class that deletes the editor earlier must set the pointer to null, which makes this
// delete harmless.
AudioEffect::~AudioEffect() { delete editor; }

void AudioEffect::setFlag(int32 flag, bool state) {
  if (state) {
    cEffect.flags |= flag;
  } else {
    cEffect.flags &= ~flag;
  }
}

// Takes ownership of newEditor, and keeps the host-visible flag in step with the pointer. An
// editor set earlier is not deleted here.
void AudioEffect::setEditor(AEffEditor* newEditor) {
  editor = newEditor;
  setFlag(effFlagsHasEditor, editor != nullptr);
}

intptr AudioEffect::callHost(int32 opcode, int32 index, intptr value, void* ptr, float opt) {
  // Without a host callback each request is answered with 0.
  return audioMaster ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}

void AudioEffect::setParameterAutomated(int32 index, float value) {
  // The value is stored before the host is told, so a host that reads it back from within the
  // callback gets the new one.
  setParameter(index, value);
  callHost(audioMasterAutomate, index, 0, nullptr, value);
}

float AudioEffect::updateSampleRate() {
  // The answer is dropped: the result is 44100 until effSetSampleRate stores another rate.
  callHost(audioMasterGetSampleRate, 0, 0, nullptr, 0.0f);
  return sampleRate;
}

intptr AudioEffect::dispatcher(int32 opcode, int32 index, intptr value, void* ptr, float opt) {
  char* text = static_cast<char*>(ptr);
  switch (opcode) {
    case effOpen:
      open();
      return 0;
    case effClose:
      close();
      // No member may be touched after this, hence the constant result.
      delete this;
      return 0;
    case effSetProgram:
      // The range is tested at full pointer width before narrowing; on a 64-bit build 4294967296
      // would otherwise become program 0.
      if (value >= 0 && value < cEffect.numPrograms) setProgram(static_cast<int32>(value));
      return 0;
    case effGetProgram:
      return getProgram();
    case effSetProgramName:
      if (text) setProgramName(text);
      return 0;
    case effGetProgramName:
      if (text) getProgramName(text);
      return 0;
    case effGetParamLabel:
      if (text) getParameterLabel(index, text);
      return 0;
    case effGetParamDisplay:
      if (text) getParameterDisplay(index, text);
      return 0;
    case effGetParamName:
      if (text) getParameterName(index, text);
      return 0;
    case effGetVu:
      // Scales to a 16-bit range: 1.0 gives 32767, and 0.5 gives 16383 because the fraction is cut
      // off.
      return static_cast<intptr>(getVu() * 32767.0f);
    case effSetSampleRate:
      setSampleRate(opt);
      return 0;
    case effSetBlockSize:
      setBlockSize(static_cast<int32>(value));
      return 0;
    case effMainsChanged:
      if (value) {
        resume();
      } else {
        suspend();
      }
      return 0;
    case effEditGetRect:
      // A missing editor or null pointer yields 0, the same answer as a failed getRect.
      return editor && ptr ? editor->getRect(static_cast<ERect**>(ptr)) : 0;
    case effEditOpen:
      return editor ? editor->open(ptr) : 0;
    case effEditClose:
      if (editor) editor->close();
      return 0;
    case effEditIdle:
      if (editor) editor->idle();
      return 0;
    case effIdentify:
      return fourCC('N', 'v', 'E', 'f');
    case effGetChunk:
      // A nonzero index asks for the single current program, zero for the whole bank.
      return ptr ? getChunk(static_cast<void**>(ptr), index != 0) : 0;
    default:
      return 0;
  }
}

}  // namespace vst2
