// Base of a plug-in's editor as the host reaches it through the dispatcher.
#pragma once

#include "core/vst2/aeffect.h"

namespace vst2 {

class AudioEffect;

class AEffEditor {
 public:
  explicit AEffEditor(AudioEffect* effect) : effect_(effect) {}
  virtual ~AEffEditor() = default;
  AEffEditor(const AEffEditor&) = delete;
  AEffEditor& operator=(const AEffEditor&) = delete;

  // effEditGetRect: stores a pointer to the editor's rectangle. UI thread.
  virtual bool getRect(ERect** rect) = 0;
  // effEditOpen: parent is the host's native window. UI thread.
  virtual bool open(void* parent) = 0;
  // effEditClose. UI thread.
  virtual void close() = 0;
  // effEditIdle. UI thread.
  virtual void idle() = 0;
  // The plug-in's values may have changed. Any thread, the audio thread too.
  virtual void update() = 0;

 protected:
  AudioEffect* effect_;
};

}  // namespace vst2
