// The user's decimal separator: from the user's settings, never from the
// locale of the process the plug-in lives in, which is the host's.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "model/UserDecimalSeparator.h"
#include "tests/support/RunLocale.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace torvix {
namespace {

using test::separatorOfTheRun;

TEST(DecimalSeparator, FollowsTheUsersLocale) { EXPECT_EQ(userDecimalSeparator(), separatorOfTheRun()); }

TEST(DecimalSeparator, NotTheProcesssLocale) {
  // The host's C runtime set to the other convention than the user's.
#ifdef _WIN32
  const char* other = separatorOfTheRun() == ',' ? "C" : "German_Germany.1252";
#else
  const char* other = separatorOfTheRun() == ',' ? "C" : "de_DE.UTF-8";
#endif
  const std::string before = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, other)) GTEST_SKIP() << "the C runtime has no locale " << other;
  ASSERT_NE(std::localeconv()->decimal_point[0], separatorOfTheRun());
  EXPECT_EQ(userDecimalSeparator(), separatorOfTheRun());
  std::setlocale(LC_ALL, before.c_str());
}

#ifdef _WIN32
// A user who keeps the language's formats but sets a separator of their own
// in the regional settings gets that one. Changing the setting changes it for
// the whole prefix, so only the run that has the prefix alone does it.
TEST(DecimalSeparator, FollowsACustomisedUserSetting) {
  if (separatorOfTheRun() != ',') GTEST_SKIP() << "runs only where the prefix is this program's alone";
  wchar_t saved[8] = {};
  ASSERT_GT(GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, saved, 8), 0);
  ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L";"));
  const char customised = userDecimalSeparator();
  // Not a separator a host's text can carry: a digit would read as a number.
  ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L"7"));
  const char digit = userDecimalSeparator();
  ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L"::"));
  const char twoCharacters = userDecimalSeparator();
  ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved));
  EXPECT_EQ(customised, ';');
  EXPECT_EQ(digit, '.');
  EXPECT_EQ(twoCharacters, '.');
  EXPECT_EQ(userDecimalSeparator(), separatorOfTheRun());
}
#else
// LC_ALL, then LC_NUMERIC, then LANG; an empty one counts as unset, and a
// locale the system cannot read gives the point.
TEST(DecimalSeparator, FromTheFirstLocaleTheEnvironmentNames) {
  struct Case {
    const char* all;
    const char* numeric;
    const char* lang;
    char separator;
  };
  const char* unset = nullptr;
  const Case cases[] = {
      {unset, unset, unset, '.'},
      {unset, unset, "de_DE.UTF-8", ','},
      {unset, "de_DE.UTF-8", "C", ','},
      {unset, "C", "de_DE.UTF-8", '.'},
      {"de_DE.UTF-8", "C", "C", ','},
      {"C", "de_DE.UTF-8", "de_DE.UTF-8", '.'},
      {"", "de_DE.UTF-8", unset, ','},
      {"", "", "de_DE.UTF-8", ','},
      {"C.UTF-8", unset, unset, '.'},
      {"POSIX", unset, "de_DE.UTF-8", '.'},
      {"xx_NONE.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", '.'},
  };
  const std::string runAll = std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "";
  for (const Case& c : cases) {
    const std::pair<const char*, const char*> variables[] = {
        {"LC_ALL", c.all}, {"LC_NUMERIC", c.numeric}, {"LANG", c.lang}};
    for (const auto& [variable, value] : variables) {
      if (value) {
        setenv(variable, value, 1);
      } else {
        unsetenv(variable);
      }
    }
    EXPECT_EQ(userDecimalSeparator(), c.separator)
        << "LC_ALL=" << (c.all ? c.all : "(unset)") << " LC_NUMERIC=" << (c.numeric ? c.numeric : "(unset)")
        << " LANG=" << (c.lang ? c.lang : "(unset)");
  }
  setenv("LC_ALL", runAll.c_str(), 1);
}

TEST(DecimalSeparator, LeavesTheProcesssLocaleAsItWas) {
  const std::string runAll = std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "";
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  const std::string before = std::setlocale(LC_ALL, nullptr);
  ASSERT_EQ(userDecimalSeparator(), ',') << "setup installs the de_DE.UTF-8 locale";
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
  EXPECT_EQ(std::localeconv()->decimal_point[0], '.');
  setenv("LC_ALL", runAll.c_str(), 1);
}
#endif

}  // namespace
}  // namespace torvix
