/*
 * Turns the host's opcodes into calls of the virtual methods a plug-in overrides, and sends the
 * host the request for events. Text, pin and event opcodes reach an override only with a non-null
 * pointer; opcodes without a case here go on to AudioEffect.
 */
#include "core/vst2/AudioEffectX.h"

namespace vst2 {

void AudioEffectX::wantEvents(int32 filter) { callHost(audioMasterWantMidi, 0, filter, nullptr, 0.0f); }

intptr AudioEffectX::dispatcher(int32 opcode, int32 index, intptr value, void* ptr, float opt) {
  char* text = static_cast<char*>(ptr);
  switch (opcode) {
    case effProcessEvents:
      return ptr ? processEvents(static_cast<VstEvents*>(ptr)) : 0;
    case effCanBeAutomated:
      return canParameterBeAutomated(index) ? 1 : 0;
    case effGetProgramNameIndexed:
      // value carries the category and index passes through unchanged. && binds tighter than ?:,
      // so a null text answers 0 without the call.
      return text && getProgramNameIndexed(static_cast<int32>(value), index, text) ? 1 : 0;
    case effGetInputProperties:
      return ptr && getInputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
    case effGetOutputProperties:
      return ptr && getOutputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
    case effGetPlugCategory:
      return getPlugCategory();
    case effGetEffectName:
      return text && getEffectName(text) ? 1 : 0;
    case effGetVendorString:
      return text && getVendorString(text) ? 1 : 0;
    case effGetProductString:
      return text && getProductString(text) ? 1 : 0;
    case effGetVendorVersion:
      return getVendorVersion();
    case effCanDo:
      // In VST a canDo answer of -1 is a plain no, while 0 means don't know.
      return text ? canDo(text) : -1;
    case effGetVstVersion:
      return getVstVersion();
    default:
      return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
  }
}

}  // namespace vst2
