// Opens a VST 3 controller's editor the way an embedding host does:
// createView("editor"), the content scale of a scaled screen, its size, a
// window of that size, the platform type check, setFrame with the host's
// frame (which on Linux answers the host's run loop), attached to the window; and on close setFrame(null), removed,
// release. While the host's events run it services the run loop's
// descriptors and timers on this (the main) thread.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "formats/vst3/abi/View.h"
#include "host/ParentWindow.h"
#include "host/vst3/HostObject.h"
#include "host/vst3/Vst3Instance.h"

namespace torvix::host {

// The host's frame around a view: resizes the window when the view asks,
// then tells the view its new size.
class PlugFrame final : public HostObject<vst3::IPlugFrame> {
 public:
  PlugFrame(ParentWindow& window, vst3::IRunLoop* runLoop)
      : window_(window), runLoop_(ComPtr<vst3::IRunLoop>::share(runLoop)) {}

  vst3::tresult VST3_API queryInterface(const vst3::TUID queried, void** obj) override;
  vst3::tresult VST3_API resizeView(vst3::IPlugView* view, vst3::ViewRect* newSize) override;
  int resizeRequests() const { return static_cast<int>(sizesAsked_.size()); }
  // The client sizes the view asked for, in order; this host gives every one.
  const std::vector<std::pair<int, int>>& sizesAsked() const { return sizesAsked_; }
  void forgetSizesAsked() { sizesAsked_.clear(); }

 private:
  ParentWindow& window_;
  ComPtr<vst3::IRunLoop> runLoop_;
  std::vector<std::pair<int, int>> sizesAsked_;
};

class Vst3EditorHost {
 public:
  static constexpr std::chrono::milliseconds kLoopInterval{15};
  // The platform type of this build: "X11EmbedWindowID" or "HWND".
  static const char* platformType();

  explicit Vst3EditorHost(Vst3Instance& instance) : instance_(instance) {}
  // Closes an open editor first, as a careful host does.
  ~Vst3EditorHost();
  Vst3EditorHost(const Vst3EditorHost&) = delete;
  Vst3EditorHost& operator=(const Vst3EditorHost&) = delete;

  // The content scale the next open tells the view before asking its size
  // (IPlugViewContentScaleSupport), as a host on a screen of that scale
  // does; none is told until this is called.
  void setContentScale(float factor) { contentScale_ = factor; }

  // The whole sequence up to attached. False, with a reason in error, at
  // the first step that fails; nothing is left open then.
  bool open(std::string& error);
  void close();
  bool isOpen() const { return static_cast<bool>(view_); }
  vst3::IPlugView* view() const { return view_.get(); }
  vst3::ViewRect size() const { return size_; }

  // One round of the host's loop: its window events, the run loop's ready
  // descriptors and due timers.
  void idleOnce();
  void run(std::chrono::milliseconds duration);

  ParentWindow* parent() { return parent_.get(); }
  // The host's frame around the open view; null when none is open.
  PlugFrame* frame() { return frame_.get(); }

 private:
  Vst3Instance& instance_;
  std::unique_ptr<ParentWindow> parent_;
  ComPtr<PlugFrame> frame_;
  ComPtr<vst3::IPlugView> view_;
  vst3::ViewRect size_{};
  float contentScale_ = 0.0f;
};

}  // namespace torvix::host
