// The value texts of the parameter model, one table over every law and its
// edges, and the number form they are built from.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "model/NumberText.h"
#include "model/ParameterModel.h"

namespace torvix {
namespace {

std::string text(int slot, float value) {
  char out[32];
  parameterValueText(slot, value, out, sizeof out);
  return out;
}

std::string numberText(double value) {
  char out[32];
  torvix::numberText(value, out, sizeof out);
  return out;
}

struct Case {
  int index;
  float value;
  const char* text;
};

TEST(ValueText, EveryLawAndItsEdges) {
  const Case cases[] = {
      // Decibels go down to the tenth below.
      {ParamWet, 0.0f, "-40dB"},
      {ParamWet, 1.0f, "0dB"},
      {ParamWet, 0.123f, "-35.1dB"},
      {ParamDry, 0.5f, "-20dB"},
      {ParamLimit, 0.5f, "-5dB"},
      {ParamLimit, 0.9999f, "-0.1dB"},
      {ParamLimit, 0.0f, "-10dB"},
      // Stage count.
      {ParamBands, 0.0f, "1"},
      {ParamBands, 0.5f, "8"},
      {ParamBands, 1.0f, "16"},
      // Percent to the nearest tenth.
      {ParamInitialPhaseMin, 0.25f, "25%"},
      {ParamFinalPhaseMin, 0.123f, "12.3%"},
      {ParamInitialPhaseMax, 1.0f, "100%"},
      {ParamFinalPhaseMax, 0.0f, "0%"},
      {ParamFinalPhaseMax, 0.00049f, "0%"},
      {ParamFinalPhaseMax, 0.12349f, "12.3%"},
      // Delay, square law, down to the tenth of a millisecond.
      {ParamInitialInDelayMin, 0.25f, "31.2ms"},
      {ParamFinalInDelayMin, 0.75f, "281.2ms"},
      {ParamInitialInDelayMax, 1.0f, "500ms"},
      {ParamFinalInDelayMax, 0.0f, "0ms"},
      {ParamFinalOutDelayMax, 0.5f, "125ms"},
      // Speeds: Off at the bottom, then 55/2048 * 2^(10 v) Hz.
      {ParamInitialPhaseSpeed, 0.0f, "Off"},
      {ParamFinalPhaseSpeed, 0.1f, "0.05Hz"},
      {ParamInitialInDelaySpeed, 0.5f, "0.85Hz"},
      {ParamFinalInDelaySpeed, 0.75f, "4.86Hz"},
      {ParamInitialOutDelaySpeed, 1.0f, "27.5Hz"},
      // The smallest step of an absolute drag is not Off.
      {ParamFinalOutDelaySpeed, 1.0f / 80, "0.02Hz"},
      // Either side of 10 Hz: two decimals, then one.
      {ParamFinalOutDelaySpeed, 0.854f, "9.99Hz"},
      {ParamFinalOutDelaySpeed, 0.8541f, "10Hz"},
      {ParamFinalOutDelaySpeed, 0.87f, "11.1Hz"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(c.index, c.value), c.text) << c.index << " at " << c.value;
  EXPECT_EQ(text(ParamReserved22, 0.5f), "");
}

TEST(ValueText, TheUsersSeparator) {
  char out[16];
  const struct {
    int slot;
    float value;
    const char* text;
  } cases[] = {{ParamWet, 0.123f, "-35,1dB"},
               {ParamWet, 1.0f, "0dB"},
               {ParamBands, 0.5f, "8"},
               {ParamFinalPhaseMin, 0.123f, "12,3%"},
               {ParamFinalInDelayMin, 0.75f, "281,2ms"},
               {ParamInitialPhaseSpeed, 0.0f, "Off"},
               {ParamInitialInDelaySpeed, 0.5f, "0,85Hz"}};
  for (const auto& c : cases) {
    parameterValueText(c.slot, c.value, out, sizeof out, ',');
    EXPECT_STREQ(out, c.text) << c.slot << " at " << c.value;
  }
}

// A host's buffer for a value text has the standard's 8 bytes.
TEST(ValueText, NoTextIsLongerThanSevenCharacters) {
  for (int slot = 0; slot < kNamedParams; ++slot) {
    for (int i = 0; i <= 100000; ++i) {
      char out[32];
      ASSERT_LE(parameterValueText(slot, static_cast<float>(i / 100000.0), out, sizeof out, ','), 7u)
          << slot << ": " << out;
    }
  }
}

TEST(ValueText, CutToTheCallersRoom) {
  char out[6] = "xxxxx";
  EXPECT_EQ(parameterValueText(ParamWet, 0.123f, out, 4), 3u);
  EXPECT_STREQ(out, "-35");
  EXPECT_EQ(parameterValueText(ParamInitialInDelayMin, 0.25f, out, sizeof out), 5u);
  EXPECT_STREQ(out, "31.2m");
  out[0] = 'x';
  EXPECT_EQ(parameterValueText(ParamWet, 0.5f, out, 0), 0u);
  EXPECT_EQ(out[0], 'x');
  EXPECT_EQ(parameterValueText(ParamInitialPhaseSpeed, 0.0f, out, 1), 0u);
  EXPECT_STREQ(out, "");
}

TEST(NumberText, ShortestGeneralFormWithAPoint) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{0, "0"},
               {-0.0, "0"},
               {500, "500"},
               {-35.1, "-35.1"},
               {0.05, "0.05"},
               {281.2, "281.2"},
               {12.3, "12.3"},
               {1.0 / 3, "0.333333333333333"},
               {123456789012345.0, "123456789012345"}};
  for (const auto& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

TEST(NumberText, IgnoresTheProcessLocale) {
  // Hosts switch the C locale; a comma locale must not reach the texts.
  const char* chosen = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "German_Germany.1252", "German"})
    if ((chosen = std::setlocale(LC_ALL, name))) break;
  ASSERT_NE(chosen, nullptr) << "no comma locale: scripts/setup.sh installs de_DE.UTF-8";
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  EXPECT_EQ(numberText(-35.1), "-35.1");
  EXPECT_EQ(text(ParamInitialInDelayMin, 0.25f), "31.2ms");
  std::setlocale(LC_ALL, "C");
}

TEST(NumberText, NearestEvenIgnoresRoundingMode) {
  EXPECT_EQ(nearestEven(2.5), 2.0);
  EXPECT_EQ(nearestEven(3.5), 4.0);
  EXPECT_EQ(nearestEven(-2.5), -2.0);
  EXPECT_EQ(nearestEven(123.4999), 123.0);
  EXPECT_EQ(nearestEven(123.5001), 124.0);
}

}  // namespace
}  // namespace torvix
