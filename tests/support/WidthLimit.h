// The test-only way to run each vector width: the environment limit that
// instances created afterwards read, set for the lifetime of one object.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "engine/VectorWidth.h"

namespace torvix::test {

class WidthLimit {
 public:
  explicit WidthLimit(const char* value) { set(value); }
  explicit WidthLimit(VectorWidth width) : WidthLimit(widthName(width)) {}
  ~WidthLimit() { set(nullptr); }
  WidthLimit(const WidthLimit&) = delete;
  WidthLimit& operator=(const WidthLimit&) = delete;

 private:
  static void set(const char* value) {
#ifdef _WIN32
    // An empty value removes the variable.
    _putenv_s(kWidthLimitVariable, value ? value : "");
#else
    if (value) {
      setenv(kWidthLimitVariable, value, 1);
    } else {
      unsetenv(kWidthLimitVariable);
    }
#endif
  }
};

// Test names and the message of a width this processor cannot run.
inline std::string widthTestName(const ::testing::TestParamInfo<VectorWidth>& info) { return widthName(info.param); }
inline std::string cannotRun(VectorWidth width) {
  return std::string("this processor or operating system cannot run ") + widthName(width) + "; not run";
}

}  // namespace torvix::test

namespace torvix {
// How a failing case names its width.
inline void PrintTo(VectorWidth width, std::ostream* out) { *out << widthName(width); }
}  // namespace torvix
