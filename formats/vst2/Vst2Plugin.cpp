/*
 * Turns the calls a VST 2 host makes through its AEffect record into calls on the plug-in core and
 * the editor, and the editor's edits into host callbacks. The constructor fills the record and
 * stores this object in it, so that each function pointer finds its instance again through self.
 * Dispatcher calls pass through dispatch, which stops exceptions, into the opcode switch; audio
 * calls take the host's transport first and then render; parameter calls go straight to the core.
 * effClose ends the object and the record with it, so it must be the host's last call.
 */
#include "formats/vst2/Vst2Plugin.h"

#include <cstdio>
#include <cstring>

#include "base/HostEntry.h"
#include "formats/vst2/HostTime.h"
#include "formats/vst2/TextLimits.h"
#include "model/BoundedText.h"
#include "model/ParameterModel.h"
#include "model/ProductIdentity.h"

namespace torvix {
namespace {

using vst2::AEffect;
using vst2::int32;
using vst2::intptr;

constexpr int32 kUniqueId = product::kVst2UniqueId;
constexpr int32 kIdentity = vst2::fourCC('N', 'v', 'E', 'f');
constexpr int32 kVstVersion = 2200;
constexpr int32 kPlugCategoryEffect = 1;
// canDo compares a host's question with these whole and with case; an ability not listed here is
// denied.
constexpr const char* kCanDo[] = {"receiveVstEvents", "receiveVstMidiEvent", "receiveVstTimeInfo"};

// The instance behind the AEffect each of the host's five doors is called with.
Vst2Plugin& self(AEffect* effect) { return *static_cast<Vst2Plugin*>(effect->object); }

}  // namespace

Vst2Plugin::Vst2Plugin(vst2::audioMasterCallback host) : host_(host) {
  effect_.magic = vst2::kEffectMagic;
  effect_.dispatcher = hostEntry<&self, &Vst2Plugin::dispatch>;
  effect_.process = hostEntry<&self, &Vst2Plugin::process>;
  effect_.setParameter = hostEntry<&self, &Vst2Plugin::setParameter>;
  effect_.getParameter = hostEntry<&self, &Vst2Plugin::getParameter>;
  effect_.numPrograms = kProgramCount;
  effect_.numParams = kNumParams;
  effect_.numInputs = 2;
  effect_.numOutputs = 2;
  effect_.flags = vst2::effFlagsHasEditor | vst2::effFlagsCanMono | vst2::effFlagsCanReplacing;
  effect_.ioRatio = 1.0f;
  // self reads this pointer back on each call, so the object must stay where it is; a copied
  // record would still lead to the original.
  effect_.object = this;
  effect_.uniqueID = kUniqueId;
  effect_.version = product::kVersion;
  effect_.processReplacing = hostEntry<&self, &Vst2Plugin::processReplacing>;
  // Last, because callHost hands out the record's address: a host that reads the record from
  // inside the callback finds it complete.
  callHost(vst2::audioMasterGetSampleRate, 0, 0, nullptr, 0.0f);
}

// Without a callback the answer is 0, which requestSize reads as a refusal and followHostTransport
// as a stopped transport.
intptr Vst2Plugin::callHost(int32 opcode, int32 index, intptr value, void* ptr, float opt) {
  return host_ ? host_(&effect_, opcode, index, value, ptr, opt) : 0;
}

float Vst2Plugin::value(int32_t slot) const { return core_.parameter(slot); }

// Hosts record touch automation between the begin and the end of an edit.
void Vst2Plugin::beginEdit(int32_t slot) { callHost(vst2::audioMasterBeginEdit, slot, 0, nullptr, 0.0f); }

// Stored before the host is told, so that a host reading the parameter back from inside
// audioMasterAutomate gets the new value.
void Vst2Plugin::changeEdit(int32_t slot, float value) {
  core_.setParameter(slot, value);
  callHost(vst2::audioMasterAutomate, slot, 0, nullptr, value);
}

void Vst2Plugin::endEdit(int32_t slot) { callHost(vst2::audioMasterEndEdit, slot, 0, nullptr, 0.0f); }

std::string Vst2Plugin::programName(int32_t program) const {
  // Zeroed first: if the core writes nothing for this program, the result is an empty string.
  char name[vst2limits::kProgramName + 1] = {};
  core_.programName(program, name, sizeof name);
  return name;
}

// Shares the range check of the host's own effSetProgram: an index outside the programs changes
// nothing, though the host is still asked to refresh.
void Vst2Plugin::selectProgram(int32_t program) {
  dispatchOpcode(vst2::effSetProgram, 0, program, nullptr, 0.0f);
  callHost(vst2::audioMasterUpdateDisplay, 0, 0, nullptr, 0.0f);
}

// Any nonzero answer counts as consent; on false, Vst2Editor::open goes back to the size it
// reported before.
bool Vst2Plugin::requestSize(int width, int height) {
  return callHost(vst2::audioMasterSizeWindow, width, height, nullptr, 0.0f) != 0;
}

// Asked once per block, on the audio thread where hosts answer it; a host
// without a transport answers 0, which is a stopped one.
void Vst2Plugin::followHostTransport() {
  // The answer is the address of the host's record, carried as an integer. The record is copied
  // out at once and the address is not kept.
  const intptr answer = callHost(vst2::audioMasterGetTime, 0, kWantedTime, nullptr, 0.0f);
  vst2::VstTimeInfo time{};
  if (answer) std::memcpy(&time, reinterpret_cast<const void*>(answer), sizeof time);
  core_.followTransport(answer ? transportOf(time) : Transport{});
}

// Both render calls take the transport first, so that the core has this block's tempo and position
// before it renders.
void Vst2Plugin::process(float** inputs, float** outputs, int32 frames) {
  followHostTransport();
  core_.processAccumulating(inputs, outputs, frames);
}

void Vst2Plugin::processReplacing(float** inputs, float** outputs, int32 frames) {
  followHostTransport();
  core_.processReplacing(inputs, outputs, frames);
}

// Unlike changeEdit, this sends no audioMasterAutomate: the change came from the host, which would
// otherwise hear its own value back.
void Vst2Plugin::setParameter(int32 index, float value) { core_.setParameter(index, value); }

float Vst2Plugin::getParameter(int32 index) { return core_.parameter(index); }

int32 Vst2Plugin::processEvents(const vst2::VstEvents& events) {
  // The record declares two pointers but the host gives numEvents of them:
  // index the block through a pointer, never through the declared array.
  const vst2::VstEvent* const* list = events.events;
  for (int32 i = 0; i < events.numEvents; ++i) {
    const vst2::VstEvent* event = list[i];
    // The type is checked before the cast, since only a MIDI event has the layout read below. Null
    // entries and other types are passed over and the rest of the list still counts.
    if (!event || event->type != vst2::kVstMidiType) continue;
    const auto& midi = *reinterpret_cast<const vst2::VstMidiEvent*>(event);
    // Through uint8_t, so that a status byte of 0xB0 arrives as 176 and not as -80 where char is
    // signed.
    core_.midiMessage(static_cast<uint8_t>(midi.midiData[0]), static_cast<uint8_t>(midi.midiData[1]),
                      static_cast<uint8_t>(midi.midiData[2]));
  }
  return 1;
}

bool Vst2Plugin::outputProperties(int32 index, vst2::VstPinProperties& properties) {
  // Two outputs, as numOutputs says; index 0 gets a label ending in 1, index 1 one ending in 2.
  if (index < 0 || index > 1) return false;
  std::snprintf(properties.label, vst2limits::kPinLabel, "%s %d", product::kName, static_cast<int>(index + 1));
  properties.flags = vst2::kVstPinIsActive | vst2::kVstPinIsStereo;
  return true;
}

int32 Vst2Plugin::canDo(const char* text) {
  for (const char* candidate : kCanDo)
    if (std::strcmp(text, candidate) == 0) return 1;
  // VST 2 reads -1 as a plain no, whereas 0 would mean "don't know".
  return -1;
}

intptr Vst2Plugin::dispatch(int32 opcode, int32 index, intptr value, void* ptr, float opt) {
  // Nothing may unwind into the host: an editor that cannot get memory for
  // its window simply does not open.
  try {
    return dispatchOpcode(opcode, index, value, ptr, opt);
  } catch (...) {
    // The same answer as for an opcode the switch does not know.
    return 0;
  }
}

// What index, value, ptr and opt mean depends on the opcode. ptr may be null, so the cases that
// write through it check it first.
intptr Vst2Plugin::dispatchOpcode(int32 opcode, int32 index, intptr value, void* ptr, float opt) {
  char* text = static_cast<char*>(ptr);
  switch (opcode) {
    case vst2::effOpen:
      return 0;
    case vst2::effClose:
      // The host's record is a member and goes too. After this line no member may be touched, here
      // or in dispatch, which only passes the 0 on.
      delete this;
      return 0;
    case vst2::effSetProgram:
      // Checked at full width before narrowing: on a 64-bit host 4294967296 would otherwise be cut
      // to program 0.
      if (value >= 0 && value < kProgramCount) core_.selectProgram(static_cast<int32>(value));
      return 0;
    case vst2::effGetProgram:
      return core_.currentProgram();
    case vst2::effSetProgramName:
      if (text) core_.renameCurrentProgram(text);
      return 0;
    case vst2::effGetProgramName:
      if (text) core_.programName(core_.currentProgram(), text, vst2limits::kProgramName);
      return 0;
    case vst2::effGetParamLabel:
      // Empty because effGetParamDisplay already includes the unit; a host that joins the two
      // texts would show it twice.
      if (text) text[0] = '\0';
      return 0;
    case vst2::effGetParamDisplay:
      // The readout's text, unit included; empty for a slot without one.
      if (text) core_.parameterText(index, text, vst2limits::kParamDisplay);
      return 0;
    case vst2::effGetParamName:
      if (text) {
        // A slot without a host name gives null, which becomes an empty text, so the host's buffer
        // is written either way.
        const char* name = parameterHostName(index);
        copyText(text, name ? name : "", vst2limits::kParamName);
      }
      return 0;
    case vst2::effGetVu:
      return 0;
    case vst2::effSetSampleRate:
    case vst2::effSetBlockSize:
      // The engine keeps its own timing base and takes blocks of any size.
      return 0;
    case vst2::effMainsChanged:
      // Switched on: ask for MIDI, so that the host delivers control changes.
      if (value) callHost(vst2::audioMasterWantMidi, 0, 1, nullptr, 0.0f);
      return 0;
    case vst2::effEditGetRect:
      // ptr is the address of a pointer of the host's. It receives the editor's own rectangle,
      // which stays valid until effClose and is refilled on each request.
      if (!ptr) return 0;
      *static_cast<vst2::ERect**>(ptr) = editor_.rect();
      return 1;
    case vst2::effEditOpen:
      return editor_.open(ptr) ? 1 : 0;
    case vst2::effEditClose:
      editor_.close();
      return 0;
    case vst2::effEditIdle:
      editor_.idle();
      return 0;
    // The host passes the character in index, the virtual key in value and the modifier bits in
    // opt.
    case vst2::effEditKeyDown:
      return editor_.keyDown(index, value, opt) ? 1 : 0;
    case vst2::effEditKeyUp:
      return 0;  // every key acts as it goes down
    case vst2::effIdentify:
      return kIdentity;
    // No chunk is offered, in keeping with effect_.flags, which does not announce program chunks.
    case vst2::effGetChunk:
      return 0;
    case vst2::effProcessEvents:
      return ptr ? processEvents(*static_cast<const vst2::VstEvents*>(ptr)) : 0;
    case vst2::effCanBeAutomated:
      return parameterIsUsed(index) ? 1 : 0;
    case vst2::effString2Parameter: {
      // Hosts' text entry: the value is set only when the text is one.
      float parsed = 0.0f;
      if (!text || !core_.parameterFromText(index, {text, strnlen(text, vst2limits::kTypedValue)}, parsed)) return 0;
      core_.setParameter(index, parsed);
      return 1;
    }
    // index picks the program here, while effGetProgramName reads the current one.
    case vst2::effGetProgramNameIndexed:
      return text && core_.programName(index, text, vst2limits::kProgramName) ? 1 : 0;
    case vst2::effGetInputProperties:
      return 0;
    case vst2::effGetOutputProperties:
      return ptr && outputProperties(index, *static_cast<vst2::VstPinProperties*>(ptr)) ? 1 : 0;
    case vst2::effGetPlugCategory:
      return kPlugCategoryEffect;
    case vst2::effGetEffectName:
      if (!text) return 0;
      copyText(text, product::kName, vst2limits::kEffectName);
      return 1;
    case vst2::effGetVendorString:
      if (!text) return 0;
      copyText(text, product::kVendor, vst2limits::kVendor);
      return 1;
    case vst2::effGetProductString:
      if (!text) return 0;
      copyText(text, product::kName, vst2limits::kProduct);
      return 1;
    case vst2::effGetVendorVersion:
      return product::kVersion;
    case vst2::effCanDo:
      return text ? canDo(text) : -1;
    case vst2::effGetVstVersion:
      return kVstVersion;
    default:
      return 0;
  }
}

}  // namespace torvix
