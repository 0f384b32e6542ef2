/*
 * Keeps two sets of parameter values in step: the engine's live ones, which readouts and
 * processing use, and the bank's, which a later program selection brings back. setParameter writes
 * both, and program selection, factory loading and MIDI controllers all go through it.
 * storeProgramValue writes the bank alone. Audio calls go straight to the engine, with the
 * transport handed over before the frames it applies to.
 */
#include "plugin/PluginCore.h"

#include <algorithm>

#include "model/Numeric.h"
#include "model/ParameterModel.h"
#include "model/SweepSync.h"
#include "model/UserDecimalSeparator.h"
#include "model/ValueFromText.h"

namespace torvix {
PluginCore::PluginCore() : separator_(userDecimalSeparator()) {
  engine_.initialise(kTimingRate);
  // Filled directly, because setParameter would reach only the current program. The engine gets
  // its values from the selection at the end, once the bank is complete.
  for (int32_t p = 0; p < kProgramCount; ++p) {
    for (int32_t slot = 0; slot < kNamedParams; ++slot)
      programs_[p].values[slot].store(clampParameter(kPresets[p].values[slot]), std::memory_order_relaxed);
    programs_[p].name.assign(kPresets[p].name);
  }
  selectProgram(kStartProgram);
}

void PluginCore::setParameter(int32_t slot, float value) {
  if (slot < 0 || slot >= kSlotCount) return;
  engine_.setParameter(slot, value);
  // The engine is given the raw value, so the bank's copy is clamped here separately.
  programs_[current_.load(std::memory_order_relaxed)].values[slot].store(clampParameter(value),
                                                                         std::memory_order_relaxed);
}

float PluginCore::parameter(int32_t slot) const {
  if (slot < 0 || slot >= kNumParams) return 0.0f;
  return engine_.params[slot].load(std::memory_order_relaxed);
}

size_t PluginCore::parameterText(int32_t slot, char* out, size_t capacity) const {
  return valueText(slot, parameter(slot), out, capacity);
}

size_t PluginCore::valueText(int32_t slot, float value, char* out, size_t capacity) const {
  // The value as the slot would store it: clamped.
  return parameterValueText(slot, clampParameter(value), out, capacity, separator_, sweepSync());
}

// The sweep mode is part of the reading: text for a speed is taken as a note length in Tempo, so
// the same text can give another result after a mode change.
bool PluginCore::parameterFromText(int32_t slot, std::string_view text, float& value) const {
  return parameterValueFromText(slot, text, separator_, value, sweepSync());
}

SweepSync PluginCore::sweepSync() const {
  return static_cast<SweepSync>(engine_.sweepSync.load(std::memory_order_relaxed));
}

void PluginCore::selectProgram(int32_t program) {
  if (program < 0 || program >= kProgramCount) return;
  // Must precede the loop: setParameter writes into the current program, so a later switch would
  // overwrite the program being left with the new one's values. This way each value is stored back
  // where it came from.
  current_.store(program, std::memory_order_relaxed);
  const Program& selected = programs_[program];
  for (int32_t slot = 0; slot < kAppliedSlots; ++slot)
    setParameter(slot, selected.values[slot].load(std::memory_order_relaxed));
}

void PluginCore::loadFactoryProgram(int32_t program) {
  if (program < 0 || program >= kProgramCount) return;
  const Preset& preset = kPresets[static_cast<size_t>(program)];
  // Selecting first makes the preset values and the name below land in this program.
  selectProgram(program);
  for (int32_t slot = 0; slot < kNamedParams; ++slot) setParameter(slot, preset.values[slot]);
  // Every factory program lets the sweeps run free.
  setParameter(ParamSweepSync, sweepSyncValue(SweepSync::Free));
  renameCurrentProgram(preset.name);
}

void PluginCore::renameCurrentProgram(const char* name) { renameProgram(currentProgram(), name); }

void PluginCore::renameProgram(int32_t program, const char* name) {
  if (program < 0 || program >= kProgramCount) return;
  programs_[program].name.assign(name);
}

float PluginCore::programValue(int32_t program, int32_t slot) const {
  if (program < 0 || program >= kProgramCount || slot < 0 || slot >= kNumParams) return 0.0f;
  return programs_[program].values[slot].load(std::memory_order_relaxed);
}

void PluginCore::storeProgramValue(int32_t program, int32_t slot, float value) {
  if (program < 0 || program >= kProgramCount || slot < 0 || slot >= kNumParams) return;
  // The engine is not told, even if program is the current one; the value is heard once the
  // program is selected.
  programs_[program].values[slot].store(clampParameter(value), std::memory_order_relaxed);
}

bool PluginCore::programName(int32_t program, char* out, size_t capacity) const {
  if (program < 0 || program >= kProgramCount) return false;
  programs_[program].name.copyTo(out, capacity);
  return true;
}

void PluginCore::processReplacing(const float* const* inputs, float* const* outputs, int32_t frames) {
  engine_.processReplacing(inputs, outputs, frames);
}

void PluginCore::processBlockRange(const float* const* inputs, float* const* outputs, uint32_t from, uint32_t until) {
  constexpr uint32_t kPiece = 1u << 30;
  for (uint32_t done = from; done < until;) {
    // With from 0 and until 3000000000 the pieces are 1073741824, 1073741824 and 852516352 frames,
    // each within int32_t. As n never exceeds what is left, done ends exactly at until and cannot
    // wrap.
    const uint32_t n = std::min(until - done, kPiece);
    const float* in[2] = {inputs[0] + done, inputs[1] + done};
    float* out[2] = {outputs[0] + done, outputs[1] + done};
    engine_.processReplacing(in, out, static_cast<int32_t>(n));
    done += n;
  }
}

void PluginCore::processAccumulating(const float* const* inputs, float* const* outputs, int32_t frames) {
  engine_.process(inputs, outputs, frames);
}

void PluginCore::followTransport(const Transport& transport) {
  // Compared before playing_ is overwritten, so only the change from stopped to playing counts,
  // not every block while playing.
  const bool starts = transport.playing && !playing_;
  playing_ = transport.playing;
  // Clearing also forgets sweep positions, so it comes before the engine receives the new
  // transport.
  if (starts && sweepSync() != SweepSync::Free) engine_.clearHistory();
  engine_.followTransport(transport);
}

void PluginCore::midiMessage(uint8_t status, uint8_t data1, uint8_t data2) {
  // Data bytes have the top bit clear; anything else is not a control change.
  if ((status & 0xF0) != 0xB0 || data1 > 0x7F || data2 > 0x7F) return;
  // Controller 7 with data 64 sets slot kFirstControllerSlot + 7 to about 0.504; data 127 gives
  // exactly 1. The value is also kept in the current program.
  setParameter(kFirstControllerSlot + data1, static_cast<float>(data2) / 127.0f);
}

}  // namespace torvix
