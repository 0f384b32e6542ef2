// The editor window: the fixed layout of sliders and the readout, composed in
// software and shown through a platform window. It knows the plug-in only
// through a ParameterLink, so any host of the editor can open it: the VST 2
// and CLAP adapters over the plug-in core, an LV2 UI over its ports.
//
// Everything here runs on the thread that created the window. [main-thread]
#pragma once

#include <cstdint>
#include <memory>

#include "editor/ParameterLink.h"
#include "editor/Readout.h"
#include "editor/Slider.h"
#include "model/EditorLayout.h"
#include "model/Parameters.h"
#include "platform/NativeWindow.h"
#include "platform/Text.h"
#include "ui/Form.h"
#include "ui/Timer.h"

namespace torvix {

namespace detail {
// Made before the form, which draws text with it from its first moment.
struct EditorText {
  std::unique_ptr<platform::TextRasterizer> textEngine = platform::TextRasterizer::create();
};
}  // namespace detail

class EditorWindow : private detail::EditorText, public ui::Form, private platform::WindowEvents {
 public:
  // The client area at a size (layout::kSizes, in percent).
  static constexpr int widthAt(int percent) { return layout::scaled(layout::kClientWidth, percent); }
  static constexpr int heightAt(int percent) { return layout::scaled(layout::kClientHeight, percent); }

  // Builds the whole layout at `percent` (one of layout::kSizes; any other
  // gives 100 %), hidden. parent is the host's native window (HWND on
  // Windows, an X11 Window id on Linux); with a null parent the window is
  // composed headless (tests, screenshots). link must outlive the window.
  EditorWindow(void* parent, ParameterLink& link, int percent = 100);
  ~EditorWindow() override;
  EditorWindow(const EditorWindow&) = delete;
  EditorWindow& operator=(const EditorWindow&) = delete;

  // The editor opened inside the host's window parent: made there at its top
  // left corner, painted, and unless `shown` is Shown::Later shown and drawn
  // with the link's values. Null when the window system refuses parent; with
  // a null parent it is composed headless.
  enum class Shown { Now, Later };
  static std::unique_ptr<EditorWindow> openIn(void* parent, ParameterLink& link, Shown shown = Shown::Now);

  // True when a native window was asked for and the window system made it.
  bool hasNativeWindow() const { return native_ != nullptr; }
  // True when it was made and is gone since: the host destroyed its window.
  bool lostNativeWindow() const { return native_ && !native_->exists(); }

  // The native window (HWND, X11 Window id); null without one.
  void* nativeHandle() const { return native_ ? native_->handle() : nullptr; }
  int width() const { return bounds().width; }
  int height() const { return bounds().height; }
  // The size the layout is built for, in percent.
  int size() const { return percent_; }
  // Builds the layout again at another size and resizes the native window
  // to it; every slider shows its value at once. Never from inside one of
  // the window's own handlers.
  void setSize(int percent);
  void moveTo(int x, int y);
  void show();
  void hide();
  // Shows the window with the link's current values drawn.
  void reveal();
  // Paints every region waiting to be painted, now.
  void paintPending();
  // What a host's run loop watches to service the window (NativeWindow::
  // eventDescriptor); -1 without a native window or on Windows.
  int eventDescriptor() const { return native_ ? native_->eventDescriptor() : -1; }
  // Window-system events and the timer, then the painting they caused: what
  // hosts without a shared run loop call regularly (X11: effEditIdle, a CLAP
  // host's timer, an LV2 UI's idle interface).
  void service();
  // Redraws every slider whose value (ParameterLink::value) differs from the
  // one it last drew. The timer does this every 25 ms; a host that pushes
  // a value may call it at once.
  void refresh();

  // A mouse event in client coordinates, as the platform window delivers it.
  void mouse(const platform::MouseEvent& event) { dispatchMouse(event); }
  // The slider of a named slot, null for any other. For tests.
  const Slider* slider(int32_t slot) const;
  Readout& readout() { return *readout_; }
  const Readout& readout() const { return *readout_; }

 private:
  void onMouse(const platform::MouseEvent& event) override { dispatchMouse(event); }
  void onTimer() override { timer_.tick(); }
  void buildLayout();
  void startLayout();
  void showValue(int32_t slot);

  ParameterLink& link_;
  int percent_;
  ui::Timer timer_;
  std::unique_ptr<SliderArt> sliderArt_;
  Slider* sliders_[kNamedParams]{};
  float drawn_[kNamedParams]{};
  Readout* readout_ = nullptr;
  std::unique_ptr<platform::NativeWindow> native_;
};

}  // namespace torvix
