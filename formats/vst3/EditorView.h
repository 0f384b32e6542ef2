// The editor as a VST 3 view: the same window as every other format's,
// inside the host's window (an X11 window on Linux, an HWND on Windows), at
// its fixed size. On Linux the host's run loop services it, through a timer
// and the display connection's descriptor, on the host's main thread; on
// Windows the host's message loop does. [main-thread]
#pragma once

#include <memory>

#include "editor/EditorWindow.h"
#include "formats/vst3/Object.h"
#include "formats/vst3/abi/RunLoop.h"
#include "formats/vst3/abi/View.h"

namespace torvix::vst3 {

class Controller;

class EditorView final : public abi::IPlugView,
                         public abi::IPlugViewContentScaleSupport,
                         public abi::ITimerHandler,
                         public abi::IEventHandler {
 public:
  // Often enough for the editor's own 25 ms redraw timer.
  static constexpr abi::TimerInterval kServiceMs = 16;

  // Holds a reference to the controller for as long as it lives.
  explicit EditorView(Controller& controller);
  EditorView(const EditorView&) = delete;
  EditorView& operator=(const EditorView&) = delete;

  // Shows values the host changed at once, not at the next tick.
  void refresh();

  // FUnknown
  abi::tresult VST3_API queryInterface(const abi::TUID interfaceId, void** obj) override;
  abi::uint32 VST3_API addRef() override { return refs_.add(); }
  abi::uint32 VST3_API release() override;

  // IPlugView
  abi::tresult VST3_API isPlatformTypeSupported(abi::FIDString type) override;
  abi::tresult VST3_API attached(void* parent, abi::FIDString type) override;
  abi::tresult VST3_API removed() override;
  abi::tresult VST3_API onWheel(float distance) override;
  abi::tresult VST3_API onKeyDown(abi::char16 key, abi::int16 keyCode, abi::int16 modifiers) override;
  abi::tresult VST3_API onKeyUp(abi::char16 key, abi::int16 keyCode, abi::int16 modifiers) override;
  abi::tresult VST3_API getSize(abi::ViewRect* size) override;
  abi::tresult VST3_API onSize(abi::ViewRect* newSize) override;
  abi::tresult VST3_API onFocus(abi::TBool state) override;
  abi::tresult VST3_API setFrame(abi::IPlugFrame* frame) override;
  abi::tresult VST3_API canResize() override;
  abi::tresult VST3_API checkSizeConstraint(abi::ViewRect* rect) override;

  // IPlugViewContentScaleSupport: accepted; the editor draws at one size.
  abi::tresult VST3_API setContentScaleFactor(float factor) override;

  // ITimerHandler, IEventHandler: the host's run loop (Linux).
  void VST3_API onTimer() override;
  void VST3_API onFDIsSet(abi::FileDescriptor fd) override;

 private:
  ~EditorView();

  bool attachServicing();
  void detachServicing();
  void service();

  ReferenceCount refs_;
  Controller& controller_;
  HostReference<abi::IPlugFrame> frame_;
  HostReference<abi::IRunLoop> runLoop_;
  bool timerRegistered_ = false;
  bool descriptorRegistered_ = false;
  bool shown_ = false;
  std::unique_ptr<EditorWindow> window_;
};

}  // namespace torvix::vst3
