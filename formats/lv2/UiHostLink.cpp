#include "formats/lv2/UiHostLink.h"

#include "model/Presets.h"

namespace torvix::lv2 {

int32_t UiHostLink::currentProgram() const {
  for (int32_t program = 0; program < kProgramCount; ++program) {
    bool all = true;
    for (int32_t slot = 0; slot < kNamedParams && all; ++slot)
      all = ports_.value(slot) == kPresets[static_cast<size_t>(program)].values[slot];
    if (all) return program;
  }
  return picked_ >= 0 ? picked_ : kStartProgram;
}

std::string UiHostLink::programName(int32_t program) const {
  return program >= 0 && program < kProgramCount ? kPresets[static_cast<size_t>(program)].name : "";
}

void UiHostLink::selectProgram(int32_t program) {
  if (program < 0 || program >= kProgramCount) return;
  picked_ = program;
  for (int32_t slot = 0; slot < kNamedParams; ++slot) {
    ports_.beginEdit(slot);
    ports_.changeEdit(slot, kPresets[static_cast<size_t>(program)].values[slot]);
    ports_.endEdit(slot);
  }
}

bool UiHostLink::requestSize(int width, int height) {
  return resize_ && resize_->ui_resize && resize_->ui_resize(resize_->handle, width, height) == 0;
}

}  // namespace torvix::lv2
