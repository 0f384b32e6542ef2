// The plain engine: frame by frame, one statement per step of the signal
// path in its own order, written to be read and trusted rather than to be
// fast. The fast engine must produce the same bits; the bit-exact tests and
// the benchmark compare the two.
#pragma once

#include <cstdint>

#include "engine/EngineState.h"
#include "engine/Transport.h"

namespace torvix {

class ReferenceEngine : public EngineState {
 public:
  // As Engine's (AudioEngine.h): the same calls give the same state.
  void initialise(float rate);
  void setParameter(int32_t slot, float value);
  void recompute();
  void followTransport(const Transport& transport) { songClock.follow(transport, engineRate); }
  void processReplacing(const float* const* inputs, float* const* outputs, int32_t frames);
  void process(const float* const* inputs, float* const* outputs, int32_t frames);

 private:
  void frame(const float* const* inputs, float* const* outputs, int32_t n, bool accumulate);
  void updateModulation(int32_t n);
  void runStages(float a, float b);
  float limitStage(int32_t i, float a, float b);
  float followLevel(int32_t i, float x);
};

}  // namespace torvix
