// How the plug-in core tells a format adapter that a parameter is being
// edited from the plug-in's side (the editor), so that the adapter tells its
// host in its own terms (VST 2: audioMasterAutomate; CLAP: gesture and value
// events; LV2: nothing, the UI writes the port itself).
#pragma once

#include <cstdint>

namespace torvix {

class EditListener {
 public:
  virtual ~EditListener() = default;
  // A drag of slot's control started. [main-thread]
  virtual void editBegan(int32_t slot) = 0;
  // Slot took `value` from the editor, already stored in the core. [main-thread]
  virtual void valueEdited(int32_t slot, float value) = 0;
  // The drag of slot's control ended. [main-thread]
  virtual void editEnded(int32_t slot) = 0;
};

}  // namespace torvix
