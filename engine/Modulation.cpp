#include "engine/Modulation.h"

#include <emmintrin.h>

#include <cmath>

#include "engine/NumericPairs.h"
#include "model/NoteLength.h"
#include "model/Numeric.h"
#include "model/ParameterModel.h"
#include "model/SweepSync.h"

namespace torvix {

namespace {

constexpr double kTwoPi = 6.283185307179586;

}  // namespace

SweepTime sweepTimeAt(const EngineState& engine, int32_t counter, int32_t frame) {
  const auto mode = static_cast<SweepSync>(engine.sweepSync.load(std::memory_order_relaxed));
  const SongClock& clock = engine.songClock;
  if (mode == SweepSync::Tempo && clock.knowsBeats) return {true, clock.beatsAt(frame)};
  if (mode != SweepSync::Free && clock.knowsFrames) return {false, clock.framesAt(frame)};
  return {false, static_cast<double>(counter)};
}

// A pure function of the time, so every sweep starts at its Final end when
// the time is 0. On beats, one cycle per note length: the fraction of the
// cycle is taken before the angle, so that a sweep sits on the same point of
// its cycle on every beat of the grid however long the song.
float sweepPosition(const EngineState& engine, const SweepTime& time, int k) {
  double angle = 0.0;
  if (time.inBeats) {
    const int32_t note = engine.sweepNote[k].load(std::memory_order_relaxed);
    if (note < 0) return 1.0f;
    const double cycles = time.at / kNoteLengths[note].beats;
    angle = kTwoPi * (cycles - std::floor(cycles));
  } else {
    angle = time.at * static_cast<double>(engine.sweepStep[k].load(std::memory_order_relaxed));
  }
  return static_cast<float>(0.5 + 0.5 * std::cos(angle));
}

namespace {

float sweep(float position, float initial, float final) {
  const double m = position;
  return static_cast<float>((1.0 - m) * static_cast<double>(initial) + static_cast<double>(final) * m);
}

__m128d single(__m128d x) { return _mm_cvtps_pd(_mm_cvtpd_ps(x)); }

// Stages `stage` (two of them) of `last` + 1 between the first stage's and the
// last stage's value.
__m128d between(__m128d stage, __m128d last, float first, float lastValue) {
  const __m128d share = _mm_add_pd(_mm_mul_pd(_mm_sub_pd(last, stage), _mm_set1_pd(static_cast<double>(first))),
                                   _mm_mul_pd(stage, _mm_set1_pd(static_cast<double>(lastValue))));
  return single(_mm_div_pd(share, last));
}

// The first-order all-pass coefficient, with tan(pi F / rate) replaced by its
// argument, for two phases.
__m128d allPassCoefficient(__m128d phase, float rate) {
  const __m128d octaves = single(_mm_mul_pd(_mm_set1_pd(9.0), phase));
  const __m128d breakHz = single(_mm_mul_pd(pairs::pow2Biased(octaves), _mm_set1_pd(20.0)));
  const __m128d t = _mm_div_pd(_mm_mul_pd(_mm_set1_pd(3.14159), breakHz), _mm_set1_pd(static_cast<double>(rate)));
  const __m128d one = _mm_set1_pd(1.0);
  return _mm_div_pd(_mm_sub_pd(t, one), _mm_add_pd(t, one));
}

}  // namespace

void updateModulation(const EngineState& engine, const SweepTime& time, int32_t last, StageSettings& settings) {
  const float rate = engine.engineRate;
  const auto param = [&engine](int32_t slot) { return engine.params[slot].load(std::memory_order_relaxed); };
  // A delay in frames: the square law spreads short delays over most of the travel.
  const auto delayParam = [&](int32_t slot) { return kParameterModel[slot].law.engineValue(param(slot), rate); };
  const auto position = [&](int k) { return sweepPosition(engine, time, k); };

  const float phaseMin = sweep(position(0), param(ParamInitialPhaseMin), param(ParamFinalPhaseMin));
  const float inMin = sweep(position(2), delayParam(ParamInitialInDelayMin), delayParam(ParamFinalInDelayMin));
  const float outMin = sweep(position(4), delayParam(ParamInitialOutDelayMin), delayParam(ParamFinalOutDelayMin));
  // Two stages to a pair; a second stage past the last is not stored. Each
  // pass takes every pair before the next starts, so that the pairs' long
  // chains of dependent operations overlap.
  constexpr int32_t kPairs = kMaxStages / 2;
  __m128d phase[kPairs], in[kPairs], out[kPairs], coef[kPairs];
  const int32_t pairCount = last / 2 + 1;
  if (last == 0) {
    // A single stage takes the Min ends alone: the three Max sweeps, a cosine
    // each at every update, would change nothing.
    phase[0] = _mm_set1_pd(static_cast<double>(phaseMin));
    in[0] = _mm_set1_pd(static_cast<double>(inMin));
    out[0] = _mm_set1_pd(static_cast<double>(outMin));
  } else {
    const float phaseMax = sweep(position(1), param(ParamInitialPhaseMax), param(ParamFinalPhaseMax));
    const float inMax = sweep(position(3), delayParam(ParamInitialInDelayMax), delayParam(ParamFinalInDelayMax));
    const float outMax = sweep(position(5), delayParam(ParamInitialOutDelayMax), delayParam(ParamFinalOutDelayMax));
    const __m128d lastStage = _mm_set1_pd(static_cast<double>(last));
    for (int32_t k = 0; k < pairCount; ++k) {
      const __m128d stage = _mm_setr_pd(static_cast<double>(2 * k), static_cast<double>(2 * k + 1));
      phase[k] = between(stage, lastStage, phaseMin, phaseMax);
      in[k] = between(stage, lastStage, inMin, inMax);
      out[k] = between(stage, lastStage, outMin, outMax);
    }
  }
  for (int32_t k = 0; k < pairCount; ++k) coef[k] = allPassCoefficient(phase[k], rate);
  for (int32_t k = 0; k < pairCount; ++k) {
    const int32_t i = 2 * k;
    float coefs[2];
    pairs::narrow(coef[k], &coefs[0], &coefs[1]);
    const __m128i inDelay = pairs::roundIndex(in[k]);
    const __m128i outDelay = pairs::roundIndex(out[k]);
    settings.coef[i] = coefs[0];
    settings.inDelay[i] = _mm_cvtsi128_si32(inDelay);
    settings.outDelay[i] = _mm_cvtsi128_si32(outDelay);
    if (i < last) {
      settings.coef[i + 1] = coefs[1];
      settings.inDelay[i + 1] = _mm_cvtsi128_si32(_mm_shuffle_epi32(inDelay, 1));
      settings.outDelay[i + 1] = _mm_cvtsi128_si32(_mm_shuffle_epi32(outDelay, 1));
    }
  }
}

}  // namespace torvix
