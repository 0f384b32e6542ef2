#include "host/vst2/EditorHost.h"

#include <thread>

namespace torvix::host {

EditorHost::~EditorHost() {
  if (open_) close();
}

vst2::ERect EditorHost::rect() {
  vst2::ERect* reported = nullptr;
  plugin_.dispatch(vst2::effEditGetRect, 0, 0, &reported);
  return reported ? *reported : vst2::ERect{};
}

bool EditorHost::open(std::string& error) {
  const vst2::ERect before = rect();
  parent_ = ParentWindow::create(before.right - before.left, before.bottom - before.top, error);
  if (!parent_) return false;
  if (plugin_.dispatch(vst2::effEditOpen, 0, 0, parent_->handle()) == 0) {
    error = "the plug-in did not open its editor";
    parent_.reset();
    return false;
  }
  open_ = true;
  // The open editor may be another size than the one announced before it.
  const vst2::ERect after = rect();
  parent_->resize(after.right - after.left, after.bottom - after.top);
  return true;
}

void EditorHost::close() {
  plugin_.dispatch(vst2::effEditClose);
  open_ = false;
  parent_.reset();
}

void EditorHost::idleOnce() {
  // The room the host gave: its window takes the size the plug-in asked
  // for (which the plug-in's own window takes by itself).
  if (const auto granted = plugin_.takeGrantedSize(); granted && parent_)
    parent_->resize(granted->first, granted->second);
  if (parent_) parent_->pumpEvents();
  plugin_.dispatch(vst2::effEditIdle);
}

void EditorHost::run(std::chrono::milliseconds duration) {
  const auto end = std::chrono::steady_clock::now() + duration;
  do {
    idleOnce();
    std::this_thread::sleep_for(kIdleInterval);
  } while (std::chrono::steady_clock::now() < end);
}

}  // namespace torvix::host
