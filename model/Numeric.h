// The engine's numeric building blocks. Every result that is stored is a
// 32-bit float; the arithmetic in between is double precision, so that every
// target computes the same bits.
#pragma once

#include <cstdint>

namespace torvix {

// The integer nearest to x - 0.4999999, halves to even: floor(x) for ordinary
// x, except that a fraction above 0.9999999 rounds up. Independent of the
// rounding mode a host may have left in the FPU.
int32_t roundIndex(float x);

// single(e^(0.6931472 x + 0.0001) + 1e-12): 2^x, about 1.0001 times too large.
float pow2Biased(float x);

// single(e^(2.302585 x + 0.0001) + 1e-12): 10^x, about 1.0001 times too large.
float pow10Biased(float x);

// Exactly 0 at value 0, else value 1 is 0 dB and values towards 0 approach
// (span - offset) - span dB.
float dbGain(float value, float span, float offset);

// Phase increment per frame, in radians, of a sweep running at
// pow2Biased(10 value) * 55/2048 cycles per engineRate frames.
float speedStep(float value, float engineRate);

// What setParameter stores: above 1 becomes 1; anything not at least 0 (a
// negative value or NaN) becomes 0.
float clampParameter(float value);

}  // namespace torvix
