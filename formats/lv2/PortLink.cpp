#include "formats/lv2/PortLink.h"

#include <cstring>

#include "formats/lv2/Bundle.h"
#include "formats/lv2/PortValue.h"
#include "model/Presets.h"

namespace torvix::lv2 {
namespace {

uint32_t portOf(int32_t slot) { return kFirstControlPort + static_cast<uint32_t>(slot); }

}  // namespace

PortLink::PortLink(LV2UI_Write_Function write, LV2UI_Controller controller, const LV2UI_Touch* touch)
    : write_(write), controller_(controller), touch_(touch) {
  for (int32_t slot = 0; slot < kNamedParams; ++slot)
    values_[slot] = parameterValue(slot, portValue(slot, parameterDefault(slot)));
}

float PortLink::value(int32_t slot) const { return named(slot) ? values_[slot] : 0.0f; }

void PortLink::beginEdit(int32_t slot) {
  if (named(slot) && touch_) touch_->touch(touch_->handle, portOf(slot), true);
}

void PortLink::changeEdit(int32_t slot, float value) {
  if (!named(slot)) return;
  values_[slot] = value;
  const float port = portValue(slot, value);
  write_(controller_, portOf(slot), sizeof port, 0, &port);
}

void PortLink::endEdit(int32_t slot) {
  if (named(slot) && touch_) touch_->touch(touch_->handle, portOf(slot), false);
}

bool PortLink::portEvent(uint32_t port, uint32_t size, uint32_t protocol, const void* buffer) {
  if (protocol != 0 || size != sizeof(float) || port < kFirstControlPort || port >= portOf(kNamedParams)) return false;
  float portValue = 0.0f;
  std::memcpy(&portValue, buffer, sizeof portValue);
  // Shown as the DSP applies it: a host may send what a port's range excludes.
  const auto slot = static_cast<int32_t>(port - kFirstControlPort);
  values_[slot] = parameterValue(slot, portValue);
  return true;
}

}  // namespace torvix::lv2
