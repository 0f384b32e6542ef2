// Opens a plug-in's editor the way a host does: asks for its rectangle, makes
// a window of that size, opens the editor in it, sizes the window to what the
// open editor reports, and gives it idle time while the host's events run.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "host/ParentWindow.h"
#include "host/vst2/Plugin.h"

namespace torvix::host {

class EditorHost {
 public:
  // How often a host calls effEditIdle: Linux hosts do 20 to 60 times a
  // second; the editor's own timer runs at 25 ms.
  static constexpr std::chrono::milliseconds kIdleInterval{15};

  explicit EditorHost(Plugin& plugin) : plugin_(plugin) {}
  // Closes an open editor first, as a careful host does.
  ~EditorHost();
  EditorHost(const EditorHost&) = delete;
  EditorHost& operator=(const EditorHost&) = delete;

  // effEditGetRect, a new parent window of that size, effEditOpen in it.
  // False, with a reason in error, when either the window or the editor
  // cannot be had.
  bool open(std::string& error);
  // effEditClose, then the parent window goes.
  void close();
  bool isOpen() const { return open_; }

  // The rectangle the plug-in reports now.
  vst2::ERect rect();

  // Runs the host's events and calls effEditIdle every kIdleInterval for
  // `duration`.
  void run(std::chrono::milliseconds duration);
  // One round: the host's events and one effEditIdle.
  void idleOnce();

  // The window the editor lives in; null when no editor was opened.
  ParentWindow* parent() { return parent_.get(); }

 private:
  Plugin& plugin_;
  std::unique_ptr<ParentWindow> parent_;
  bool open_ = false;
};

}  // namespace torvix::host
