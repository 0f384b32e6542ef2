#include "model/NoteLength.h"

#include "model/Numeric.h"

namespace torvix {
namespace {

constexpr double kSteps = kNoteLengthCount - 1;

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

}  // namespace

int32_t noteLengthIndex(float value) {
  const float v = clampParameter(value);
  // Halfway between two entries goes to the faster one.
  const int32_t index = roundIndex(static_cast<float>(static_cast<double>(v) * kSteps + 0.5));
  return index < 0 ? 0 : index >= kNoteLengthCount ? kNoteLengthCount - 1 : index;
}

float noteLengthValue(int32_t index) {
  if (index <= 0) return 0.0f;
  if (index >= kNoteLengthCount - 1) return 1.0f;
  return static_cast<float>(index / kSteps);
}

int32_t noteLengthOfText(std::string_view text) {
  const std::string_view wanted = trimmed(text);
  for (int32_t i = 0; i < kNoteLengthCount; ++i)
    if (sameLetters(wanted, kNoteLengths[i].text)) return i;
  return -1;
}

}  // namespace torvix
