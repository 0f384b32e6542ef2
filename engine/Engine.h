// The fast engine of one plug-in instance: the parameter mapping and the
// signal path, scheduled for speed (Chain.h says how). Knows nothing of
// plug-in formats or windows. ReferenceEngine.h is the plain one it must
// match bit for bit; AudioEngine.h is what both offer.
#pragma once

#include <cstdint>

#include "engine/EngineState.h"
#include "engine/Transport.h"
#include "engine/VectorWidth.h"

namespace torvix {

class Engine : public EngineState {
 public:
  // Fills the constants of the gain law, takes the engine's timing base and
  // chooses the vector width (widthForNewInstance). Everything else keeps the
  // zero of construction. [main-thread]
  void initialise(float rate);

  // The width the stage chain runs at. limitWidth only ever narrows it, so it
  // stays one the processor runs; every width gives the same bits.
  VectorWidth vectorWidth() const { return width; }
  void limitWidth(VectorWidth limit) { width = limit < width ? limit : width; }

  // Clamps value (above 1 is 1, below 0 or NaN is 0), stores it in slot
  // (0..kSlotCount - 1) and recomputes. Allocates nothing. [any-thread]
  void setParameter(int32_t slot, float value);

  // Recomputes every derived field from params, whatever changed. [any-thread]
  void recompute();

  // Forgets everything the engine has heard: delay lines, levels, gains,
  // sweep positions and the stage settings that follow from them. Values and
  // what they derive stay, so the next block sounds as a new instance with
  // these values would. Clears the lines of the stages that have run, 128 KB
  // a stage; those of stages never run are still untouched zero pages.
  // [audio-thread]
  void clearHistory();

  // The host's transport at the first frame of the next block; the sweeps
  // follow it as their mode says. [audio-thread]
  void followTransport(const Transport& transport) { songClock.follow(transport, engineRate); }

  // The two host audio routines. Two input and two output channels; input and
  // output may be the same memory; frames <= 0 does nothing. [audio-thread]
  void processReplacing(const float* const* inputs, float* const* outputs, int32_t frames);
  void process(const float* const* inputs, float* const* outputs, int32_t frames);

 private:
  template <bool kAccumulate>
  void run(const float* const* inputs, float* const* outputs, int32_t frames);
  template <bool kAccumulate>
  void runChunk(const float* const* inputs, float* const* outputs, int32_t frames);
  // Stages 0..last over `frames` frames whose mono sums are in stage 0's line;
  // `first` is the unmasked counter of the first frame.
  void runChain(int32_t first, int32_t frames, int32_t last, float threshold);

  VectorWidth width = VectorWidth::Sse2;
  // Stages 0..stagesRun - 1 have written their lines.
  int32_t stagesRun = 0;
};

}  // namespace torvix
