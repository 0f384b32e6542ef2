// What the editor needs from whoever hosts it, and all it knows of the
// plug-in: read a slot; begin, change and end an edit of a slot. Each format
// adapter implements it in its own terms: the VST 2 and CLAP adapters store
// an edit in their plug-in core and tell their host of it; the LV2 UI, which
// lives in another library, writes its host's ports.
//
// Values the plug-in pushes reach the editor through value(): the editor
// reads every slot at each timer tick (and at EditorWindow::refresh) and
// redraws what changed. All calls come from the editor's thread. [main-thread]
#pragma once

#include <cstdint>

namespace torvix {

class ParameterLink {
 public:
  virtual ~ParameterLink() = default;
  // The current value of slot, 0..1. After changeEdit(slot, v) it answers v.
  virtual float value(int32_t slot) const = 0;
  // A drag of slot's slider started.
  virtual void beginEdit(int32_t slot) = 0;
  // The user moved slot's slider to value (0..1).
  virtual void changeEdit(int32_t slot, float value) = 0;
  // The drag of slot's slider ended.
  virtual void endEdit(int32_t slot) = 0;
};

}  // namespace torvix
