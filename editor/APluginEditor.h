// The editor as the host sees it: sizes, opens, idles and closes the window
// and mirrors the plug-in's values into it.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/vst2/AEffEditor.h"
#include "engine/Engine.h"

namespace torvix {

class APlugin;
class TPluginEditorWindow;

class APluginEditor : public vst2::AEffEditor {
 public:
  explicit APluginEditor(APlugin* plugin);
  ~APluginEditor() override;

  bool getRect(vst2::ERect** rect) override;
  bool open(void* parent) override;
  void close() override;
  void idle() override;
  // Copies the 26 applied values into the mirror. Draws nothing, allocates
  // nothing: it runs on the audio thread for MIDI and automation. The mirror
  // belongs to the bridge, not to the window, so a window released on the
  // UI thread at the same moment is never written.
  void update() override;

 private:
  void copyValues();
  // Releases the window, if any; no window may receive values meanwhile.
  void discardWindow();

  APlugin* plugin;
  vst2::ERect rect{};
  int32_t openCount = 0;
  // Read by update on any thread, only to test for a window.
  std::atomic<TPluginEditorWindow*> editorWindow{nullptr};
  void* parentWindow = nullptr;
  SharedFloat values[kSlotCount]{};
};

}  // namespace torvix
