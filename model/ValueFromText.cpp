#include "model/ValueFromText.h"

#include <algorithm>
#include <bit>
#include <cfloat>

#include "model/NoteLength.h"
#include "model/ParameterModel.h"
#include "model/TypedNumber.h"

namespace torvix {
namespace {

bool sameLetters(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// The values a search looks at, in rising order: 0, then every normal float
// up to 1. Subnormal values are left out: a host or a processor that treats
// them as 0 would show them as 0 too.
constexpr uint32_t kNormalFloor = std::bit_cast<uint32_t>(FLT_MIN);
constexpr uint32_t kCandidates = std::bit_cast<uint32_t>(1.0f) - kNormalFloor + 2;

float candidate(uint32_t i) { return i == 0 ? 0.0f : std::bit_cast<float>(kNormalFloor + i - 1); }

// The first candidate whose shown number is not below `number` (with
// `above`: is above it); kCandidates when there is none. The law's shown
// number never falls as the value rises.
uint32_t firstShowing(const ParameterLaw& law, double number, bool above) {
  uint32_t low = 0;
  uint32_t high = kCandidates;
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    const double shown = law.shownNumber(candidate(middle));
    if (above ? shown > number : shown >= number) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

float valueShowing(const ParameterLaw& law, double number) {
  const float guess = law.valueOfNumber(number);
  if (law.shownNumber(guess) == number) return guess;
  // The guess lies a rounding step outside the values that show the number,
  // or no value shows it.
  const uint32_t first = firstShowing(law, number, false);
  if (first == kCandidates || law.shownNumber(candidate(first)) != number) return guess;
  const uint32_t last = firstShowing(law, number, true) - 1;
  return std::clamp(guess, candidate(first), candidate(last));
}

// The entry i < count whose textOf(i) `text` names, blanks around it and
// case aside; -1 for none.
template <class TextOf>
int32_t entryNamed(std::string_view text, int32_t count, TextOf textOf) {
  for (int32_t i = 0; i < count; ++i)
    if (sameLetters(trimBlanks(text), textOf(i))) return i;
  return -1;
}

}  // namespace

bool valueFromText(const ParameterLaw& law, std::string_view text, char separator, float& value) {
  if (law.kind() == ParameterLaw::Kind::SweepSpeed && sameLetters(trimBlanks(text), ParameterLaw::kOff)) {
    value = 0.0f;
    return true;
  }
  if (law.kind() == ParameterLaw::Kind::SweepSync) {
    const int32_t mode = entryNamed(text, kSweepSyncModes, [](int32_t i) { return kSweepSyncTexts[i]; });
    if (mode < 0) return false;
    value = sweepSyncValue(static_cast<SweepSync>(mode));
    return true;
  }
  TypedNumber typed{};
  if (!readTypedNumber(text, separator, typed)) return false;
  if (!typed.unit.empty() && !sameLetters(typed.unit, law.unit())) return false;
  value = valueShowing(law, typed.value);
  return true;
}

bool parameterValueFromText(int32_t slot, std::string_view text, char separator, float& value, SweepSync sync) {
  const ParameterRow* row = parameterRow(slot);
  if (!row) return false;
  if (sync == SweepSync::Tempo && row->law.kind() == ParameterLaw::Kind::SweepSpeed) {
    const int32_t note = entryNamed(text, kNoteLengthCount, [](int32_t i) { return kNoteLengths[i].text; });
    if (note >= 0) {
      value = noteLengthValue(note);
      return true;
    }
  }
  return valueFromText(row->law, text, separator, value);
}

}  // namespace torvix
