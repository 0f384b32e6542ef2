// The locale a test program runs in: the test command runs every program in
// the C locale, and some once more in de_DE.UTF-8 (for the Windows builds:
// the Wine prefix's user locale), whose decimal separator is a comma.
#pragma once

#include <cstdlib>
#include <string>

namespace torvix::test {

inline char separatorOfTheRun() {
  const char* all = std::getenv("LC_ALL");
  return all && std::string(all) == "de_DE.UTF-8" ? ',' : '.';
}

// text as the run's locale writes it.
inline std::string inRunLocale(std::string text) {
  for (char& c : text)
    if (c == '.') c = separatorOfTheRun();
  return text;
}

}  // namespace torvix::test
