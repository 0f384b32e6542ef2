/*
 * Turns a parameter's 0..1 value into numbers and text and back, with one formula per kind.
 * shownNumber rounds to the digits on display and feeds text, while unitNumber keeps the
 * continuous laws unrounded. valueOfNumber runs those laws backwards and clamps the result to
 * 0..1.
 */
#include "model/ParameterLaw.h"

#include <cmath>

#include "model/BoundedText.h"
#include "model/NumberText.h"
#include "model/Numeric.h"

namespace torvix {
namespace {

// ln 2 to seven digits, as the readout's frequency is written.
constexpr double kLn2 = 0.6931472;
// The slowest sweep, in Hz, and the span of its exponent.
constexpr double kSlowestHz = 55.0 / 2048.0;
constexpr double kSpeedOctaves = 10.0;
// The longest delay, in milliseconds, reached at value 1 along a square law.
constexpr double kLongestMs = 500.0;

// Narrows an intermediate to 32 bits; dropping such a step can tip a value across a rounding edge
// and change the last digit shown.
float single(double x) { return static_cast<float>(x); }

// Decibels down to the tenth below.
double decibelNumber(float value, float range) {
  const double v = value;
  const float db = single(v * range - range);
  // roundIndex goes downwards for negative numbers too: -30.05 dB becomes -301 tenths and shows as
  // -30.1.
  const int32_t tenths = roundIndex(single(static_cast<double>(db) * 10.0f));
  return static_cast<double>(tenths) / 10.0f;
}

double speedNumber(float value) {
  const float exponent = single(static_cast<double>(value) * kSpeedOctaves);
  float hz = single(std::exp(exponent * kLn2));
  hz = single(hz * kSlowestHz);
  // The fastest sweep is 27.5 Hz: two decimals below 10 Hz, one above.
  if (hz < 10) return roundIndex(single(hz * 100.0)) / 100.0;
  return roundIndex(single(hz * 10.0)) / 10.0;
}

}  // namespace

double ParameterLaw::shownNumber(float value) const {
  const double v = value;
  switch (kind_) {
    case Kind::Decibels:
      return decibelNumber(value, range_);
    case Kind::StageCount:
      return lastStageIndex(value) + 1;
    case Kind::Percent:
      // Tenths of a percent, ties to even: 0.0625 gives 62.5, then 62, shown as 6.2.
      return nearestEven(1000.0 * v) / 10.0;
    case Kind::SweepSpeed:
      return value == 0.0f ? 0.0 : speedNumber(value);
    case Kind::DelayTime:
      return roundIndex(single(kLongestMs * 10.0 * v * v)) / 10.0;
    case Kind::SweepSync:
      return static_cast<double>(static_cast<int32_t>(sweepSyncOf(value)));
  }
  return 0.0;
}

double ParameterLaw::unitNumber(float value) const {
  const double v = value;
  switch (kind_) {
    case Kind::Decibels:
      return v * range_ - range_;
    case Kind::StageCount:
      return lastStageIndex(value) + 1;
    case Kind::Percent:
      return v * 100.0;
    case Kind::SweepSpeed:
      // Value 0 gives the slowest frequency here, whereas shownNumber reports 0 for it.
      return kSlowestHz * std::exp2(kSpeedOctaves * v);
    case Kind::DelayTime:
      return kLongestMs * v * v;
    case Kind::SweepSync:
      return shownNumber(value);
  }
  return 0.0;
}

float ParameterLaw::valueOfNumber(double number) const {
  double v = 0.0;
  switch (kind_) {
    case Kind::Decibels:
      v = (number + range_) / range_;
      break;
    case Kind::StageCount:
      v = (number - 0.5) / kStageSpan;
      break;
    case Kind::Percent:
      v = number / 100.0;
      break;
    case Kind::SweepSpeed:
      // The test keeps zero and negative numbers out of the logarithm; a frequency below the
      // slowest yields a negative v, which the final clamp turns into 0.
      v = number > 0.0 ? std::log2(number / kSlowestHz) / kSpeedOctaves : 0.0;
      break;
    case Kind::DelayTime:
      v = number > 0.0 ? std::sqrt(number / kLongestMs) : 0.0;
      break;
    case Kind::SweepSync:
      v = number < 0.5 ? 0.0 : number < 1.5 ? 0.5 : 1.0;
      break;
  }
  return v <= 0.0 ? 0.0f : v >= 1.0 ? 1.0f : single(v);
}

size_t ParameterLaw::text(float value, char* out, size_t capacity, char separator) const {
  if (kind_ == Kind::SweepSpeed && value == 0.0f) return copyText(out, kOff, capacity);
  if (kind_ == Kind::SweepSync)
    return copyText(out, kSweepSyncTexts[static_cast<int32_t>(sweepSyncOf(value))], capacity);
  // Must come first, since appendText needs terminated text in out; its return value is the whole
  // length, number and unit together.
  numberText(shownNumber(value), out, capacity, separator);
  return appendText(out, unit(), capacity);
}

}  // namespace torvix
