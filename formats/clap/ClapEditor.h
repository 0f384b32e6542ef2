// The editor as the gui extension sees it: created, given the host's window
// as its parent, shown, hidden and destroyed on the main thread. On Linux
// its window is serviced from a host timer, on the host's main thread; on
// Windows the host's message loop drives it.
#pragma once

#include <cstdint>
#include <memory>

#include "editor/EditorWindow.h"
#include "editor/ParameterLink.h"
#include "formats/clap/abi/ext/Gui.h"
#include "formats/clap/abi/ext/TimerSupport.h"

namespace torvix::clap {

class ClapPlugin;

class ClapEditor {
 public:
  static constexpr uint32_t kWidth = EditorWindow::widthAt(100);
  static constexpr uint32_t kHeight = EditorWindow::heightAt(100);
  // How often the host's timer services the window: often enough for the
  // editor's own 25 ms redraw timer.
  static constexpr uint32_t kHostTimerPeriodMs = 16;

  // link must outlive the editor.
  ClapEditor(ClapPlugin& owner, ParameterLink& link) : owner_(owner), link_(link) {}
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

 private:
  ClapPlugin& owner_;
  ParameterLink& link_;
  const clap_host_timer_support_t* hostTimers_ = nullptr;
  clap_id timer_ = CLAP_INVALID_ID;
  bool created_ = false;
  // Made by set_parent, inside the host's window.
  std::unique_ptr<EditorWindow> window_;
};

}  // namespace torvix::clap
