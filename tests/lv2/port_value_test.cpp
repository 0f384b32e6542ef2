// Control ports in the readout's units: known points of every law, the ends
// beyond a range, and the way back onto the very float the editor's slider
// positions and the presets give.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "formats/lv2/PortValue.h"
#include "model/ParameterModel.h"
#include "model/Presets.h"

namespace torvix::test {
namespace {

using lv2::parameterValue;
using lv2::portValue;

// The stage count a value shows, as the readout and the engine take it.
double stagesOf(float value) { return kParameterModel[ParamBands].law.shownNumber(value); }

TEST(PortValue, KnownPointsOfEveryLaw) {
  const struct {
    int32_t slot;
    float value;
    float port;
  } cases[] = {
      {ParamWet, 1.0f, 0.0f},
      {ParamWet, 0.5f, -20.0f},
      {ParamDry, 0.0f, -40.0f},
      {ParamLimit, 0.5f, -5.0f},
      {ParamLimit, 0.975f, -0.25f},
      {ParamInitialPhaseMin, 0.25f, 25.0f},
      {ParamFinalPhaseMax, 1.0f, 100.0f},
      {ParamInitialPhaseSpeed, 0.0f, 55.0f / 2048.0f},  // the readout's Off
      {ParamFinalInDelaySpeed, 0.5f, 0.859375f},
      {ParamFinalOutDelaySpeed, 1.0f, 27.5f},
      {ParamInitialInDelayMin, 0.25f, 31.25f},
      {ParamFinalOutDelayMax, 1.0f, 500.0f},
      {ParamFinalOutDelayMin, 0.0f, 0.0f},
      {ParamBands, 0.0f, 1.0f},
      {ParamBands, 0.4875f, 8.0f},
      {ParamBands, 1.0f, 16.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << kParameterModel[c.slot].hostName << " at " << c.value);
    EXPECT_EQ(portValue(c.slot, c.value), c.port);
    if (c.slot == ParamBands) {
      EXPECT_EQ(stagesOf(parameterValue(c.slot, c.port)), c.port);
    } else {
      EXPECT_EQ(parameterValue(c.slot, c.port), c.value);
    }
  }
}

TEST(PortValue, NumbersBeyondARangeGiveItsEnds) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const struct {
    int32_t slot;
    float port;
    float value;
  } cases[] = {
      {ParamWet, -60.0f, 0.0f},
      {ParamWet, 6.0f, 1.0f},
      {ParamLimit, -kInf, 0.0f},
      {ParamInitialPhaseMin, -5.0f, 0.0f},
      {ParamFinalPhaseMin, 250.0f, 1.0f},
      {ParamInitialPhaseSpeed, 0.0f, 0.0f},
      {ParamFinalPhaseSpeed, -1.0f, 0.0f},
      {ParamFinalPhaseSpeed, 1e6f, 1.0f},
      {ParamInitialInDelayMin, -3.0f, 0.0f},
      {ParamInitialInDelayMax, kInf, 1.0f},
      {ParamWet, std::nanf(""), 0.0f},
      {ParamInitialOutDelaySpeed, std::nanf(""), 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << kParameterModel[c.slot].hostName << " port " << c.port);
    EXPECT_EQ(parameterValue(c.slot, c.port), c.value);
  }
  const struct {
    float port;
    double stages;
  } counts[] = {{0.0f, 1}, {-3.0f, 1}, {1.4f, 1}, {8.4f, 8}, {8.6f, 9}, {16.0f, 16}, {40.0f, 16}, {std::nanf(""), 1}};
  for (const auto& c : counts) EXPECT_EQ(stagesOf(parameterValue(ParamBands, c.port)), c.stages) << c.port;
}

// Every slider position of an absolute drag (1/80 apart), every preset value
// and every value of up to four decimals, which a fine drag (1/1000 a pixel)
// from them gives wherever its sum rounds to that decimal's float, comes
// back as the same float, from a port value inside the port's range.
TEST(PortValue, EveryValueOfUpToFourDecimalsComesBackWhole) {
  for (int32_t slot = 0; slot < kNamedParams; ++slot) {
    SCOPED_TRACE(kParameterModel[slot].hostName);
    const float lowest = portValue(slot, 0.0f);
    const float highest = portValue(slot, 1.0f);
    const auto check = [&](float value) {
      const float port = portValue(slot, value);
      EXPECT_GE(port, lowest) << value;
      EXPECT_LE(port, highest) << value;
      if (slot == ParamBands) {
        EXPECT_EQ(stagesOf(parameterValue(slot, port)), stagesOf(value)) << value;
      } else {
        EXPECT_EQ(parameterValue(slot, port), value) << value << " port " << port;
      }
    };
    for (int n = 0; n <= 10000; ++n) check(static_cast<float>(n / 10000.0));
    for (int k = 0; k <= 80; ++k) check(static_cast<float>(k / 80.0));
    for (const Preset& preset : kPresets) check(preset.values[slot]);
  }
}

}  // namespace
}  // namespace torvix::test
