/*
 * Embeds a CLAP plug-in's editor in a ParentWindow and plays the host's main loop for it. open
 * agrees on the window API, creates the editor, sizes the parent from it and shows it inside.
 * idleOnce then serves resizes, window events, descriptors, timers and callbacks in turn, and run
 * repeats that. open_ tells the destructor whether the plug-in still has an editor to destroy.
 */
#include "host/clap/ClapEditorHost.h"

#include <thread>

#include "formats/clap/abi/ext/Gui.h"
#include "formats/clap/abi/ext/PosixFdSupport.h"

#if !defined(_WIN32)
#include <poll.h>
#endif

namespace torvix::host {
namespace {

const clap_plugin_gui_t* guiOf(const ClapInstance& instance) {
  return instance.extension<clap_plugin_gui_t>(CLAP_EXT_GUI);
}

}  // namespace

const char* ClapEditorHost::api() {
#if defined(_WIN32)
  return CLAP_WINDOW_API_WIN32;
#else
  return CLAP_WINDOW_API_X11;
#endif
}

ClapEditorHost::~ClapEditorHost() {
  if (open_) close();
}

bool ClapEditorHost::open(std::string& error) {
  const clap_plugin_gui_t* gui = guiOf(instance_);
  const clap_plugin_t* plugin = instance_.plugin();
  if (!gui) {
    error = "the plug-in has no gui extension";
    return false;
  }
  if (!gui->is_api_supported(plugin, api(), false)) {
    error = std::string("the plug-in does not embed in ") + api();
    return false;
  }
  if (!gui->create(plugin, api(), false)) {
    error = "the plug-in did not create its editor";
    return false;
  }
  // A plug-in may ignore the scale (false): the host then takes the size
  // it reports, as any host does.
  if (scale_ > 0.0) gui->set_scale(plugin, scale_);
  // Once create has succeeded, every failure must call destroy, or the plug-in would keep an
  // editor that nobody closes.
  if (!gui->get_size(plugin, &width_, &height_)) {
    error = "the plug-in did not tell its editor's size";
    gui->destroy(plugin);
    return false;
  }
  parent_ = ParentWindow::create(static_cast<int>(width_), static_cast<int>(height_), error);
  if (!parent_) {
    gui->destroy(plugin);
    return false;
  }
  clap_window_t window{};
  window.api = api();
#if defined(_WIN32)
  window.win32 = parent_->handle();
#else
  window.x11 = static_cast<clap_xwnd>(reinterpret_cast<uintptr_t>(parent_->handle()));
#endif
  if (!gui->set_parent(plugin, &window) || !gui->show(plugin)) {
    error = "the plug-in did not show its editor in the host's window";
    gui->destroy(plugin);
    parent_.reset();
    return false;
  }
  open_ = true;
  return true;
}

// Call only after open has succeeded, which proved that the gui extension exists.
bool ClapEditorHost::show() { return guiOf(instance_)->show(instance_.plugin()); }

bool ClapEditorHost::hide() { return guiOf(instance_)->hide(instance_.plugin()); }

// The editor is destroyed before its parent window, so its own window is not torn down from
// outside.
void ClapEditorHost::close() {
  guiOf(instance_)->destroy(instance_.plugin());
  open_ = false;
  parent_.reset();
}

// The plug-in can no longer be called, so only the host's window goes; clearing open_ keeps the
// destructor from calling close.
void ClapEditorHost::instanceDestroyed() {
  open_ = false;
  parent_.reset();
}

void ClapEditorHost::serviceDescriptors() {
#if !defined(_WIN32)
  for (const auto& [fd, flags] : instance_.fds()) {
    pollfd watched{fd, 0, 0};
    if (flags & CLAP_POSIX_FD_READ) watched.events |= POLLIN;
    if (flags & CLAP_POSIX_FD_WRITE) watched.events |= POLLOUT;
    // A timeout of 0 never waits; a descriptor with nothing ready, or a failed poll, is skipped.
    if (poll(&watched, 1, 0) <= 0) continue;
    uint32_t ready = 0;
    if (watched.revents & POLLIN) ready |= CLAP_POSIX_FD_READ;
    if (watched.revents & POLLOUT) ready |= CLAP_POSIX_FD_WRITE;
    // poll reports these three without being asked for them in events.
    if (watched.revents & (POLLERR | POLLHUP | POLLNVAL)) ready |= CLAP_POSIX_FD_ERROR;
    if (ready) instance_.fireFd(fd, ready);
  }
#endif
}

// The room the host gave: its window takes the size the plug-in asked for
// (which the plug-in's own window takes by itself).
void ClapEditorHost::followGrantedResizes() {
  // Taken even when there is no parent window, in which case the size is dropped.
  const auto granted = instance_.takeGrantedResize();
  if (!granted || !parent_) return;
  width_ = granted->first;
  height_ = granted->second;
  parent_->resize(static_cast<int>(width_), static_cast<int>(height_));
}

void ClapEditorHost::idleOnce() {
  // Comes before the pump, so events caused by the resize can be handled in the same round.
  followGrantedResizes();
  if (parent_) parent_->pumpEvents();
  serviceDescriptors();
  for (const ClapTimer& timer : instance_.timers()) instance_.fireTimer(timer.id);
  instance_.runCallbacks();
}

// Makes at least one round, even for a duration of 0, and may pass the end by one round and its
// sleep.
void ClapEditorHost::run(std::chrono::milliseconds duration) {
  const auto end = std::chrono::steady_clock::now() + duration;
  do {
    idleOnce();
    std::this_thread::sleep_for(kLoopInterval);
  } while (std::chrono::steady_clock::now() < end);
}

}  // namespace torvix::host
