// Windows of another program on the current X display, seen and used from
// outside as a user would: found by their size, read from the screen, and
// driven with pointer input through XTest.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <utility>

#include "host/ParentWindow.h"

namespace torvix::test {

class ForeignWindows {
 public:
  // Null display when there is none; every call then finds nothing.
  ForeignWindows();
  ~ForeignWindows();
  ForeignWindows(const ForeignWindows&) = delete;
  ForeignWindows& operator=(const ForeignWindows&) = delete;

  bool connected() const { return display_ != nullptr; }

  // A viewable window of exactly this size anywhere on the screen, the
  // innermost one where several are nested.
  std::optional<Window> findViewable(int width, int height);
  // A viewable top-level window with this title.
  std::optional<Window> findTitled(const std::string& title);
  host::Screenshot capture(Window window, int width, int height);

  // Pointer input at coordinates inside `window`; the left button but for
  // the right-click.
  void press(Window window, int x, int y);
  void move(Window window, int x, int y);
  void release(Window window, int x, int y);
  void rightClick(Window window, int x, int y);

  // Keyboard input to `window`, given the focus first (there is no window
  // manager to give it): one key with a modifier (XK_Control_L, XK_Alt_L)
  // held, or text typed.
  void chord(Window window, unsigned long modifier, char key);
  void type(Window window, const std::string& text);
  void enter(Window window);
  // One key by its key symbol (XK_Left, ...), to `window` given the focus.
  void symbolKey(Window window, unsigned long symbol);
  // Gives `window` the keyboard, as a window manager gives it to the window
  // a user clicks.
  void focus(Window window);
  // A key (a key symbol: XK_Right, ...) that a host forwards to an embedded
  // window as XEmbed embedders do: the server's KeyPress and KeyRelease,
  // sent to the window whether or not it asked for keys.
  void forwardKey(Window window, unsigned long symbol, bool shift);

  // The window that has the keyboard (X11's input focus): None or
  // PointerRoot when no window has it.
  Window inputFocus();
  // A window's size; nothing when it is gone.
  std::optional<std::pair<int, int>> sizeOf(Window window);

 private:
  void pointTo(Window window, int x, int y);
  void key(char key, unsigned long modifier);
  std::optional<Window> search(Window under, int width, int height);

  Display* display_ = nullptr;
};

}  // namespace torvix::test
