#include "model/NoteLength.h"

#include "model/Numeric.h"

namespace torvix {
namespace {

constexpr double kSteps = kNoteLengthCount - 1;

}  // namespace

int32_t noteLengthIndex(float value) {
  const float v = clampParameter(value);
  // Halfway between two entries goes to the faster one.
  const int32_t index = roundIndex(static_cast<float>(static_cast<double>(v) * kSteps + 0.5));
  return index < 0 ? 0 : index >= kNoteLengthCount ? kNoteLengthCount - 1 : index;
}

float noteLengthValue(int32_t index) {
  if (index <= 0) return 0.0f;
  if (index >= kNoteLengthCount - 1) return 1.0f;
  return static_cast<float>(index / kSteps);
}

}  // namespace torvix
