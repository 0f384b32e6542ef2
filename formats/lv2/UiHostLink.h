// What the editor asks of the LV2 host beyond the ports: the programs,
// which an LV2 UI picks by writing the 22 ports and Sweep Sync (Free)
// through the host as gestures, and room for another size through
// ui:resize. [main-thread]
#pragma once

#include <lv2/ui/ui.h>

#include "editor/HostLink.h"
#include "formats/lv2/PortLink.h"
#include "model/Presets.h"

namespace torvix::lv2 {

class UiHostLink final : public HostLink {
 public:
  // resize may be null: the host takes no size from the UI.
  UiHostLink(PortLink& ports, const LV2UI_Resize* resize);

  // The factory program whose values every port holds now; else the one
  // picked in the editor or loaded by the host last; else the start
  // program, the ports' defaults.
  int32_t currentProgram() const override;
  // The host reported a port's value: where every port now holds a factory
  // program's values, the host loaded that program's preset.
  void portsChanged();
  std::string programName(int32_t program) const override;
  void selectProgram(int32_t program) override;
  bool requestSize(int width, int height) override;

 private:
  // The program every port holds the values of; -1 for none.
  int32_t matchingProgram() const;

  PortLink& ports_;
  const LV2UI_Resize* resize_;
  // Each factory program's values as a host's write of its preset leaves them.
  float presetAsWritten_[kProgramCount][kNamedParams];
  int32_t last_ = -1;
};

}  // namespace torvix::lv2
