/*
 * Keeps one float for each used parameter in values_, indexed by control port, and passes changes
 * between editor and host. An edit is stored at once and its port number sent out; a port event is
 * converted back and stored the same way, so value() answers without asking the host.
 */
#include "formats/lv2/PortLink.h"

#include <cstring>

#include "formats/lv2/Bundle.h"
#include "formats/lv2/PortValue.h"
#include "model/Presets.h"

namespace torvix::lv2 {
PortLink::PortLink(LV2UI_Write_Function write, LV2UI_Controller controller, const LV2UI_Touch* touch)
    : write_(write), controller_(controller), touch_(touch) {
  // Each default goes to its port number and back, so the array starts with what a host's report
  // of that default would leave.
  for (int32_t i = 0; i < kUsedParams; ++i) {
    const int32_t slot = usedSlot(i);
    valueOf(slot) = parameterValue(slot, portValue(slot, parameterDefault(slot)));
  }
}

float PortLink::value(int32_t slot) const {
  return used(slot) ? values_[controlPortOf(slot) - kFirstControlPort] : 0.0f;
}

void PortLink::beginEdit(int32_t slot) {
  if (used(slot) && touch_) touch_->touch(touch_->handle, controlPortOf(slot), true);
}

void PortLink::changeEdit(int32_t slot, float value) {
  if (!used(slot)) return;
  valueOf(slot) = value;
  const float port = portValue(slot, value);
  write_(controller_, controlPortOf(slot), sizeof port, 0, &port);
}

void PortLink::endEdit(int32_t slot) {
  if (used(slot) && touch_) touch_->touch(touch_->handle, controlPortOf(slot), false);
}

bool PortLink::portEvent(uint32_t port, uint32_t size, uint32_t protocol, const void* buffer) {
  const int32_t slot = slotOfControlPort(port);
  if (protocol != 0 || size != sizeof(float) || slot < 0) return false;
  float portValue = 0.0f;
  std::memcpy(&portValue, buffer, sizeof portValue);
  // Shown as the DSP applies it: a host may send what a port's range excludes.
  valueOf(slot) = parameterValue(slot, portValue);
  return true;
}

}  // namespace torvix::lv2
