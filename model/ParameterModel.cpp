/*
 * Looks up a slot's name and value text through its model row, with fallbacks for slots that have
 * none.
 */
#include "model/ParameterModel.h"

#include <iterator>

#include "model/BoundedText.h"

namespace torvix {
namespace {

// Slots 22..24 store and return values like the others and drive nothing.
constexpr const char* kUnusedNames[] = {"Unused 22", "Unused 23", "Unused 24"};
// Keeps the index in parameterHostName within the array: slots 22 to 24 map to entries 0 to 2.
static_assert(std::size(kUnusedNames) == kNumParams - kNamedParams);

}  // namespace

const char* parameterHostName(int32_t slot) {
  if (const ParameterRow* row = parameterRow(slot)) return row->hostName;
  if (slot >= kNamedParams && slot < kNumParams) return kUnusedNames[slot - kNamedParams];
  return nullptr;
}

size_t parameterValueText(int32_t slot, float value, char* out, size_t capacity, char separator) {
  if (const ParameterRow* row = parameterRow(slot)) return row->law.text(value, out, capacity, separator);
  // Goes through copyText so that out is terminated here too, unless capacity is 0.
  return copyText(out, "", capacity);
}

}  // namespace torvix
