// The parameters as a CLAP host sees them: the VST 2 build's names, values
// and ranges, the model's texts, and the host's changes when not processing.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/clap/ClapFixture.h"

namespace torvix::test {
namespace {

// Compares the parameters a CLAP host sees with those of a VST 2 instance and with fixed readout
// texts. Ids 0 to 21 equal the VST 2 slots and share their 0 to 1 range, while Sweep Sync has its
// own id and counts in whole modes. Texts are checked in both directions, from value to text and
// back. The last cases send changes through flush, which a host uses when it is not calling
// process.
TEST_F(ClapBesideVst2Test, TwentyTwoParametersNamedAndValuedAsVst2) {
  auto clap = newClap();
  auto vst2 = newVst2();
  ASSERT_TRUE(clap && vst2);
  ASSERT_EQ(clap->paramCount(), 23u);
  for (uint32_t i = 0; i < 22; ++i) {
    const auto info = clap->paramInfo(i);
    ASSERT_TRUE(info) << i;
    EXPECT_EQ(info->id, i) << "ids are the slot numbers";
    EXPECT_EQ(std::string(info->name), vst2->getParameterName(static_cast<int32_t>(i)));
    EXPECT_EQ(info->module[0], '\0');
    EXPECT_EQ(info->flags, CLAP_PARAM_IS_AUTOMATABLE);
    EXPECT_EQ(info->cookie, nullptr);
    EXPECT_EQ(info->min_value, 0.0);
    EXPECT_EQ(info->max_value, 1.0);
    const float start = vst2->getParameter(static_cast<int32_t>(i));
    EXPECT_EQ(info->default_value, start) << "a new instance starts on its defaults";
    EXPECT_EQ(clap->paramValue(i), start);
  }
  // Ids and indexes part ways after 21: index 22 exists but carries id 25, so id 22 has no value
  // while index 22 has an info. Index 23 is the first past the end.
  for (uint32_t id : {22u, 24u, 26u, UINT32_MAX}) EXPECT_FALSE(clap->paramValue(id)) << id;
  for (uint32_t index : {23u, 25u, UINT32_MAX}) EXPECT_FALSE(clap->paramInfo(index)) << index;
}

// Sweep Sync, after the named ones: an enumeration of the three modes'
// numbers, with the VST 2 build's name, texts and typed texts.
TEST_F(ClapBesideVst2Test, SweepSyncIsAChoiceOfThreeModes) {
  auto clap = runningClap();
  auto vst2 = newVst2();
  ASSERT_TRUE(clap && vst2);
  const auto info = clap->paramInfo(22);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->id, 25u);
  EXPECT_EQ(std::string(info->name), vst2->getParameterName(25));
  EXPECT_EQ(info->flags, CLAP_PARAM_IS_AUTOMATABLE | CLAP_PARAM_IS_STEPPED | CLAP_PARAM_IS_ENUM);
  EXPECT_EQ(info->min_value, 0.0);
  EXPECT_EQ(info->max_value, 2.0);
  EXPECT_EQ(info->default_value, 0.0);
  // The CLAP value is the mode's number and the VST 2 value is half of it: Song is 1 here and 0.5
  // there.
  const struct {
    double clap;
    float vst2;
    const char* text;
  } modes[] = {{0.0, 0.0f, "Free"}, {1.0, 0.5f, "Song"}, {2.0, 1.0f, "Tempo"}};
  for (const auto& mode : modes) {
    SCOPED_TRACE(mode.text);
    EXPECT_EQ(clap->valueToText(25, mode.clap), mode.text);
    EXPECT_EQ(clap->textToValue(25, mode.text), mode.clap);
    vst2->setParameter(25, mode.vst2);
    EXPECT_EQ(vst2->getParameterDisplay(25), mode.text);
    host::InputEvents events;
    events.addParamValue(0, 25, mode.clap);
    float silence[2][16]{};
    float* io[2] = {silence[0], silence[1]};
    // The event is applied inside this call, so the value can be read back only afterwards.
    clap->process(io, io, 16, &events);
    EXPECT_EQ(clap->paramValue(25), mode.clap);
  }
  EXPECT_FALSE(clap->textToValue(25, "Sometimes"));
}

struct TextCase {
  clap_id param;
  double value;
  const char* text;
};

// Parameter 0 runs from -40 to 0 dB, so 0.123 gives -40 + 40 * 0.123 = -35.08, shown as -35.1dB. A
// decimal that would be zero is dropped, as in -5dB.
TEST_F(ClapTest, ValueTextsAreTheModelsReadoutTexts) {
  auto clap = newClap();
  ASSERT_TRUE(clap);
  for (const TextCase& c :
       {TextCase{0, 0.0, "-40dB"}, TextCase{0, 1.0, "0dB"}, TextCase{0, 0.123, "-35.1dB"}, TextCase{2, 0.5, "-5dB"},
        TextCase{3, 0.0, "1"}, TextCase{3, 1.0, "16"}, TextCase{5, 0.123, "12.3%"}, TextCase{10, 0.25, "31.2ms"},
        TextCase{13, 1.0, "500ms"}, TextCase{9, 0.1, "0.05Hz"}, TextCase{14, 0.5, "0.85Hz"},
        // Beyond the range the text is that of the clamped value.
        TextCase{0, 7.0, "0dB"}, TextCase{1, -1.0, "-40dB"}})
    EXPECT_EQ(clap->valueToText(c.param, c.value), c.text) << c.param << " at " << c.value;
}

// Values a host sends: the ends, steps of the stage count and the readouts'
// rounding points, and a spread in between.
std::vector<float> textValues() {
  // 1/15 is one step of the stage count, which runs from 1 to 16 over the range.
  std::vector<float> values = {0.0f, 1.0f, 0.5f, 0.123f, 0.9999f, 0.00049f, 0.12349f, 1.0f / 15.0f, 0.0625f};
  for (int i = 1; i < 40; ++i) values.push_back(static_cast<float>(i) / 41.0f);
  return values;
}

TEST_F(ClapBesideVst2Test, HostTextsAreTheVst2DisplayTexts) {
  auto clap = newClap();
  auto vst2 = newVst2();
  ASSERT_TRUE(clap && vst2);
  for (clap_id id = 0; id < 22; ++id) {
    for (const float v : textValues()) {
      // The VST 2 build shows the text of its current value only, so each value has to be set
      // first; the CLAP call takes the value directly.
      vst2->setParameter(static_cast<int32_t>(id), v);
      EXPECT_EQ(clap->valueToText(id, v), vst2->getParameterDisplay(static_cast<int32_t>(id)))
          << "parameter " << id << " at " << v;
    }
  }
}

// Compares texts and not values, since rounding loses digits: 0.123 reads -35.1dB, which stands
// for 0.1225 when typed back, and that reads -35.1dB again.
TEST_F(ClapTest, HostTextsTypedBackGiveValuesWithTheSameText) {
  auto clap = newClap();
  ASSERT_TRUE(clap);
  for (clap_id id = 0; id < 22; ++id) {
    for (const float v : textValues()) {
      const auto text = clap->valueToText(id, v);
      ASSERT_TRUE(text);
      const auto typed = clap->textToValue(id, *text);
      ASSERT_TRUE(typed) << "parameter " << id << ": '" << *text << "'";
      EXPECT_GE(*typed, 0.0);
      EXPECT_LE(*typed, 1.0);
      EXPECT_EQ(clap->valueToText(id, *typed), text) << "parameter " << id << " at " << v;
    }
  }
  for (const char* junk : {"", "loud", "12 parsecs", "--3dB"}) EXPECT_FALSE(clap->textToValue(0, junk)) << junk;
  EXPECT_FALSE(clap->textToValue(22, "0.5"));
  EXPECT_FALSE(clap->textToValue(CLAP_INVALID_ID, "0.5"));
  // Reading a text is a pure conversion; the parameter must keep its value even when the text is
  // accepted.
  const double before = *clap->paramValue(0);
  EXPECT_TRUE(clap->textToValue(0, "-20dB"));
  EXPECT_EQ(clap->paramValue(0), before) << "typing a text sets nothing";
}

TEST_F(ClapTest, ValueTextsStayInsideSmallBuffers) {
  auto clap = newClap();
  ASSERT_TRUE(clap);
  // The size counts the terminating zero: 4 bytes hold the first three characters of -35.1dB, 1
  // byte holds an empty string, and 0 bytes are refused because not even the terminator fits.
  EXPECT_EQ(clap->valueToText(0, 0.123, 4), "-35");
  EXPECT_EQ(clap->valueToText(0, 0.123, 1), "");
  EXPECT_FALSE(clap->valueToText(0, 0.5, 0));
  EXPECT_FALSE(clap->valueToText(22, 0.5));
  // Only finite values are clamped into the range; NaN and infinity have no text at all.
  EXPECT_FALSE(clap->valueToText(0, std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(clap->valueToText(0, std::numeric_limits<double>::infinity()));
}

TEST_F(ClapTest, FlushWhileInactiveAppliesHostChanges) {
  auto clap = newClap();
  ASSERT_TRUE(clap);
  host::InputEvents in;
  // Three fates in one flush: 0.625 is exact as a float and comes back unchanged, 2.0 is clamped
  // to 1.0, and id 23 belongs to no parameter and is ignored.
  in.addParamValue(0, 4, 0.625);
  in.addParamValue(0, 21, 2.0);
  in.addParamValue(0, 23, 0.5);
  host::OutputEvents out;
  clap->flush(in, out);
  EXPECT_EQ(clap->paramValue(4), 0.625);
  EXPECT_EQ(clap->paramValue(21), 1.0);
  EXPECT_TRUE(out.events().empty()) << "nothing of the plug-in's own to tell";
}

// The state between the other two: activated, but startProcessing() has not been called, so no
// process call would pick the change up.
TEST_F(ClapTest, FlushWhileActiveButNotProcessingAppliesHostChanges) {
  auto clap = newClap();
  ASSERT_TRUE(clap);
  ASSERT_TRUE(clap->activate(44100.0, 1, 512));
  host::InputEvents in;
  in.addParamValue(0, 3, 0.0);
  host::OutputEvents out;
  clap->flush(in, out);
  EXPECT_EQ(clap->paramValue(3), 0.0);
}

}  // namespace
}  // namespace torvix::test
