// A host's own top-level window for a plug-in's editor to live in, with what a
// test needs on top of it: a screenshot of the real window and synthetic
// input. X11 (Xlib, input through XTest) on Linux, Win32 on Windows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace torvix::host {

// 32-bit pixels 0x00RRGGBB, row-major, top row first.
struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  uint32_t at(int x, int y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

enum class Button : uint8_t { Left, Middle, Right };
// Keys the tests press beside plain characters.
enum class Key : uint8_t { Backspace, Enter, Escape, Left, Right, Up, Down };

class ParentWindow {
 public:
  // Shown at once with the given client size, filled with kBackground.
  // Null, with a reason in error, when there is no window system to ask.
  static std::unique_ptr<ParentWindow> create(int width, int height, std::string& error);

  // What the host's window shows where no editor covers it.
  static constexpr uint32_t kBackground = 0xFF00FF;

  virtual ~ParentWindow() = default;

  // What effEditOpen takes: the X11 Window id or the HWND.
  virtual void* handle() const = 0;
  virtual void resize(int width, int height) = 0;
  // The host's share of event handling: Win32 runs its message loop dry here
  // (which also delivers the editor's paint and timer messages); X11 drains
  // the host's own connection.
  virtual void pumpEvents() = 0;
  // The window's client area as the window system shows it.
  virtual Screenshot capture() = 0;
  // The windows directly inside this one, visible or not (the editor's).
  virtual std::vector<uintptr_t> children() = 0;

  // Pointer input at client coordinates of this window, as a user makes it:
  // it reaches whichever window lies under the pointer or holds the capture.
  virtual void press(int x, int y, Button button, bool shift) = 0;
  virtual void move(int x, int y) = 0;
  virtual void release(int x, int y, Button button) = 0;
  // A left click with Ctrl held; two left clicks as a double-click.
  virtual void controlClick(int x, int y) = 0;
  virtual void doubleClick(int x, int y) = 0;
  // The wheel turned by `notches` at (x, y): positive away from the user.
  virtual void wheel(int x, int y, int notches, bool shift) = 0;
  // Keys as a user types them; they reach whichever window has the keyboard
  // (X11: the focus; Win32: GetFocus), or none.
  virtual void type(const std::string& text) = 0;
  virtual void key(Key key, bool shift) = 0;
  // Gives the keyboard to a window inside this one (one of children()), as
  // a host does that hands its plug-in's window the keys.
  virtual void focus(uintptr_t child) = 0;

  // Takes the window down now, before anybody closed the editor inside it,
  // as a careless host does.
  virtual void destroy() = 0;
};

}  // namespace torvix::host
