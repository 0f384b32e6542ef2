// What the editor asks of the LV2 host beyond the ports: the programs,
// which an LV2 UI picks by writing the 22 ports and Sweep Sync (Free)
// through the host as gestures, and room for another size through
// ui:resize. [main-thread]
#pragma once

#include <lv2/ui/ui.h>

#include "editor/HostLink.h"
#include "formats/lv2/PortLink.h"

namespace torvix::lv2 {

class UiHostLink final : public HostLink {
 public:
  // resize may be null: the host takes no size from the UI.
  UiHostLink(PortLink& ports, const LV2UI_Resize* resize) : ports_(ports), resize_(resize) {}

  // The factory program whose values every port holds now; else the one
  // picked last in the editor; else the start program, the ports' defaults.
  int32_t currentProgram() const override;
  std::string programName(int32_t program) const override;
  void selectProgram(int32_t program) override;
  bool requestSize(int width, int height) override;

 private:
  PortLink& ports_;
  const LV2UI_Resize* resize_;
  int32_t picked_ = -1;
};

}  // namespace torvix::lv2
