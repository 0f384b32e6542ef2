#include "formats/lv2/UiHostLink.h"

#include "formats/lv2/PortValue.h"
#include "model/Presets.h"
#include "model/SweepSync.h"

namespace torvix::lv2 {

UiHostLink::UiHostLink(PortLink& ports, const LV2UI_Resize* resize) : ports_(ports), resize_(resize) {
  for (int32_t program = 0; program < kProgramCount; ++program)
    for (int32_t slot = 0; slot < kNamedParams; ++slot) {
      const float value = kPresets[static_cast<size_t>(program)].values[slot];
      presetAsWritten_[program][slot] = parameterValue(slot, portValue(slot, value));
    }
}

// Compared as the host's write of each preset port value leaves the ports:
// a stage count port holds a whole number, which stands for the middle of
// the values that show it, not for the preset's own value. A program
// picked in the editor is the current one until the ports hold another.
int32_t UiHostLink::matchingProgram() const {
  for (int32_t program = 0; program < kProgramCount; ++program) {
    bool all = true;
    for (int32_t slot = 0; slot < kNamedParams && all; ++slot)
      all = ports_.value(slot) == presetAsWritten_[program][slot];
    if (all) return program;
  }
  return -1;
}

int32_t UiHostLink::currentProgram() const {
  const int32_t matching = matchingProgram();
  return matching >= 0 ? matching : last_ >= 0 ? last_ : kStartProgram;
}

void UiHostLink::portsChanged() {
  const int32_t matching = matchingProgram();
  if (matching >= 0) last_ = matching;
}

std::string UiHostLink::programName(int32_t program) const {
  return program >= 0 && program < kProgramCount ? kPresets[static_cast<size_t>(program)].name : "";
}

void UiHostLink::selectProgram(int32_t program) {
  if (program < 0 || program >= kProgramCount) return;
  last_ = program;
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
