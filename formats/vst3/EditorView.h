// The editor as a VST 3 view: the same window as every other format's,
// inside the host's window (an X11 window on Linux, an HWND on Windows), at
// one of its sizes: the user's choice, else the host's content scale. A size
// picked in the editor is asked for through the frame's resizeView; the
// host may set any of the sizes, never one between them. On Linux the
// host's run loop services it, through a timer and the display
// connection's descriptor, on the host's main thread; on Windows the host's
// message loop does. [main-thread]
#pragma once

#include <memory>

#include "editor/EditorWindow.h"
#include "editor/HostLink.h"
#include "formats/vst3/Object.h"
#include "formats/vst3/abi/RunLoop.h"
#include "formats/vst3/abi/View.h"

namespace torvix::vst3 {

class Controller;

class EditorView final : public abi::IPlugView,
                         public abi::IPlugViewContentScaleSupport,
                         public abi::ITimerHandler,
                         public abi::IEventHandler,
                         private HostLink {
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

  // IPlugViewContentScaleSupport: the size at or above the host's scale.
  abi::tresult VST3_API setContentScaleFactor(float factor) override;

  // ITimerHandler, IEventHandler: the host's run loop (Linux).
  void VST3_API onTimer() override;
  void VST3_API onFDIsSet(abi::FileDescriptor fd) override;

 private:
  ~EditorView();

  // HostLink: the controller's programs, the frame's room.
  int32_t currentProgram() const override;
  std::string programName(int32_t program) const override;
  void selectProgram(int32_t program) override;
  bool requestSize(int width, int height) override;

  // The size the view has or opens at, in percent.
  int size() const;
  abi::ViewRect rect() const;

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
  float contentScale_ = 1.0f;
  std::unique_ptr<EditorWindow> window_;
};

}  // namespace torvix::vst3
