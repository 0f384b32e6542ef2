// Value texts read back to values, over the whole range of every parameter;
// the table of typed texts runs through the built plug-in (tests/vst2).
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "model/ParameterModel.h"
#include "model/ValueFromText.h"

namespace torvix {
namespace {

std::string text(int slot, float value, char separator) {
  char out[32];
  parameterValueText(slot, value, out, sizeof out, separator);
  return out;
}

// Every text, read back, gives a value with the same text: the values of a
// fine sweep, every slider position of an absolute drag, and random ones.
TEST(ValueFromText, EveryTextReadsBackAsItself) {
  std::vector<float> values;
  for (int i = 0; i <= 20000; ++i) values.push_back(static_cast<float>(i / 20000.0));
  for (int x = 0; x <= 80; ++x) values.push_back(static_cast<float>(x / 80.0));
  std::mt19937 random(8);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int i = 0; i < 20000; ++i) values.push_back(unit(random));
  for (char separator : {'.', ','}) {
    for (int slot = 0; slot < kNamedParams; ++slot) {
      for (float v : values) {
        const std::string shown = text(slot, v, separator);
        float back = -1.0f;
        ASSERT_TRUE(parameterValueFromText(slot, shown, separator, back)) << slot << " \"" << shown << '"';
        ASSERT_EQ(text(slot, back, separator), shown) << "slot " << slot << " at " << v << " read back as " << back;
        ASSERT_TRUE(back == 0.0f || std::isnormal(back)) << "a subnormal value may read as 0: " << back;
      }
    }
  }
}

// A value typed exactly lands on that value where the law has it, not
// merely somewhere in the step that shows the same text.
TEST(ValueFromText, ExactNumbersGiveTheirValue) {
  const struct {
    int slot;
    const char* typed;
    float value;
  } cases[] = {{ParamWet, "0dB", 1.0f},
               {ParamWet, "-20dB", 0.5f},
               {ParamLimit, "-5dB", 0.5f},
               {ParamInitialPhaseMin, "25%", 0.25f},
               {ParamFinalInDelayMin, "125ms", 0.5f},
               {ParamFinalInDelayMin, "500ms", 1.0f},
               {ParamFinalPhaseSpeed, "27.5Hz", 1.0f},
               {ParamFinalPhaseSpeed, "Off", 0.0f}};
  for (const auto& c : cases) {
    float value = -1.0f;
    ASSERT_TRUE(parameterValueFromText(c.slot, c.typed, '.', value)) << c.typed;
    EXPECT_FLOAT_EQ(value, c.value) << c.typed;
  }
}

// The user's own separator is read besides the point and the comma.
TEST(ValueFromText, TheUsersSeparator) {
  float value = 0.0f;
  ASSERT_TRUE(parameterValueFromText(ParamFinalInDelayMin, "281'2ms", '\'', value));
  EXPECT_EQ(text(ParamFinalInDelayMin, value, '.'), "281.2ms");
  EXPECT_FALSE(parameterValueFromText(ParamFinalInDelayMin, "281'2ms", '.', value));
}

}  // namespace
}  // namespace torvix
