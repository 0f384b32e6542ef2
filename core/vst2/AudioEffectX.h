// The VST 2.x extensions of the base: names, pins, capabilities, events.
#pragma once

#include "core/vst2/AudioEffect.h"

namespace vst2 {

class AudioEffectX : public AudioEffect {
 public:
  using AudioEffect::AudioEffect;

  intptr dispatcher(int32 opcode, int32 index, intptr value, void* ptr, float opt) override;

  // Audio thread (usually). ptr is never null here.
  virtual int32 processEvents(VstEvents* events) = 0;
  virtual bool getProgramNameIndexed(int32 category, int32 index, char* text) = 0;
  virtual bool getInputProperties(int32 /*index*/, VstPinProperties* /*properties*/) { return false; }
  virtual bool getOutputProperties(int32 index, VstPinProperties* properties) = 0;
  virtual bool getEffectName(char* name) = 0;
  virtual bool getVendorString(char* text) = 0;
  virtual bool getProductString(char* text) = 0;
  virtual int32 getVendorVersion() = 0;
  virtual int32 canDo(char* text) = 0;
  virtual int32 getVstVersion() { return 2200; }
  virtual int32 getPlugCategory() { return 0; }

  // Sends audioMasterWantMidi so that the host delivers MIDI events.
  void wantEvents(int32 filter = 1);
};

}  // namespace vst2
