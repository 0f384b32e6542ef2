// The editor window: the layout of sliders and the readout at one of its
// sizes, composed in software and shown through a platform window. It knows
// the plug-in only through a ParameterLink (and the programs and room for
// another size through an HostLink), so any host of the editor can open
// it: the VST 2 and CLAP adapters over the plug-in core, an LV2 UI over its
// ports.
//
// Beyond dragging: a double-click or Ctrl+click resets a slider to the
// current program's factory value; the wheel moves the slider under the
// pointer by 1/100 of its range per notch (1/1000 with Shift), as do the
// arrow keys while the window has the keyboard; a right-click on a slider
// turns the readout into a text field for its value, a right-click
// elsewhere opens the menu of programs, sizes and sweep modes. Each change
// is one gesture for the host: begin, value, end.
//
// Everything here runs on the thread that created the window. [main-thread]
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "editor/EditorMenu.h"
#include "editor/HostLink.h"
#include "editor/ParameterLink.h"
#include "editor/Readout.h"
#include "editor/Slider.h"
#include "editor/ValueEntry.h"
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
  // composed headless (tests, screenshots). link and host must outlive the
  // window; without a host the menu offers no programs, and sizes that apply
  // at once, and a reset has no program to take its value from.
  EditorWindow(void* parent, ParameterLink& link, int percent = 100, HostLink* host = nullptr);

  // The size an editor opens at: the user's choice where the settings file
  // holds one, else the host's or the system's scale (1 = 100 %) rounded to
  // the nearest size above.
  static int openingSize(double hostScale);
  ~EditorWindow() override;
  EditorWindow(const EditorWindow&) = delete;
  EditorWindow& operator=(const EditorWindow&) = delete;

  // The editor opened inside the host's window parent at `percent`: made
  // there at its top left corner, painted, and unless `shown` is
  // Shown::Later shown and drawn with the link's values. Null when the window
  // system refuses parent; with a null parent it is composed headless.
  enum class Shown { Now, Later };
  static std::unique_ptr<EditorWindow> openIn(void* parent, ParameterLink& link, HostLink* host, int percent,
                                              Shown shown = Shown::Now);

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
  void mouse(const platform::MouseEvent& event) { onMouse(event); }
  // A key, as the platform window delivers it or a host forwards it; false
  // when the editor has no use for it.
  bool key(const platform::KeyEvent& event) { return onKey(event); }
  // True while the readout is a text field, and while the menu is open.
  bool typing() const { return entry_.has_value(); }
  const EditorMenu* menu() const { return menu_; }
  // The slider of a named slot, null for any other. For tests.
  const Slider* slider(int32_t slot) const;
  Readout& readout() { return *readout_; }
  const Readout& readout() const { return *readout_; }

 private:
  void onMouse(const platform::MouseEvent& event) override;
  bool onKey(const platform::KeyEvent& event) override;
  void onTimer() override { timer_.tick(); }
  void buildLayout();
  void startLayout();
  void showValue(int32_t slot);

  // The sweep mode every text is read and written in.
  SweepSync sweepSync() const;
  void handleMouse(const platform::MouseEvent& event);
  bool handleKey(const platform::KeyEvent& event);
  // The slider at a point of the window, null for none.
  Slider* sliderAt(int x, int y);
  // One gesture that sets slot to value.
  void setByGesture(int32_t slot, float value);
  void nudge(int32_t slot, int steps, bool fine);
  void resetToFactory(int32_t slot);

  void openField(int32_t slot);
  void closeField(bool apply);
  void openMenu(int x, int y);
  void closeMenu();
  void pick(const EditorMenu::Item& item);
  // A size picked in the menu takes effect once the event that picked it is done.
  void applyPendingSize();
  // Holds the keyboard while the field or the menu is open and gives it
  // back once both are closed: the editor never takes a host's shortcuts
  // on a mere click. The arrow keys work whenever keys reach the window:
  // a host that gives it the keyboard or forwards keys to it.
  void updateKeyboard();

  ParameterLink& link_;
  HostLink* host_;
  int percent_;
  int pendingSize_ = 0;
  // Where the pointer was last seen, for the arrow keys.
  int pointerX_ = -1;
  int pointerY_ = -1;
  std::optional<ValueEntry> entry_;
  EditorMenu* menu_ = nullptr;
  bool holdsKeyboard_ = false;
  ui::Timer timer_;
  std::unique_ptr<SliderArt> sliderArt_;
  Slider* sliders_[kNamedParams]{};
  float drawn_[kNamedParams]{};
  Readout* readout_ = nullptr;
  std::unique_ptr<platform::NativeWindow> native_;
};

}  // namespace torvix
