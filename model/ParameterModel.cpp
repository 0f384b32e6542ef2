#include "model/ParameterModel.h"

#include <iterator>

#include "model/BoundedText.h"
#include "model/NoteLength.h"

namespace torvix {
namespace {

// Slots 22..24 store and return values like the others and drive nothing.
constexpr const char* kUnusedNames[] = {"Unused 22", "Unused 23", "Unused 24"};
// Keeps the index slot - kNamedParams in bounds: slot 24 gives 24 - 22 = 2, the last entry.
static_assert(std::size(kUnusedNames) == ParamSweepSync - kNamedParams);

}  // namespace

const char* parameterHostName(int32_t slot) {
  if (const ParameterRow* row = parameterRow(slot)) return row->hostName;
  if (slot >= kNamedParams && slot < ParamSweepSync) return kUnusedNames[slot - kNamedParams];
  return nullptr;
}

size_t parameterValueText(int32_t slot, float value, char* out, size_t capacity, char separator, SweepSync sync) {
  const ParameterRow* row = parameterRow(slot);
  if (!row) return copyText(out, "", capacity);
  if (sync == SweepSync::Tempo && row->law.kind() == ParameterLaw::Kind::SweepSpeed) {
    // Only the comparison with 0 matters, so the rate of 1 is arbitrary; a phase sweep at 0 still
    // moves and falls through to its note length.
    if (row->law.engineValue(value, 1.0f) == 0.0f) return copyText(out, ParameterLaw::kOff, capacity);
    return copyText(out, kNoteLengths[noteLengthIndex(value)].text, capacity);
  }
  return row->law.text(value, out, capacity, separator);
}

}  // namespace torvix
