// The editor as the gui extension sees it: created, given the host's window
// as its parent, shown, hidden and destroyed on the main thread. On Linux
// its window is serviced from a host timer, on the host's main thread; on
// Windows the host's message loop drives it. Its size: the user's choice,
// else the host's scale (set_scale), at one of the editor's sizes; the host
// may set any of those sizes, and the editor asks for one the user picks.
#pragma once

#include <cstdint>
#include <memory>

#include "editor/EditorWindow.h"
#include "editor/HostLink.h"
#include "editor/ParameterLink.h"
#include "formats/clap/abi/ext/Gui.h"
#include "formats/clap/abi/ext/TimerSupport.h"

namespace torvix::clap {

class ClapPlugin;

class ClapEditor {
 public:
  // How often the host's timer services the window: often enough for the
  // editor's own 25 ms redraw timer.
  static constexpr uint32_t kHostTimerPeriodMs = 16;

  // link and host must outlive the editor.
  ClapEditor(ClapPlugin& owner, ParameterLink& link, HostLink& host) : owner_(owner), link_(link), host_(host) {}
  ~ClapEditor();
  ClapEditor(const ClapEditor&) = delete;
  ClapEditor& operator=(const ClapEditor&) = delete;

  // [main-thread] The host extensions the editor relies on, from init.
  void connect(const clap_host_timer_support_t* timers) { hostTimers_ = timers; }

  // Every member [main-thread].
  static bool isApiSupported(const char* api, bool floating);
  bool create(const char* api, bool floating);
  void destroy();
  bool setParent(const clap_window_t* window);
  bool show();
  bool hide();
  void onTimer(clap_id timer);
  bool created() const { return created_; }
  // The host's scale for the window; true: the editor follows it.
  bool setScale(double scale);
  // The window's client size, open or about to open.
  uint32_t width() const { return static_cast<uint32_t>(EditorWindow::widthAt(size())); }
  uint32_t height() const { return static_cast<uint32_t>(EditorWindow::heightAt(size())); }
  // set_size: true when it is one of the editor's sizes, which it takes.
  bool setSize(uint32_t width, uint32_t height);

 private:
  ClapPlugin& owner_;
  int size() const;

  ParameterLink& link_;
  HostLink& host_;
  double hostScale_ = 1.0;
  int size_ = 0;  // 0 until the first question
  const clap_host_timer_support_t* hostTimers_ = nullptr;
  clap_id timer_ = CLAP_INVALID_ID;
  bool created_ = false;
  // Made by set_parent, inside the host's window.
  std::unique_ptr<EditorWindow> window_;
};

}  // namespace torvix::clap
