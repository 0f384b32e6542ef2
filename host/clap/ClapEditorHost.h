// Opens a CLAP plug-in's editor the way an embedding host does: asks whether
// the window system's API is supported, creates the editor, asks its size,
// makes a window of that size, sets it as the parent and shows the editor;
// a host on a scaled screen tells the editor its scale after create.
// While the host's events run it services the plug-in's timers and file
// descriptors on this (the main) thread, as a host's main loop does.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "host/ParentWindow.h"
#include "host/clap/ClapInstance.h"

namespace torvix::host {

class ClapEditorHost {
 public:
  // How often a round of the host's loop runs.
  static constexpr std::chrono::milliseconds kLoopInterval{15};
  // The window system API of this build: "x11" or "win32".
  static const char* api();

  explicit ClapEditorHost(ClapInstance& instance) : instance_(instance) {}
  // Destroys an open editor first, as a careful host does.
  ~ClapEditorHost();
  ClapEditorHost(const ClapEditorHost&) = delete;
  ClapEditorHost& operator=(const ClapEditorHost&) = delete;

  // The scale the next open tells the editor (gui set_scale), as a host
  // on a screen of that scale does; none is told until this is called.
  void setScale(double scale) { scale_ = scale; }

  // The whole embedded sequence up to show. False, with a reason in error,
  // at the first step that fails; nothing is left open then.
  bool open(std::string& error);
  bool show();
  bool hide();
  // gui destroy, then the parent window goes.
  void close();
  // As a careless host after destroying the plug-in with its editor open:
  // only the parent window goes.
  void instanceDestroyed();
  bool isOpen() const { return open_; }
  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }

  // One round of the host's loop: its window events, every registered
  // timer once, every registered descriptor that is ready.
  void idleOnce();
  // Rounds every kLoopInterval for `duration`.
  void run(std::chrono::milliseconds duration);

  // The window the editor lives in; null when no editor is open.
  ParentWindow* parent() { return parent_.get(); }

 private:
  void serviceDescriptors();
  void followGrantedResizes();

  ClapInstance& instance_;
  std::unique_ptr<ParentWindow> parent_;
  bool open_ = false;
  double scale_ = 0.0;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
};

}  // namespace torvix::host
