// A number as a user types it into a host's parameter field, with or without
// its unit: "-35.1dB", "-35,1 dB", "31.2ms", " 8 ".
#pragma once

#include <string_view>

namespace torvix {

struct TypedNumber {
  double value;
  // What follows the number, blanks trimmed; empty when the text has no unit.
  std::string_view unit;
};

// [any-thread] Reads an optional sign, digits with at most one decimal
// separator ('.', ',' or `separator`) and at least one digit, then the unit.
// False for anything else: an empty text, exponents, "inf", "nan", text before
// the number, or more digits than any value text has use for. Allocates
// nothing and ignores the process's locale.
bool readTypedNumber(std::string_view text, char separator, TypedNumber& out);

// text without the blanks (spaces, tabs) around it. [any-thread]
std::string_view trimBlanks(std::string_view text);

}  // namespace torvix
