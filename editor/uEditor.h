// The editor window: fixed layout, sliders and readout, composed in software
// and shown through a platform window.
#pragma once

#include <memory>

#include "engine/Engine.h"
#include "editor/platform/NativeWindow.h"

namespace torvix {

class APlugin;

class TPluginEditorWindow {
 public:
  // Builds the whole layout and runs FormCreate. `values` is the mirror of
  // the plug-in's parameters; it belongs to the editor bridge and outlives the
  // window, so the audio thread may write it while the window goes away.
  // With a null parent the window is composed headless (tests, screenshots).
  TPluginEditorWindow(void* parent, SharedFloat (&values)[kSlotCount]);
  ~TPluginEditorWindow();
  TPluginEditorWindow(const TPluginEditorWindow&) = delete;
  TPluginEditorWindow& operator=(const TPluginEditorWindow&) = delete;

  // True when a native window was asked for and the window system made it.
  bool hasNativeWindow() const;

  int ClientWidth() const;
  int ClientHeight() const;
  void MoveTo(int x, int y);
  void Show();
  void Hide();
  // Paints every region waiting to be painted, now.
  void PaintPending();
  // Window-system events and the timer, for hosts without a shared run loop.
  void Idle();

  // Redraws every slider whose value differs from the one it last drew.
  void SetAll();

  APlugin* Plugin = nullptr;
  SharedFloat (&ParamValues)[kSlotCount];
};

}  // namespace torvix
