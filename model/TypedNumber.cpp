#include "model/TypedNumber.h"

#include <charconv>
#include <cstddef>

namespace torvix {
namespace {

// Value texts have at most a handful of digits; a longer number is no value
// text, and the bound keeps the copy below on the stack.
constexpr size_t kMaxNumberLength = 32;

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool readTypedNumber(std::string_view text, char separator, TypedNumber& out) {
  text = trimBlanks(text);
  // The number in the form from_chars reads, whatever the locale: '.' as the
  // separator and no leading '+', which it refuses.
  char number[kMaxNumberLength];
  size_t length = 0;
  size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    if (text[i] == '-') number[length++] = '-';
    ++i;
  }
  bool digits = false;
  bool separated = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (isDigit(c)) {
      digits = true;
    } else if (!separated && (c == '.' || c == ',' || c == separator)) {
      separated = true;
    } else {
      break;
    }
    if (length == kMaxNumberLength) return false;
    number[length++] = isDigit(c) ? c : '.';
  }
  if (!digits) return false;
  double value = 0.0;
  const auto result = std::from_chars(number, number + length, value, std::chars_format::fixed);
  if (result.ec != std::errc() || result.ptr != number + length) return false;
  out.value = value == 0.0 ? 0.0 : value;  // "-0" is 0
  out.unit = trimBlanks(text.substr(i));
  return true;
}

}  // namespace torvix
