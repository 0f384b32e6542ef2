/*
 * Connects the host interface to the engine. Host automation, program selection and MIDI
 * controllers all end in setParameter, which stores the clamped value in the engine and in the
 * current program, has the engine recompute and then refreshes the editor. Audio calls go straight
 * to the engine. The constructor must create the programs and initialise the engine before it
 * applies the first preset.
 */
#include <cstdio>
#include <cstring>

#include "core/ParameterTable.h"
#include "core/Presets.h"
#include "core/uPlugin.h"
#include "editor/APluginEditor.h"
#include "engine/numeric.h"

namespace torvix {
namespace {

constexpr int32_t kUniqueId = vst2::fourCC('s', 'P', 'S', 'S');
constexpr const char* kEffectName = "Torvix";
constexpr const char* kVendor = "Quillmox";
constexpr const char* kProduct = "Torvix";
constexpr const char* kCanDo[] = {"receiveVstEvents", "receiveVstMidiEvent", "receiveVstTimeInfo"};

}  // namespace

APlugin::APlugin(vst2::audioMasterCallback master)
    : AudioEffectX(master, kNumPrograms, kNumParams) {
  // setProgram and setParameter dereference these without a check, so all of them must exist
  // before the preset loop.
  for (int32_t i = kNumPrograms - 1; i >= 0; --i) programs[i] = std::make_unique<APluginProgram>();
  suspend();
  setEditor(new APluginEditor(this));
  hasVu(false);
  setNumInputs(2);
  setNumOutputs(2);
  canMono(true);
  canProcessReplacing(true);
  isSynth(false);
  setUniqueID(kUniqueId);
  // The engine's timing base is taken once, before any program is applied.
  engine.initialise(updateSampleRate());
  // setProgram comes first in each pass because setParameter and setProgramName write to the
  // current program; the preset would otherwise land in the one before. The loop leaves the last
  // program selected.
  for (int32_t p = 0; p < kNumPrograms; ++p) {
    setProgram(p);
    for (int32_t slot = 0; slot < kNamedParams; ++slot) setParameter(slot, kPresets[p].values[slot]);
    // The cast only satisfies the interface's char* parameter; the override just passes the text
    // on to be assigned.
    setProgramName(const_cast<char*>(kPresets[p].name));
  }
}

APlugin::~APlugin() {
  // The editor may still hold a window that refers to this object.
  delete editor;
  // The base destructor deletes this pointer too, so it must be null by then.
  editor = nullptr;
}

void APlugin::refreshEditor() {
  if (editor) editor->update();
}

// The limit is kSlotCount, not kNumParams, because MIDI controllers address slots by their own
// numbering. An index outside it is ignored.
void APlugin::setParameter(int32_t index, float value) {
  if (index < 0 || index >= kSlotCount) return;
  const float v = clampParameter(value);
  params[index].store(v, std::memory_order_relaxed);
  programs[curProgram.load(std::memory_order_relaxed)]->fvar[index].store(v, std::memory_order_relaxed);
  // Must follow the store, since the engine computes from params.
  engine.recompute();
  refreshEditor();
}

float APlugin::getParameter(int32_t index) {
  if (index < 0 || index >= kNumParams) return 0.0f;
  return params[index].load(std::memory_order_relaxed);
}

void APlugin::process(float** inputs, float** outputs, int32_t sampleFrames) {
  engine.process(inputs, outputs, sampleFrames);
}

void APlugin::processReplacing(float** inputs, float** outputs, int32_t sampleFrames) {
  engine.processReplacing(inputs, outputs, sampleFrames);
}

void APlugin::setProgram(int32_t program) {
  if (program < 0 || program >= kNumPrograms) return;
  // Has to change before the loop: setParameter also writes to the current program, so the new
  // values would otherwise overwrite the program being left. This way each value is written back
  // to where it came from.
  curProgram.store(program, std::memory_order_relaxed);
  const APluginProgram& selected = *programs[program];
  for (int32_t slot = 0; slot < kAppliedSlots; ++slot)
    setParameter(slot, selected.fvar[slot].load(std::memory_order_relaxed));
  if (!editorClosed.load()) refreshEditor();
}

void APlugin::setProgramName(char* name) {
  programs[curProgram.load()]->name.assign(name);
  if (!editorClosed.load()) refreshEditor();
}

void APlugin::getProgramName(char* name) {
  // A stored name may be longer than the host's buffer, so the copy is bounded by the host's size,
  // not by the storage.
  programs[curProgram.load()]->name.copyTo(name, kProgramNameCapacity);
}

bool APlugin::getProgramNameIndexed(int32_t /*category*/, int32_t index, char* text) {
  if (index < 0 || index >= kNumPrograms) return false;
  programs[index]->name.copyTo(text, kProgramNameCapacity);
  return true;
}

void APlugin::getParameterLabel(int32_t /*index*/, char* label) { label[0] = '\0'; }

// Value texts exist only in the editor's readout.
void APlugin::getParameterDisplay(int32_t /*index*/, char* /*text*/) {}

void APlugin::getParameterName(int32_t index, char* text) {
  // An index without a table row leaves the host's buffer untouched.
  if (index < 0 || index >= kNamedParams) return;
  copyText(text, kParameterTable[index].hostName, kParamNameCapacity);
}

float APlugin::getVu() { return 0.0f; }

void APlugin::suspend() {}

void APlugin::resume() { wantEvents(1); }

void APlugin::handleMidi(const vst2::VstMidiEvent& event) {
  // midiData goes through uint8_t because a signed char would turn bytes above 0x7F negative and
  // let them pass the range tests below.
  const auto status = static_cast<uint8_t>(event.midiData[0]);
  const auto controller = static_cast<uint8_t>(event.midiData[1]);
  const auto data = static_cast<uint8_t>(event.midiData[2]);
  // Data bytes have the top bit clear; anything else is not a control change.
  if ((status & 0xF0) != 0xB0 || controller > 0x7F || data > 0x7F) return;
  // The mask above ignores the channel, so all 16 channels act alike. Controller 0 sets slot 32
  // and controller 127 asks for slot 159; setParameter drops any slot past its range. Data 64
  // gives 0.504 and 127 gives exactly 1.
  setParameter(controller + 32, static_cast<float>(data) / 127.0f);
}

int32_t APlugin::processEvents(vst2::VstEvents* events) {
  // The record declares two pointers but the host gives numEvents of them:
  // index the block through a pointer, never through the declared array.
  const vst2::VstEvent* const* list = events->events;
  for (int32_t i = 0; i < events->numEvents; ++i) {
    const vst2::VstEvent* event = list[i];
    if (!event || event->type != vst2::kVstMidiType) continue;
    // The type test above makes this cast valid: a MIDI event begins with the same header fields
    // as the general event.
    handleMidi(*reinterpret_cast<const vst2::VstMidiEvent*>(event));
    refreshEditor();
  }
  return 1;
}

bool APlugin::getOutputProperties(int32_t index, vst2::VstPinProperties* properties) {
  if (index < 0 || index > 1) return false;
  // Pins count from 0 but labels from 1, so index 0 is named "Torvix 1".
  std::snprintf(properties->label, kPinLabelCapacity, "Torvix %d", static_cast<int>(index + 1));
  properties->flags = vst2::kVstPinIsActive | vst2::kVstPinIsStereo;
  return true;
}

bool APlugin::getEffectName(char* name) {
  copyText(name, kEffectName, kEffectNameCapacity);
  return true;
}

bool APlugin::getVendorString(char* text) {
  copyText(text, kVendor, kVendorCapacity);
  return true;
}

bool APlugin::getProductString(char* text) {
  copyText(text, kProduct, kProductCapacity);
  return true;
}

int32_t APlugin::getVendorVersion() { return 1; }

int32_t APlugin::canDo(char* text) {
  // The match is exact and case-sensitive; any other text is answered with -1, a definite no.
  for (const char* candidate : kCanDo)
    if (std::strcmp(text, candidate) == 0) return 1;
  return -1;
}

}  // namespace torvix
