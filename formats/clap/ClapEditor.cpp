#include "formats/clap/ClapEditor.h"

#include <cstring>

#include "formats/clap/ClapPlugin.h"

namespace torvix::clap {
namespace {

#if defined(_WIN32)
constexpr const char* kApi = CLAP_WINDOW_API_WIN32;
// The host's message loop delivers the window's messages and timer.
constexpr bool kNeedsHostTimer = false;
#else
constexpr const char* kApi = CLAP_WINDOW_API_X11;
// A Linux host shares no event loop with its plug-ins.
constexpr bool kNeedsHostTimer = true;
#endif

void* nativeHandle(const clap_window_t& window) {
#if defined(_WIN32)
  return window.win32;
#else
  return reinterpret_cast<void*>(static_cast<uintptr_t>(window.x11));
#endif
}

}  // namespace

ClapEditor::~ClapEditor() { destroy(); }

bool ClapEditor::isApiSupported(const char* api, bool floating) {
  return !floating && api && std::strcmp(api, kApi) == 0;
}

bool ClapEditor::create(const char* api, bool floating) {
  if (created_ || !isApiSupported(api, floating)) return false;
  if (kNeedsHostTimer) {
    if (!hostTimers_ || !hostTimers_->register_timer(owner_.host(), kTimerMs, &timer_)) {
      timer_ = CLAP_INVALID_ID;
      return false;
    }
  }
  created_ = true;
  return true;
}

void ClapEditor::destroy() {
  if (!created_) return;
  if (open_) owner_.core().getEditor()->close();
  open_ = false;
  if (timer_ != CLAP_INVALID_ID) hostTimers_->unregister_timer(owner_.host(), timer_);
  timer_ = CLAP_INVALID_ID;
  created_ = false;
}

bool ClapEditor::setParent(const clap_window_t* window) {
  if (!created_ || open_ || !window || !window->api || std::strcmp(window->api, kApi) != 0) return false;
  open_ = owner_.core().getEditor()->open(nativeHandle(*window));
  return open_;
}

bool ClapEditor::show() { return open_; }

bool ClapEditor::hide() { return open_; }

void ClapEditor::onTimer(clap_id timer) {
  if (open_ && timer == timer_) owner_.core().getEditor()->idle();
}

}  // namespace torvix::clap
