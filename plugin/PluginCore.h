// The plug-in without any plug-in format: parameter values, programs and
// their names, MIDI controllers and the engine of one instance. Format
// adapters (formats/) translate their host's calls into these and nothing
// else; the core knows no host, no format and no window.
//
// Thread tags: [audio-thread] the host's processing thread; [main-thread]
// the thread the host creates the instance and its editor on; [any-thread]
// any of these, concurrently (values are atomics with relaxed order).
//
// The floating-point environment: every call from a host computes in the
// plug-in's own (base/FloatEnvironment.h), which each format adapter sets
// around its entry points; the core sets nothing itself. (The engine's
// FlushToZero only serves callers outside an adapter, such as the tests.)
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/Engine.h"
#include "engine/Transport.h"
#include "model/Parameters.h"
#include "model/Presets.h"
#include "model/SweepSync.h"
#include "plugin/Program.h"

namespace torvix {

class PluginCore {
 public:
  // The engine's timing base, whatever rate a host reports.
  static constexpr float kTimingRate = 44100.0f;

  // Every program holds its preset, the start program is selected. Needs no
  // host. A few KB; the engine's delay lines are zero pages of their own
  // (engine/ZeroPages.h), which a stage takes only once it runs.
  // [main-thread]
  PluginCore();
  PluginCore(const PluginCore&) = delete;
  PluginCore& operator=(const PluginCore&) = delete;

  // --- Parameters: slots 0..kSlotCount - 1; any other slot is ignored.
  // Clamps (above 1 is 1, below 0 or NaN is 0), stores into the current values
  // and the current program, and recomputes the engine. [any-thread]
  void setParameter(int32_t slot, float value);
  // The current value of a host parameter (0..kNumParams - 1); 0 for any
  // other slot. [any-thread]
  float parameter(int32_t slot) const;
  // The readout's text of slot's current value ("-35.1dB", "Off", ...), with
  // the user's decimal separator, as it reads in the current sweep mode
  // (a note length for a speed in Tempo); empty for a slot without a row in
  // the model. At most 7 characters. [any-thread]
  size_t parameterText(int32_t slot, char* out, size_t capacity) const;
  // The same text for any value of slot, as it would read were it the
  // current one (clamped as setParameter would). [any-thread]
  size_t valueText(int32_t slot, float value, char* out, size_t capacity) const;
  // The value whose text is `text`, as a host's text entry gives it: with or
  // without its unit, '.', ',' or the user's separator (model/ValueFromText.h).
  // False, value untouched, for text that is no value of slot. Sets nothing.
  // [any-thread]
  bool parameterFromText(int32_t slot, std::string_view text, float& value) const;

  // --- Programs: 0..kProgramCount - 1; any other index is ignored.
  // Makes program the current one and applies its first kAppliedSlots
  // values. [any-thread]
  void selectProgram(int32_t program);
  // Selects program with the factory's values and name put back, as a new
  // instance has it (slots without a preset value keep what they hold).
  // Allocates nothing; the name waits only for a rename under way on another
  // thread. [any-thread] (VST 3 takes a program change at its frame, on the
  // audio thread)
  void loadFactoryProgram(int32_t program);
  int32_t currentProgram() const { return current_.load(std::memory_order_relaxed); }  // [any-thread]
  // Keeps up to 63 characters of name, read no further. [main-thread]
  void renameCurrentProgram(const char* name);
  // Copies program's name into out, cut to capacity - 1 characters and
  // terminated; false (out untouched) for an index out of range. The name
  // comes whole, as it was before or after a rename under way; no lock, no
  // allocation. [any-thread]
  bool programName(int32_t program, char* out, size_t capacity) const;

  // --- The whole bank, for formats that save and restore it themselves.
  // A program's stored value of a host parameter (0..kNumParams - 1); 0 for
  // any other program or slot. [any-thread]
  float programValue(int32_t program, int32_t slot) const;
  // Stores a clamped value into a program of the bank without selecting it:
  // the current values stay as they are. Other programs and slots are
  // ignored. [main-thread]
  void storeProgramValue(int32_t program, int32_t slot, float value);
  // renameCurrentProgram for any program of the bank. [main-thread]
  void renameProgram(int32_t program, const char* name);

  // --- Audio: two input and two output channels, any frame count (0 or
  // less does nothing), inputs and outputs may be the same memory.
  // Outputs are replaced. [audio-thread]
  void processReplacing(const float* const* inputs, float* const* outputs, int32_t frames);
  // The same for frames from..until of a host's block, whose unsigned
  // 32-bit count may be beyond the engine's signed one: rendered in pieces.
  // Nothing for until <= from. [audio-thread]
  void processBlockRange(const float* const* inputs, float* const* outputs, uint32_t from, uint32_t until);
  // Results are added to what the outputs hold. [audio-thread]
  void processAccumulating(const float* const* inputs, float* const* outputs, int32_t frames);
  // Forgets what the instance has heard (delay lines, levels, sweep
  // positions); values and programs stay. For hosts that reset an instance
  // on a jump or restart of playback. [audio-thread]
  void clearAudioHistory() { engine_.clearHistory(); }

  // --- The host's transport at the first frame of the next block, from a
  // format's adapter before each block (and wherever a format reports a
  // change inside one, before the frames after it). In Song and Tempo sync a
  // start of playback forgets what the instance heard, so that every render
  // from one song position gives the same bits. [audio-thread]
  void followTransport(const Transport& transport);

  // --- MIDI: one short message. A control change on any channel sets slot
  // kFirstControllerSlot + controller to data / 127; everything else is
  // ignored. [audio-thread]
  void midiMessage(uint8_t status, uint8_t data1, uint8_t data2);

  // What the sweeps follow now. [any-thread]
  SweepSync sweepSync() const;

  // The engine, for tests that compare its state. [main-thread]
  const Engine& engine() const { return engine_; }

 private:
  Engine engine_;
  Program programs_[kProgramCount];
  // Read by setParameter on any thread while selectProgram may change it.
  std::atomic<int32_t> current_{kStartProgram};
  bool playing_ = false;  // the last transport's, audio thread only
  // The user's decimal separator, read once when the core is made.
  const char separator_;
};

}  // namespace torvix
