// Text a user types into a host's field for a parameter, back to the value
// whose text it is: what a host's text entry and automation editors need.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/ParameterLaw.h"
#include "model/SweepSync.h"

namespace torvix {

// Reads text the way the law writes it: the number with or without the
// law's unit (in any case, blanks allowed around both), '.', ',' or
// `separator` as the decimal separator, "Off" for a sweep, and the name of a
// sweep mode (any case) for a SweepSync. On success
// `value` is the value (0..1) whose text shows that number:
// - a number one of the law's texts shows gives a value with exactly that
//   text, so value -> text -> value -> text gives the same text again;
// - any other number gives the value the law has for it, shown rounded as
//   the law rounds; numbers beyond the law's ends give its ends.
// False, with value untouched, for anything else: empty or blank text, no
// number, another unit, exponents, "nan", "inf". Allocates nothing.
// [any-thread]
bool valueFromText(const ParameterLaw& law, std::string_view text, char separator, float& value);

// The same for slot's law, as the text reads while the sweeps run in mode
// `sync` (see parameterValueText): in Tempo a sweep speed also takes a note
// length's text and gives the middle of the values that pick it. False for a
// slot without a row in the model. [any-thread]
bool parameterValueFromText(int32_t slot, std::string_view text, char separator, float& value,
                            SweepSync sync = SweepSync::Free);

}  // namespace torvix
