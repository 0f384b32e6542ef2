// Every stored real is a float; everything between two stores is double.
#include "engine/ReferenceEngine.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "base/FlushToZero.h"
#include "model/NoteLength.h"
#include "model/Numeric.h"
#include "model/SweepSync.h"

namespace torvix {

namespace {

using D = double;

// Marks each point where a double result is rounded to a stored float. Moving, adding or dropping
// one changes the bits.
float single(double x) { return static_cast<float>(x); }

// The negated test catches NaN as well as negatives, so both come out as 0.
float clamp01(float x) {
  if (!(x >= 0.0f)) x = 0.0f;
  if (x > 1.0f) x = 1.0f;
  return x;
}

}  // namespace

// The sweep steps and mix gains are not set here; they need a recompute() afterwards, which also
// replaces the threshold of 0.8. The rate must be positive, because updateModulation divides by
// it.
void ReferenceEngine::initialise(float rate) {
  EngineState& s = *this;
  s.engineRate = rate;
  s.limitThreshold = 0.8f;
  // About 1 / 78.8 = 0.0127, the gain that limitStage approaches as the level far exceeds the
  // threshold.
  s.limitFloor = single(1.0 / D(pow2Biased(6.3f)));
  s.gainInWeight = pow2Biased(-1.0f);
  s.gainScale = single(1.0 / (1.0 + D(s.gainInWeight)));
}

// The slot is not checked, so it must be a valid index into params. Gains, threshold and stage
// count act from the next frame, but the stage coefficients and delays only from the next control
// update.
void ReferenceEngine::setParameter(int32_t slot, float value) {
  params[slot] = clampParameter(value);
  recompute();
}

void ReferenceEngine::recompute() {
  EngineState& s = *this;
  float p[kNamedParams];
  for (int32_t slot = 0; slot < kNamedParams; ++slot) p[slot] = s.params[slot];
  s.sweepStep[0] = speedStep(p[ParamInitialPhaseSpeed], s.engineRate);
  s.sweepStep[1] = speedStep(p[ParamFinalPhaseSpeed], s.engineRate);
  // A delay speed of exactly zero stops the sweep: with step 0 the cosine stays at 1, which holds
  // the sweep at its Final value. The two phase speeds have no such case.
  s.sweepStep[2] = p[ParamInitialInDelaySpeed] == 0.0f ? 0.0f : speedStep(p[ParamInitialInDelaySpeed], s.engineRate);
  s.sweepStep[3] = p[ParamFinalInDelaySpeed] == 0.0f ? 0.0f : speedStep(p[ParamFinalInDelaySpeed], s.engineRate);
  s.sweepStep[4] = p[ParamInitialOutDelaySpeed] == 0.0f ? 0.0f : speedStep(p[ParamInitialOutDelaySpeed], s.engineRate);
  s.sweepStep[5] = p[ParamFinalOutDelaySpeed] == 0.0f ? 0.0f : speedStep(p[ParamFinalOutDelaySpeed], s.engineRate);
  s.wetGain = dbGain(p[ParamWet], 40.0f, 40.0f);
  s.limitThreshold = dbGain(p[ParamLimit], 10.0f, 10.0f);
  s.dryGain = dbGain(p[ParamDry], 40.0f, 40.0f);
  // roundIndex takes off almost one half before rounding, so this in effect rounds down: 0.5 gives
  // 7.995 and stage 7, 1.0 gives stage 15.
  s.lastStage = roundIndex(single(15.99 * D(p[ParamBands])));
  const float sync = s.params[ParamSweepSync];
  s.sweepSync = sync < 1.0 / 3.0 ? 0 : sync < 2.0 / 3.0 ? 1 : 2;
  const int32_t speeds[6] = {ParamInitialPhaseSpeed, ParamFinalPhaseSpeed,      ParamInitialInDelaySpeed,
                             ParamFinalInDelaySpeed, ParamInitialOutDelaySpeed, ParamFinalOutDelaySpeed};
  for (int k = 0; k < 6; ++k) {
    const float v = p[speeds[k]];
    // The 0.5 cancels roundIndex's offset, leaving the nearest note index: 0.26 gives 5.7 and then
    // 5. The -1 marks a stopped delay sweep.
    s.sweepNote[k] = k >= 2 && v == 0.0f ? -1 : roundIndex(single(D(v) * 20.0 + 0.5));
  }
}

// The product flushes results below the normal range to zero; so does the
// reference, or the two would part wherever a signal decays that far.
void ReferenceEngine::processReplacing(const float* const* inputs, float* const* outputs, int32_t frames) {
  const FlushToZero flush;
  for (int32_t n = 0; n < frames; ++n) frame(inputs, outputs, n, false);
  // The clock moves only after the loop, since updateModulation asks it for frame n counted from
  // the start of the block.
  songClock.advance(frames);
}

void ReferenceEngine::process(const float* const* inputs, float* const* outputs, int32_t frames) {
  const FlushToZero flush;
  for (int32_t n = 0; n < frames; ++n) frame(inputs, outputs, n, true);
  songClock.advance(frames);
}

void ReferenceEngine::frame(const float* const* inputs, float* const* outputs, int32_t n, bool accumulate) {
  EngineState& s = *this;
  // Both channels are read before either output is written, so processing in place works.
  float inL = inputs[0][n];
  float inR = inputs[1][n];
  // Non-finite input counts as silence; finite input is held within the bound.
  if (!std::isfinite(inL)) inL = 0.0f;
  if (!std::isfinite(inR)) inR = 0.0f;
  // Infinities must be gone by now, or they would be held at the bound instead of counting as
  // silence.
  inL = std::clamp(inL, -kInputBound, kInputBound);
  inR = std::clamp(inR, -kInputBound, kInputBound);
  const float l = single(D(inL) + 1e-12);
  const float r = single(D(inR) + 1e-12);
  // The counter wraps at 2^30, a multiple of 32, so the control updates stay evenly spaced across
  // the wrap.
  s.sampleCounter = (s.sampleCounter + 1) & 0x3FFFFFFF;
  // Runs before the stages, so new settings already apply to this frame and then hold for 32.
  if ((s.sampleCounter & 31) == 0) updateModulation(n);
  const float mono = single((D(l) + D(r)) * 0.5 + 1e-12);
  runStages(mono, mono);
  if (accumulate) {
    outputs[0][n] += s.frameOutL;
    outputs[1][n] += s.frameOutR;
  } else {
    outputs[0][n] = s.frameOutL;
    outputs[1][n] = s.frameOutR;
  }
}

// Frame n of the block: Free counts the engine's frames, Song the song's at
// the timing base, Tempo the song's quarter notes, one cycle per note length.
void ReferenceEngine::updateModulation(int32_t n) {
  EngineState& s = *this;
  float p[kNamedParams];
  for (int32_t slot = 0; slot < kNamedParams; ++slot) p[slot] = s.params[slot];
  float m[6];
  // Without a known beat position, Tempo falls back to the song's frames, and without those to the
  // engine's own counter.
  if (s.sweepSync == 2 && s.songClock.knowsBeats) {
    const double beats = s.songClock.beatsAt(n);
    for (int k = 0; k < 6; ++k) {
      if (s.sweepNote[k] < 0) {
        m[k] = 1.0f;
        continue;
      }
      // Subtracting the floor keeps the phase in one cycle for positions before the song's start
      // too: -0.25 cycles becomes 0.75.
      const double cycles = beats / kNoteLengths[s.sweepNote[k]].beats;
      m[k] = single(0.5 + 0.5 * std::cos(6.283185307179586 * (cycles - std::floor(cycles))));
    }
  } else {
    const double t = s.sweepSync != 0 && s.songClock.knowsFrames ? s.songClock.framesAt(n) : D(s.sampleCounter);
    for (int k = 0; k < 6; ++k) m[k] = single(0.5 + 0.5 * std::cos(t * D(s.sweepStep[k])));
  }

  // m is the weight of the Final value: Initial 0.2 and Final 0.6 with m = 0.25 give 0.3.
  const float phaseMin = single((1.0 - D(m[0])) * D(p[ParamInitialPhaseMin]) + D(p[ParamFinalPhaseMin]) * D(m[0]));
  const float phaseMax = single((1.0 - D(m[1])) * D(p[ParamInitialPhaseMax]) + D(p[ParamFinalPhaseMax]) * D(m[1]));

  // Indexed by parameter slot, so ParamFinalOutDelayMax must stay the highest of the eight slots
  // used below.
  float delay[ParamFinalOutDelayMax + 1] = {};
  for (int slot : {ParamInitialInDelayMin, ParamFinalInDelayMin, ParamInitialInDelayMax, ParamFinalInDelayMax,
                   ParamInitialOutDelayMin, ParamFinalOutDelayMin, ParamInitialOutDelayMax, ParamFinalOutDelayMax}) {
    // Squaring gives short delays finer control: at 48000 Hz, 0.5 gives 0.25 * 24000 + 1 = 6001
    // frames. The added 1 keeps the delay at one frame or more, so the feedback tap never reads
    // the slot about to be written.
    delay[slot] = single(D(p[slot]) * D(p[slot]) * (D(s.engineRate) * 0.5) + 1.0);
  }
  const float inMin =
      single((1.0 - D(m[2])) * D(delay[ParamInitialInDelayMin]) + D(delay[ParamFinalInDelayMin]) * D(m[2]));
  const float inMax =
      single((1.0 - D(m[3])) * D(delay[ParamInitialInDelayMax]) + D(delay[ParamFinalInDelayMax]) * D(m[3]));
  const float outMin =
      single((1.0 - D(m[4])) * D(delay[ParamInitialOutDelayMin]) + D(delay[ParamFinalOutDelayMin]) * D(m[4]));
  const float outMax =
      single((1.0 - D(m[5])) * D(delay[ParamInitialOutDelayMax]) + D(delay[ParamFinalOutDelayMax]) * D(m[5]));

  const int32_t N = s.lastStage;
  for (int32_t i = 0; i <= N; ++i) {
    float x = phaseMin;
    float in = inMin;
    float out = outMin;
    // A single stage takes the Min values; the blend would divide by zero.
    if (N != 0) {
      x = single((D(N - i) * D(phaseMin) + D(i) * D(phaseMax)) / D(N));
      in = single((D(N - i) * D(inMin) + D(i) * D(inMax)) / D(N));
      out = single((D(N - i) * D(outMin) + D(i) * D(outMax)) / D(N));
    }
    // About 20 Hz at x = 0, 453 Hz at 0.5 and 10240 Hz at 1.
    const float F = single(D(pow2Biased(single(9.0 * D(x)))) * 20.0);
    const double t = 3.14159 * D(F) / D(s.engineRate);
    // For positive t this lies between -1 and 1, which keeps the stage's feedback below unity. At
    // 48000 Hz, 10240 Hz gives t = 0.67 and a coefficient near -0.2.
    s.stageCoef[i] = single((t - 1.0) / (t + 1.0));
    s.stageInDelay[i] = roundIndex(in);
    s.stageOutDelay[i] = roundIndex(out);
  }
}

void ReferenceEngine::runStages(float a, float b) {
  EngineState& s = *this;
  const int32_t pos = s.sampleCounter & kLineMask;
  // Stages must run in ascending order, as each reads the sample its predecessor stored at pos in
  // this same frame.
  for (int32_t i = 0; i <= s.lastStage; ++i) {
    // Stage i's input line is stage i - 1's output line; stage 0's holds the
    // mono sum.
    if (i == 0) s.stageIn[0][pos] = a;
    const Line& input = i == 0 ? s.stageIn[0] : s.stageOut[i - 1];
    const float c = s.stageCoef[i];
    // Just after a wrap the difference can be negative; the mask still finds the right slot:
    // counter 3 less delay 5 is -2, two slots before slot 0.
    float y = single(D(c) * D(input[pos]) + D(input[(s.sampleCounter - s.stageInDelay[i]) & kLineMask]) -
                     D(c) * D(s.stageOut[i][(s.sampleCounter - s.stageOutDelay[i]) & kLineMask]));
    // An overflowing stage must not leave infinity in its lines.
    if (!std::isfinite(y)) y = 0.0f;
    s.stageOut[i][pos] = y;
    const float g = single(D(limitStage(i, y, y)));
    // The limited value replaces y in the line, so both the next stage and this stage's own
    // feedback see it.
    s.stageOut[i][pos] = single(D(g) * D(y));
  }
  const float z = s.stageOut[s.lastStage][pos];
  s.frameOutL = single(D(a) * D(s.dryGain) + D(s.wetGain) * D(z));
  s.frameOutR = single(D(b) * D(s.dryGain) + D(s.wetGain) * D(z));
  // A mix beyond the float range reaches the host as silence.
  if (!std::isfinite(s.frameOutL)) s.frameOutL = 0.0f;
  if (!std::isfinite(s.frameOutR)) s.frameOutR = 0.0f;
}

// Call once per stage and frame, since it advances the stage's followers. gainNow is shared, so
// after a frame it holds the last stage's value.
float ReferenceEngine::limitStage(int32_t i, float a, float b) {
  EngineState& s = *this;
  const float level = single(D(followLevel(i, single((std::fabs(D(a)) + std::fabs(D(b))) * 0.5))) + 1e-12);
  if (level > s.limitThreshold) {
    // Starts close to 1 just above the threshold and falls as the level rises: threshold 0.5 and
    // level 1 give about 0.506. The level is capped at 1, so a threshold of 1 or more never
    // limits.
    s.gainNow = single((1.0 - D(s.limitFloor)) * D(s.limitThreshold) / (D(level) + 0.0001) + D(s.limitFloor) + 1e-12);
  } else {
    s.gainNow = 1.0f;
  }
  s.gainNow = clamp01(s.gainNow);
  // Moves about a third of the way to gainNow: from 0 towards 1 it goes 0.333, 0.556, 0.704.
  // gainScale is 1 / (1 + gainInWeight), so a steady gain is kept.
  s.stageGain[i] = single((D(s.gainInWeight) * D(s.gainNow) + D(s.stageGain[i])) * D(s.gainScale) + 1e-12);
  if (s.stageGain[i] < 0.0001) s.stageGain[i] = 0.0f;
  return s.stageGain[i];
}

// Two followers in series: levelEnv tracks the magnitude, then levelSmooth tracks the updated
// levelEnv.
float ReferenceEngine::followLevel(int32_t i, float x) {
  EngineState& s = *this;
  const float v = single(std::fabs(D(x)));
  // Rises cover a tenth of the distance per frame, falls only 0.2 %: from 0 towards 0.5 the first
  // step gives 0.05, from 0.5 towards 0 it gives 0.499.
  const double k = s.levelEnv[i] >= v ? 0.998 : 0.9;
  s.levelEnv[i] = clamp01(single((D(s.levelEnv[i]) - D(v)) * k + D(v) + 1e-12));
  // Covers 1/21 of the distance to levelEnv; 20 / 21 offsets the added 0.05, so a steady level is
  // kept.
  s.levelSmooth[i] = clamp01(single((D(s.levelEnv[i]) * 0.05 + D(s.levelSmooth[i])) * (20.0 / 21.0) + 1e-12));
  return s.levelSmooth[i];
}

}  // namespace torvix
