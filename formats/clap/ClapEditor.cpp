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
  // An X11 window is an integer id, widened to pointer size before it becomes a pointer.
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
    if (!hostTimers_ || !hostTimers_->register_timer(owner_.host(), kHostTimerPeriodMs, &timer_)) {
      timer_ = CLAP_INVALID_ID;
      return false;
    }
  }
  created_ = true;
  return true;
}

void ClapEditor::destroy() {
  if (!created_) return;
  window_.reset();
  // A valid id exists only after register_timer succeeded, so hostTimers_ is set here; where no
  // timer is needed the id stays invalid.
  if (timer_ != CLAP_INVALID_ID) hostTimers_->unregister_timer(owner_.host(), timer_);
  timer_ = CLAP_INVALID_ID;
  created_ = false;
}

bool ClapEditor::setParent(const clap_window_t* window) {
  if (!created_ || window_ || !window || !window->api || std::strcmp(window->api, kApi) != 0) return false;
  void* parent = nativeHandle(*window);
  if (!parent) return false;
  // Shown when the host asks; null for a host window we cannot live in.
  window_ = EditorWindow::openIn(parent, link_, &host_, size(), EditorWindow::Shown::Later);
  return window_ != nullptr;
}

int ClapEditor::size() const {
  if (window_) return window_->size();
  return size_ != 0 ? size_ : EditorWindow::openingSize(hostScale_);
}

bool ClapEditor::setScale(double scale) {
  if (!(scale > 0.0)) return false;
  hostScale_ = scale;
  // The host asks for the size again after a new scale; an open window
  // follows at its next set_size.
  if (!window_) size_ = 0;
  return true;
}

bool ClapEditor::setSize(uint32_t width, uint32_t height) {
  for (const int size : layout::kSizes) {
    if (static_cast<uint32_t>(EditorWindow::widthAt(size)) != width ||
        static_cast<uint32_t>(EditorWindow::heightAt(size)) != height)
      continue;
    size_ = size;
    if (window_) window_->setSize(size);
    return true;
  }
  return false;
}

bool ClapEditor::show() {
  if (!window_) return false;
  window_->reveal();
  return true;
}

bool ClapEditor::hide() {
  if (!window_) return false;
  window_->hide();
  return true;
}

void ClapEditor::onTimer(clap_id timer) {
  if (!window_ || timer != timer_) return;
  window_->service();
}

}  // namespace torvix::clap
