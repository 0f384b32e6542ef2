#include "formats/lv2/UiHostLink.h"

#include "model/Presets.h"
#include "model/SweepSync.h"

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
  const auto write = [this](int32_t slot, float value) {
    ports_.beginEdit(slot);
    ports_.changeEdit(slot, value);
    ports_.endEdit(slot);
  };
  for (int32_t slot = 0; slot < kNamedParams; ++slot) write(slot, kPresets[static_cast<size_t>(program)].values[slot]);
  // Every factory program lets the sweeps run free, as a program change
  // does in every other format.
  write(ParamSweepSync, sweepSyncValue(SweepSync::Free));
}

bool UiHostLink::requestSize(int width, int height) {
  return resize_ && resize_->ui_resize && resize_->ui_resize(resize_->handle, width, height) == 0;
}

}  // namespace torvix::lv2
