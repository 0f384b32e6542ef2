// The editor's link to the plug-in core, for the formats that run the editor
// in the plug-in's own process (VST 2, CLAP): reads the core's values and
// turns the editor's gestures into the core's edits, which reach the format
// adapter through its EditListener.
#pragma once

#include "editor/ParameterLink.h"
#include "plugin/PluginCore.h"

namespace torvix {

class CoreParameterLink final : public ParameterLink {
 public:
  explicit CoreParameterLink(PluginCore& core) : core_(core) {}

  float value(int32_t slot) const override { return core_.parameter(slot); }
  void beginEdit(int32_t slot) override { core_.beginEdit(slot); }
  void changeEdit(int32_t slot, float value) override { core_.performEdit(slot, value); }
  void endEdit(int32_t slot) override { core_.endEdit(slot); }

 private:
  PluginCore& core_;
};

}  // namespace torvix
