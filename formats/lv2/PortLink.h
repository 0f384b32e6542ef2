// The editor's view of the plug-in from the LV2 UI library, which has no
// plug-in core: values are the last ones the host reported for the control
// ports, and edits go to the host as port writes. [main-thread]
#pragma once

#include <lv2/ui/ui.h>

#include "editor/ParameterLink.h"
#include "formats/lv2/Bundle.h"
#include "model/ParameterModel.h"

namespace torvix::lv2 {

class PortLink final : public ParameterLink {
 public:
  // Starts from the start program's values, which are the ports' defaults.
  // touch may be null: the host takes no gestures.
  PortLink(LV2UI_Write_Function write, LV2UI_Controller controller, const LV2UI_Touch* touch);

  float value(int32_t slot) const override;
  void beginEdit(int32_t slot) override;
  void changeEdit(int32_t slot, float value) override;
  void endEdit(int32_t slot) override;

  // A port event from the host: true when it was a control port's value.
  bool portEvent(uint32_t port, uint32_t size, uint32_t protocol, const void* buffer);

 private:
  static bool used(int32_t slot) { return slot >= 0 && slot < kSlotCount && parameterIsUsed(slot); }
  // values_ holds the control ports' values in port order.
  float& valueOf(int32_t slot) { return values_[controlPortOf(slot) - kFirstControlPort]; }

  LV2UI_Write_Function write_;
  LV2UI_Controller controller_;
  const LV2UI_Touch* touch_;
  float values_[kUsedParams];
};

}  // namespace torvix::lv2
