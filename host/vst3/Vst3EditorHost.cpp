/*
 * Embeds a controller's editor view in a window of the host and keeps it running. open sizes the
 * window by what the view tells, links both through a PlugFrame and stores the view only once it
 * is attached, so a set view_ means a complete editor. idleOnce then feeds it window events and
 * run loop work, and close takes down view, frame and window in that order. The Vst3Instance is
 * held by reference and must outlive the editor host.
 */
#include "host/vst3/Vst3EditorHost.h"

#include <thread>

#include "formats/vst3/abi/Controller.h"

namespace torvix::host {

vst3::tresult VST3_API PlugFrame::queryInterface(const vst3::TUID queried, void** obj) {
  if (runLoop_ && vst3::IRunLoop::iid.matches(queried)) return runLoop_->queryInterface(queried, obj);
  return HostObject::queryInterface(queried, obj);
}

// Only the differences count: a rectangle from 10 to 410 asks for a width of 400. The window is
// resized before the view hears of it, and a view that already has the new size gets no onSize.
vst3::tresult VST3_API PlugFrame::resizeView(vst3::IPlugView* view, vst3::ViewRect* newSize) {
  if (!view || !newSize) return vst3::kInvalidArgument;
  sizesAsked_.emplace_back(newSize->right - newSize->left, newSize->bottom - newSize->top);
  vst3::ViewRect current{};
  view->getSize(&current);
  window_.resize(newSize->right - newSize->left, newSize->bottom - newSize->top);
  const bool changed = current.right - current.left != newSize->right - newSize->left ||
                       current.bottom - current.top != newSize->bottom - newSize->top;
  if (changed) view->onSize(newSize);
  return vst3::kResultTrue;
}

const char* Vst3EditorHost::platformType() {
#if defined(_WIN32)
  return vst3::kPlatformTypeHWND;
#else
  return vst3::kPlatformTypeX11EmbedWindowID;
#endif
}

Vst3EditorHost::~Vst3EditorHost() {
  if (view_) close();
}

bool Vst3EditorHost::open(std::string& error) {
  auto view = ComPtr<vst3::IPlugView>::adopt(instance_.controller()->createView(vst3::kEditorViewType));
  if (!view) {
    error = "the controller made no editor view";
    return false;
  }
  // A view without the interface, or one that refuses the factor, keeps
  // its own size: the host takes what getSize says, as any host does.
  if (contentScale_ > 0.0f)
    if (auto scaling = view.query<vst3::IPlugViewContentScaleSupport>()) scaling->setContentScaleFactor(contentScale_);
  if (view->getSize(&size_) != vst3::kResultTrue) {
    error = "the view did not tell its size";
    return false;
  }
  if (view->isPlatformTypeSupported(platformType()) != vst3::kResultTrue) {
    error = std::string("the view does not embed in ") + platformType();
    return false;
  }
  parent_ = ParentWindow::create(size_.right - size_.left, size_.bottom - size_.top, error);
  if (!parent_) return false;
  frame_ = makeHostObject<PlugFrame>(*parent_, &instance_.runLoop());
  if (view->setFrame(frame_.get()) != vst3::kResultTrue ||
      view->attached(parent_->handle(), platformType()) != vst3::kResultTrue) {
    error = "the view did not attach to the host's window";
    view->setFrame(nullptr);
    frame_.reset();
    parent_.reset();
    return false;
  }
  view_ = std::move(view);
  return true;
}

// Call it only while an editor is open. The window goes last because the view is embedded in it
// until removed returns.
void Vst3EditorHost::close() {
  view_->setFrame(nullptr);
  view_->removed();
  view_.reset();
  frame_.reset();
  parent_.reset();
}

void Vst3EditorHost::idleOnce() {
  if (parent_) parent_->pumpEvents();
  instance_.runLoop().service();
}

// Runs at least one round, even for a duration of zero. For 30 ms it makes two at most, as each
// sleep lasts no less than the 15 ms interval.
void Vst3EditorHost::run(std::chrono::milliseconds duration) {
  const auto end = std::chrono::steady_clock::now() + duration;
  do {
    idleOnce();
    std::this_thread::sleep_for(kLoopInterval);
  } while (std::chrono::steady_clock::now() < end);
}

}  // namespace torvix::host
