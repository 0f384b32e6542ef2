#include "editor/NumberText.h"

#include <charconv>
#include <cmath>

namespace torvix {

std::string numberText(double value) {
  // A rounded result of zero may carry a sign; it prints as plain 0.
  if (value == 0.0) value = 0.0;
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  return std::string(buffer, result.ptr);
}

double nearestEven(double x) {
  const double down = std::floor(x);
  const double fraction = x - down;
  if (fraction > 0.5) return down + 1;
  if (fraction < 0.5) return down;
  return std::fmod(down, 2.0) == 0.0 ? down : down + 1;
}

}  // namespace torvix
