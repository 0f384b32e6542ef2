// Text a user types into a host's field for a parameter, back to the value
// whose text it is: what a host's text entry and automation editors need.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/ParameterLaw.h"

namespace torvix {

// Reads text the way the law writes it: the number with or without the
// law's unit (in any case, blanks allowed around both), '.', ',' or
// `separator` as the decimal separator, and "Off" for a sweep. On success
// `value` is the value (0..1) whose text shows that number:
// - a number one of the law's texts shows gives a value with exactly that
//   text, so value -> text -> value -> text gives the same text again;
// - any other number gives the value the law has for it, shown rounded as
//   the law rounds; numbers beyond the law's ends give its ends.
// False, with value untouched, for anything else: empty or blank text, no
// number, another unit, exponents, "nan", "inf". Allocates nothing.
// [any-thread]
bool valueFromText(const ParameterLaw& law, std::string_view text, char separator, float& value);

// The same for slot's law; false for a slot without a row in the model.
// [any-thread]
bool parameterValueFromText(int32_t slot, std::string_view text, char separator, float& value);

}  // namespace torvix
