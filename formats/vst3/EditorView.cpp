#include "formats/vst3/EditorView.h"

#include <cstring>

#include "base/HostEntry.h"
#include "formats/kit/ForwardedKey.h"
#include "formats/vst3/Controller.h"
#include "model/Presets.h"

namespace torvix::vst3 {
namespace {

#if defined(_WIN32)
constexpr const char* kPlatformType = abi::kPlatformTypeHWND;
// The host's message loop delivers the window's messages and timer.
constexpr bool kNeedsRunLoop = false;
#else
constexpr const char* kPlatformType = abi::kPlatformTypeX11EmbedWindowID;
// A Linux host shares no event loop with its plug-ins.
constexpr bool kNeedsRunLoop = true;
#endif

bool isOurPlatform(abi::FIDString type) { return type && std::strcmp(type, kPlatformType) == 0; }

}  // namespace

EditorView::EditorView(Controller& controller) : controller_(controller) {
  controller_.addRef();
  controller_.viewOpened(this);
}

// A host that releases the view without removed() still gets its run loop
// and its window back.
EditorView::~EditorView() {
  detachServicing();
  window_.reset();
  controller_.viewClosed(this);
  controller_.release();
}

abi::tresult EditorView::queryInterface(const abi::TUID interfaceId, void** obj) {
  return inPluginEnvironment([&]() -> abi::tresult {
    return queryInterfaces<abi::IPlugView, abi::IPlugViewContentScaleSupport, abi::ITimerHandler, abi::IEventHandler>(
        this, interfaceId, obj);
  });
}

abi::uint32 EditorView::release() {
  return inPluginEnvironment([&]() -> abi::uint32 {
    const abi::uint32 left = refs_.drop();
    if (left == 0) delete this;
    return left;
  });
}

void EditorView::refresh() {
  if (window_) window_->refresh();
}

abi::tresult EditorView::isPlatformTypeSupported(abi::FIDString type) {
  return inPluginEnvironment(
      [&]() -> abi::tresult { return isOurPlatform(type) ? abi::kResultOk : abi::kResultFalse; });
}

abi::tresult EditorView::attached(void* parent, abi::FIDString type) {
  return inPluginEnvironment([&]() -> abi::tresult {
    if (window_ || !parent || !isOurPlatform(type)) return abi::kResultFalse;
    // On Linux shown only at the first service, once the host has embedded it:
    // hosts check that the window arrives unmapped.
    window_ = EditorWindow::openIn(parent, controller_.link(), this, size(),
                                   kNeedsRunLoop ? EditorWindow::Shown::Later : EditorWindow::Shown::Now);
    // A host window we cannot live in.
    if (!window_) return abi::kResultFalse;
    shown_ = !kNeedsRunLoop;
    if (kNeedsRunLoop && !attachServicing()) {
      detachServicing();
      window_.reset();
      return abi::kResultFalse;
    }
    return abi::kResultOk;
  });
}

// Without the host's timer the window would never be drawn: no run loop, no
// editor. The descriptor makes input prompt; without it the timer still
// serves.
bool EditorView::attachServicing() {
  void* loop = nullptr;
  if (!frame_ || frame_->queryInterface(abi::IRunLoop::iid.bytes, &loop) != abi::kResultOk || !loop) return false;
  runLoop_.reset(static_cast<abi::IRunLoop*>(loop));
  static_cast<abi::IRunLoop*>(loop)->release();
  timerRegistered_ = runLoop_->registerTimer(this, kServiceMs) == abi::kResultOk;
  const int descriptor = window_->eventDescriptor();
  descriptorRegistered_ = descriptor >= 0 && runLoop_->registerEventHandler(this, descriptor) == abi::kResultOk;
  return timerRegistered_;
}

void EditorView::detachServicing() {
  if (runLoop_) {
    if (timerRegistered_) runLoop_->unregisterTimer(this);
    if (descriptorRegistered_) runLoop_->unregisterEventHandler(this);
  }
  timerRegistered_ = false;
  descriptorRegistered_ = false;
  runLoop_.reset();
}

abi::tresult EditorView::removed() {
  return inPluginEnvironment([&]() -> abi::tresult {
    detachServicing();
    window_.reset();
    shown_ = false;
    return abi::kResultOk;
  });
}

abi::tresult EditorView::onWheel(float) {
  return inPluginEnvironment([&]() -> abi::tresult { return abi::kResultFalse; });
}

// The keys a host forwards: the text field's, the menu's and the arrows.
abi::tresult EditorView::onKeyDown(abi::char16 key, abi::int16 keyCode, abi::int16 modifiers) {
  return inPluginEnvironment([&]() -> abi::tresult {
    if (!window_) return abi::kResultFalse;
    constexpr abi::int16 kShift = 1 << 0;
    const platform::KeyEvent event = forwardedKey(key, keyCode, (modifiers & kShift) != 0);
    return event.key != platform::Key::None && window_->key(event) ? abi::kResultTrue : abi::kResultFalse;
  });
}

abi::tresult EditorView::onKeyUp(abi::char16, abi::int16, abi::int16) {
  return inPluginEnvironment([&]() -> abi::tresult { return abi::kResultFalse; });
}

int EditorView::size() const { return window_ ? window_->size() : EditorWindow::openingSize(contentScale_); }

abi::ViewRect EditorView::rect() const { return {0, 0, EditorWindow::widthAt(size()), EditorWindow::heightAt(size())}; }

abi::tresult EditorView::getSize(abi::ViewRect* size) {
  return inPluginEnvironment([&]() -> abi::tresult {
    if (!size) return abi::kInvalidArgument;
    *size = rect();
    return abi::kResultOk;
  });
}

// One of the editor's sizes becomes the window's; whatever else the host
// makes its window, ours stays.
abi::tresult EditorView::onSize(abi::ViewRect* newSize) {
  return inPluginEnvironment([&]() -> abi::tresult {
    if (!newSize) return abi::kInvalidArgument;
    for (const int percent : layout::kSizes)
      if (window_ && newSize->right - newSize->left == EditorWindow::widthAt(percent) &&
          newSize->bottom - newSize->top == EditorWindow::heightAt(percent))
        window_->setSize(percent);
    return abi::kResultOk;
  });
}

int32_t EditorView::currentProgram() const { return controller_.currentProgram(); }

std::string EditorView::programName(int32_t program) const {
  return program >= 0 && program < kProgramCount ? kPresets[static_cast<size_t>(program)].name : "";
}

void EditorView::selectProgram(int32_t program) { controller_.pickProgram(program); }

// The host resizes its window and calls onSize within resizeView.
bool EditorView::requestSize(int width, int height) {
  if (!frame_) return false;
  abi::ViewRect wanted{0, 0, width, height};
  return frame_->resizeView(this, &wanted) == abi::kResultOk;
}

abi::tresult EditorView::onFocus(abi::TBool) {
  return inPluginEnvironment([&]() -> abi::tresult { return abi::kResultFalse; });
}

abi::tresult EditorView::setFrame(abi::IPlugFrame* frame) {
  return inPluginEnvironment([&]() -> abi::tresult {
    frame_.reset(frame);
    return abi::kResultOk;
  });
}

abi::tresult EditorView::canResize() {
  return inPluginEnvironment([&]() -> abi::tresult { return abi::kResultFalse; });
}

abi::tresult EditorView::checkSizeConstraint(abi::ViewRect* rect) {
  return inPluginEnvironment([&]() -> abi::tresult {
    if (!rect) return abi::kInvalidArgument;
    rect->right = rect->left + this->rect().right;
    rect->bottom = rect->top + this->rect().bottom;
    return abi::kResultFalse;
  });
}

abi::tresult EditorView::setContentScaleFactor(float factor) {
  return inPluginEnvironment([&]() -> abi::tresult {
    if (!(factor > 0.0f)) return abi::kInvalidArgument;
    contentScale_ = factor;
    // Open: the window follows once the host gives it the room.
    const int wanted = EditorWindow::openingSize(factor);
    if (window_ && wanted != window_->size())
      requestSize(EditorWindow::widthAt(wanted), EditorWindow::heightAt(wanted));
    return abi::kResultOk;
  });
}

void EditorView::onTimer() {
  inPluginEnvironment([&] {
    // The run loop's timer fires between the host's own calls: the safe
    // moment to tell it of a program's values.
    controller_.reportChangedValues();
    service();
  });
}

void EditorView::onFDIsSet(abi::FileDescriptor) {
  inPluginEnvironment([&] { service(); });
}

void EditorView::service() {
  if (!window_) return;
  if (!shown_) {
    window_->reveal();
    shown_ = true;
  }
  window_->service();
}

}  // namespace torvix::vst3
