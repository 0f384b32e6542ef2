// A plain, frame-by-frame transcription of the engine, written for clarity
// and nothing else. The product's engine must produce the same bits.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/Engine.h"

namespace torvix::oracle {

// The engine's state, field for field, without atomics.
struct State {
  int32_t lastStage = 0;
  float stageIn[kLineCount][kLineLength]{};
  float stageOut[kLineCount][kLineLength]{};
  float frameOutL = 0.0f;
  float frameOutR = 0.0f;
  float sweepStep[6]{};
  float levelEnv[kMaxStages]{};
  float levelSmooth[kMaxStages]{};
  float stageGain[kMaxStages]{};
  float limitThreshold = 0.0f;
  float limitFloor = 0.0f;
  float gainInWeight = 0.0f;
  float gainScale = 0.0f;
  float gainNow = 0.0f;
  float params[kSlotCount]{};
  int32_t sampleCounter = 0;
  float wetGain = 0.0f;
  float dryGain = 0.0f;
  float stageCoef[kMaxStages]{};
  int32_t stageInDelay[kMaxStages]{};
  int32_t stageOutDelay[kMaxStages]{};
  float engineRate = 0.0f;
};

class Oracle {
 public:
  // An engine initialised at `rate` with every parameter 0. A new plug-in
  // instance is Oracle(44100) followed by applyProgram(7).
  explicit Oracle(float rate = 44100.0f);

  // Clamps, stores and recomputes the derived values, as the plug-in's
  // setParameter does.
  void setParameter(int32_t index, float value);
  // Writes slots 0..25 of factory program `program` (0..7), as selecting it does.
  void applyProgram(int program);

  void processReplacing(const float* const* inputs, float* const* outputs, int32_t frames);
  void process(const float* const* inputs, float* const* outputs, int32_t frames);

  State& state() { return *state_; }
  const State& state() const { return *state_; }

 private:
  void frame(const float* const* inputs, float* const* outputs, int32_t n, bool accumulate);
  void recompute();
  void updateModulation();
  void runStages(float a, float b);
  float limitStage(int32_t i, float a, float b);
  float followLevel(int32_t i, float x);

  std::unique_ptr<State> state_;
};

}  // namespace torvix::oracle
