// What a host shows of the parameters and reads back from its user, through
// the built plug-in: value texts, typed values, labels and the category. The
// test command runs these cases in the C locale and again in a comma locale.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "model/ParameterModel.h"
#include "tests/support/RunLocale.h"
#include "tests/vst2/PluginFixture.h"

namespace torvix::test {
namespace {

using namespace vst2;

class HostTexts : public PluginTest {
 protected:
  // Values from both ends, the smallest slider step and a spread between.
  static std::vector<float> sampleValues() {
    std::vector<float> values = {0.0f, 1.0f / 80.0f, 0.1f, 0.123f, 0.25f, 0.47f, 0.5f, 0.75f, 0.9999f, 1.0f};
    std::mt19937 random(21);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < 300; ++i) values.push_back(unit(random));
    return values;
  }
};

// The same text the editor's readout shows for the value, never more than
// the standard's 8 bytes.
TEST_F(HostTexts, DisplayIsTheReadoutsText) {
  for (int32 slot = 0; slot < kNamedParams; ++slot) {
    for (float v : sampleValues()) {
      plugin->setParameter(slot, v);
      char readout[32];
      parameterValueText(slot, plugin->getParameter(slot), readout, sizeof readout, separatorOfTheRun());
      char display[64];
      std::memset(display, '#', sizeof display);
      plugin->dispatch(effGetParamDisplay, slot, 0, display);
      ASSERT_STREQ(display, readout) << "slot " << slot << " at " << v;
      for (size_t k = kVstMaxParamStrLen; k < sizeof display; ++k) ASSERT_EQ(display[k], '#') << slot;
    }
  }
  struct Case {
    int32 slot;
    float value;
    const char* text;
  };
  const Case cases[] = {{ParamWet, 0.123f, "-35.1dB"},
                        {ParamLimit, 0.9999f, "-0.1dB"},
                        {ParamBands, 0.5f, "8"},
                        {ParamInitialPhaseMin, 0.47f, "47%"},
                        {ParamInitialPhaseSpeed, 0.0f, "Off"},
                        {ParamFinalPhaseSpeed, 0.75f, "4.86Hz"},
                        {ParamInitialInDelayMin, 0.25f, "31.2ms"},
                        {ParamFinalOutDelayMax, 0.75f, "281.2ms"}};
  for (const Case& c : cases) {
    plugin->setParameter(c.slot, c.value);
    EXPECT_EQ(plugin->getParameterDisplay(c.slot), inRunLocale(c.text)) << c.slot;
  }
}

// The text carries its unit; the label stays empty. A slot without a value
// text gets an empty, terminated one.
TEST_F(HostTexts, LabelsAreEmptyAndUnusedSlotsShowNoValue) {
  for (int32 slot : {0, 3, 8, 21, 22, 23, 24, 25, -1, 100000}) {
    plugin->setParameter(slot, 0.5f);
    for (int32 opcode : {static_cast<int32>(effGetParamLabel), static_cast<int32>(effGetParamDisplay)}) {
      if (opcode == effGetParamDisplay && parameterRow(slot)) continue;
      char text[16];
      std::memset(text, '#', sizeof text);
      plugin->dispatch(opcode, slot, 0, text);
      EXPECT_EQ(text[0], '\0') << "opcode " << opcode << ", slot " << slot;
      for (size_t k = 1; k < sizeof text; ++k) ASSERT_EQ(text[k], '#') << opcode << "/" << slot;
    }
  }
}

// A user types a value into the host's field: with or without the unit,
// either separator. What cannot be read changes nothing and answers 0.
TEST_F(HostTexts, TypedTextsSetTheValueTheyName) {
  struct Case {
    int32 slot;
    const char* typed;
    const char* shown;  // null: refused
  };
  const Case cases[] = {
      {ParamWet, "-35.1dB", "-35.1dB"},
      {ParamWet, "-35,1dB", "-35.1dB"},
      {ParamWet, "-35.1", "-35.1dB"},
      {ParamWet, "  -35.1 db ", "-35.1dB"},
      {ParamWet, "-35.08dB", "-35.1dB"},  // shown rounded down, as the readout rounds
      {ParamWet, "0dB", "0dB"},
      {ParamWet, "-40dB", "-40dB"},
      {ParamWet, "-90dB", "-40dB"},  // beyond the ends: the end
      {ParamWet, "+6dB", "0dB"},
      {ParamLimit, "-0.1dB", "-0.1dB"},
      {ParamLimit, "-5", "-5dB"},
      {ParamBands, "8", "8"},
      {ParamBands, "1", "1"},
      {ParamBands, "16", "16"},
      {ParamBands, "40", "16"},
      {ParamInitialPhaseMin, "47%", "47%"},
      {ParamInitialPhaseMin, "12,3", "12.3%"},
      {ParamInitialPhaseMin, "100 %", "100%"},
      {ParamInitialPhaseSpeed, "Off", "Off"},
      {ParamInitialPhaseSpeed, "off", "Off"},
      {ParamInitialPhaseSpeed, "0Hz", "Off"},
      {ParamInitialPhaseSpeed, "0.02Hz", "0.02Hz"},
      {ParamFinalPhaseSpeed, "4.86Hz", "4.86Hz"},
      {ParamFinalPhaseSpeed, "4.86 HZ", "4.86Hz"},
      {ParamFinalPhaseSpeed, "1000Hz", "27.5Hz"},
      {ParamInitialInDelayMin, "31.2ms", "31.2ms"},
      {ParamFinalInDelayMin, "281,2ms", "281.2ms"},
      {ParamFinalInDelayMin, "900ms", "500ms"},
      {ParamFinalInDelayMin, "-3ms", "0ms"},
      // Refused.
      {ParamWet, "", nullptr},
      {ParamWet, "   ", nullptr},
      {ParamWet, "loud", nullptr},
      {ParamWet, "dB", nullptr},
      {ParamWet, "nan", nullptr},
      {ParamWet, "NaN dB", nullptr},
      {ParamWet, "inf", nullptr},
      {ParamWet, "-inf dB", nullptr},
      {ParamWet, "1e3", nullptr},
      {ParamWet, "-35.1ms", nullptr},
      {ParamWet, "-35..1dB", nullptr},
      {ParamBands, "8dB", nullptr},
      {ParamInitialPhaseSpeed, "Offf", nullptr},
      {ParamInitialPhaseMin, "--5%", nullptr},
      {ParamReserved22, "0.5", nullptr},
      {ParamReserved24, "1", nullptr},
      {kNumParams, "0.5", nullptr},
      {-1, "0.5", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.slot) + " \"" + c.typed + '"');
    plugin->setParameter(c.slot, 0.3f);
    const float before = plugin->getParameter(c.slot);
    EXPECT_EQ(plugin->string2Parameter(c.slot, c.typed), c.shown != nullptr);
    if (c.shown) {
      EXPECT_EQ(plugin->getParameterDisplay(c.slot), inRunLocale(c.shown));
      // The same text as this run's locale writes it.
      plugin->setParameter(c.slot, 0.3f);
      EXPECT_TRUE(plugin->string2Parameter(c.slot, inRunLocale(c.typed)));
      EXPECT_EQ(plugin->getParameterDisplay(c.slot), inRunLocale(c.shown));
    } else {
      EXPECT_EQ(plugin->getParameter(c.slot), before);
    }
  }
  EXPECT_EQ(plugin->dispatch(effString2Parameter, 0, 0, nullptr), 0);
}

// The exact ends: a typed 0 dB is unity gain, the bottom is the bottom.
TEST_F(HostTexts, TypedEndsAreTheEnds) {
  ASSERT_TRUE(plugin->string2Parameter(ParamWet, "0dB"));
  EXPECT_EQ(plugin->getParameter(ParamWet), 1.0f);
  ASSERT_TRUE(plugin->string2Parameter(ParamDry, "-40dB"));
  EXPECT_EQ(plugin->getParameter(ParamDry), 0.0f);
  ASSERT_TRUE(plugin->string2Parameter(ParamInitialInDelaySpeed, "Off"));
  EXPECT_EQ(plugin->getParameter(ParamInitialInDelaySpeed), 0.0f);
  ASSERT_TRUE(plugin->string2Parameter(ParamFinalOutDelayMax, "500ms"));
  EXPECT_EQ(plugin->getParameter(ParamFinalOutDelayMax), 1.0f);
}

// Whatever the host shows, typed back in, shows the same.
TEST_F(HostTexts, EveryValueTextReadsBackAsItself) {
  for (int32 slot = 0; slot < kNamedParams; ++slot) {
    for (float v : sampleValues()) {
      plugin->setParameter(slot, v);
      const std::string shown = plugin->getParameterDisplay(slot);
      plugin->setParameter(slot, 1.0f - v);
      ASSERT_TRUE(plugin->string2Parameter(slot, shown)) << slot << " \"" << shown << '"';
      ASSERT_EQ(plugin->getParameterDisplay(slot), shown) << "slot " << slot << " at " << v;
    }
  }
}

TEST_F(HostTexts, FilesItselfAsAnEffect) { EXPECT_EQ(plugin->dispatch(effGetPlugCategory), 1); }

}  // namespace
}  // namespace torvix::test
