#include "model/ParameterLaw.h"

#include <cmath>

#include "model/BoundedText.h"
#include "model/NumberText.h"
#include "model/numeric.h"

namespace torvix {
namespace {

// ln 2 to seven digits, as the readout's frequency is written.
constexpr double kLn2 = 0.6931472;
float single(double x) { return static_cast<float>(x); }

size_t numberWithUnit(double number, const char* unit, char* out, size_t capacity) {
  numberText(number, out, capacity);
  return appendText(out, unit, capacity);
}

// Decibels down to the tenth below.
size_t decibelText(float value, float range, char* out, size_t capacity) {
  const double v = value;
  const float db = single(v * range - range);
  const int32_t tenths = roundIndex(single(static_cast<double>(db) * 10.0f));
  return numberWithUnit(static_cast<double>(tenths) / 10.0f, "dB", out, capacity);
}

size_t speedText(float value, char* out, size_t capacity) {
  if (value == 0.0f) return copyText(out, "Off", capacity);
  const float exponent = single(static_cast<double>(value) * 10.0f);
  float hz = single(std::exp(exponent * kLn2));
  hz = single(hz * (55.0 / 2048.0f));
  // The fastest sweep is 27.5 Hz: two decimals below 10 Hz, one above.
  if (hz < 10) return numberWithUnit(roundIndex(single(hz * 100.0)) / 100.0, "Hz", out, capacity);
  return numberWithUnit(roundIndex(single(hz * 10.0)) / 10.0, "Hz", out, capacity);
}

}  // namespace

size_t ParameterLaw::text(float value, char* out, size_t capacity) const {
  const double v = value;
  switch (kind_) {
    case Kind::Decibels:
      return decibelText(value, range_, out, capacity);
    case Kind::StageCount:
      return numberText(lastStageIndex(value) + 1, out, capacity);
    case Kind::Percent:
      return numberWithUnit(nearestEven(1000.0 * v) / 10.0, "%", out, capacity);
    case Kind::SweepSpeed:
      return speedText(value, out, capacity);
    case Kind::DelayTime:
      return numberWithUnit(roundIndex(single(5000.0 * v * v)) / 10.0, "ms", out, capacity);
  }
  return copyText(out, "", capacity);
}

}  // namespace torvix
