#include "model/ParameterModel.h"

#include "model/BoundedText.h"

namespace torvix {

size_t parameterValueText(int32_t slot, float value, char* out, size_t capacity) {
  if (const ParameterRow* row = parameterRow(slot)) return row->law.text(value, out, capacity);
  return copyText(out, "", capacity);
}

}  // namespace torvix
