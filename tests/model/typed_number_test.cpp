// What a user may type into a host's parameter field.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "model/TypedNumber.h"

namespace torvix {
namespace {

struct Case {
  const char* text;
  double value;
  const char* unit;
};

TEST(TypedNumber, ReadsNumbersWithOrWithoutUnit) {
  const Case cases[] = {
      {"-35.1dB", -35.1, "dB"}, {"-35,1dB", -35.1, "dB"}, {"  -35.1  dB ", -35.1, "dB"},
      {"31.2ms", 31.2, "ms"},   {"47%", 47.0, "%"},       {"8", 8.0, ""},
      {"+8", 8.0, ""},          {"4.86Hz", 4.86, "Hz"},   {".5", 0.5, ""},
      {"5.", 5.0, ""},          {"-0", 0.0, ""},          {"0007.50", 7.5, ""},
      {"1e3", 1.0, "e3"},       {"5.1.2", 5.1, ".2"},
  };
  for (const Case& c : cases) {
    TypedNumber got{};
    ASSERT_TRUE(readTypedNumber(c.text, '.', got)) << c.text;
    EXPECT_EQ(got.value, c.value) << c.text;
    EXPECT_EQ(std::string(got.unit), c.unit) << c.text;
    EXPECT_FALSE(std::signbit(got.value) && got.value == 0.0) << c.text;
  }
}

TEST(TypedNumber, RefusesWhatIsNoPlainNumber) {
  // What follows a number ("1e3", "5.1.2") is the unit, for the caller to judge.
  for (const char* text : {"", "   ", "dB", "-", "+", ".", ",", "-.dB", "nan", "NaN", "inf", "-inf", "--5", "+-5",
                           "Off", "dB-35", "123456789012345678901234567890123"}) {
    TypedNumber got{};
    EXPECT_FALSE(readTypedNumber(text, '.', got)) << '"' << text << '"';
  }
}

TEST(TypedNumber, TakesTheUsersSeparatorBesideBothUsualOnes) {
  TypedNumber got{};
  ASSERT_TRUE(readTypedNumber("12'5ms", '\'', got));
  EXPECT_EQ(got.value, 12.5);
  EXPECT_EQ(std::string(got.unit), "ms");
  ASSERT_TRUE(readTypedNumber("12,5ms", '\'', got));
  EXPECT_EQ(got.value, 12.5);
  // Without that setting the mark is no separator: the number ends before it.
  ASSERT_TRUE(readTypedNumber("12'5ms", '.', got));
  EXPECT_EQ(std::string(got.unit), "'5ms");
}

TEST(TypedNumber, IgnoresTheProcesssLocale) {
  // A host may run in a locale that writes and reads numbers with a comma.
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale in this runtime";
  TypedNumber got{};
  EXPECT_TRUE(readTypedNumber("-35.1dB", '.', got));
  EXPECT_EQ(got.value, -35.1);
  EXPECT_TRUE(readTypedNumber("-35,1dB", '.', got));
  EXPECT_EQ(got.value, -35.1);
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
}  // namespace torvix
