#include "model/NumberText.h"

#include <charconv>
#include <cmath>

#include "model/BoundedText.h"

namespace torvix {

size_t numberText(double value, char* out, size_t capacity, char separator) {
  // A rounded result of zero may carry a sign; it prints as plain 0.
  if (value == 0.0) value = 0.0;
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits - 1, value, std::chars_format::general, 15);
  *result.ptr = '\0';
  for (char* c = digits; c != result.ptr; ++c)
    if (*c == '.') *c = separator;
  return copyText(out, digits, capacity);
}

double nearestEven(double x) {
  const double down = std::floor(x);
  const double fraction = x - down;
  if (fraction > 0.5) return down + 1;
  if (fraction < 0.5) return down;
  return std::fmod(down, 2.0) == 0.0 ? down : down + 1;
}

}  // namespace torvix
