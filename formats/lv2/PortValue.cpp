#include "formats/lv2/PortValue.h"

#include <cmath>

#include "model/ParameterModel.h"

namespace torvix::lv2 {
namespace {

// Decimals of 0..1 tried for the value a port stands for. Six keep any two
// candidates further apart than a port's float steps in value terms, which
// are 1e-7 at their coarsest (near -40 dB).
constexpr int kMostDecimals = 6;
// Neighbouring floats of a port value tried for one that maps back.
constexpr int kPortNeighbours = 4;

const ParameterLaw& lawOf(int32_t slot) { return parameterRow(slot)->law; }

float nearestPortValue(const ParameterLaw& law, float value) { return static_cast<float>(law.unitNumber(value)); }

// Beyond its ends a port value gives an end too, but a host would show it
// outside the range.
bool inRange(const ParameterLaw& law, float port) {
  return port >= nearestPortValue(law, 0.0f) && port <= nearestPortValue(law, 1.0f);
}

}  // namespace

float parameterValue(int32_t slot, float port) {
  const ParameterLaw& law = lawOf(slot);
  if (std::isnan(port)) return 0.0f;
  if (law.kind() == ParameterLaw::Kind::StageCount || law.kind() == ParameterLaw::Kind::SweepSync)
    return law.valueOfNumber(std::nearbyint(port));
  const float exact = law.valueOfNumber(port);
  double scale = 1.0;
  for (int decimals = 0; decimals <= kMostDecimals; ++decimals, scale *= 10.0) {
    const auto candidate = static_cast<float>(std::nearbyint(static_cast<double>(exact) * scale) / scale);
    if (nearestPortValue(law, candidate) == port) return candidate;
  }
  return exact;
}

float portValue(int32_t slot, float value) {
  const ParameterLaw& law = lawOf(slot);
  const float nearest = nearestPortValue(law, value);
  if (law.kind() == ParameterLaw::Kind::StageCount || law.kind() == ParameterLaw::Kind::SweepSync) return nearest;
  // The fewest decimals that map back, so that hosts show and presets say
  // "-1.0" dB rather than "-0.99999905".
  const double number = law.unitNumber(value);
  double scale = 1.0;
  for (int decimals = 0; decimals <= kMostDecimals; ++decimals, scale *= 10.0) {
    const auto candidate = static_cast<float>(std::nearbyint(number * scale) / scale);
    if (inRange(law, candidate) && parameterValue(slot, candidate) == value) return candidate;
  }
  float below = nearest;
  float above = nearest;
  if (parameterValue(slot, nearest) == value) return nearest;
  for (int step = 0; step < kPortNeighbours; ++step) {
    below = std::nextafter(below, -INFINITY);
    above = std::nextafter(above, INFINITY);
    if (parameterValue(slot, below) == value) return below;
    if (parameterValue(slot, above) == value) return above;
  }
  return nearest;
}

}  // namespace torvix::lv2
