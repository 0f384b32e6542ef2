// The only door to a window system. The widget layer composes every pixel in
// software; a NativeWindow shows finished pixels inside the host's window and
// hands back mouse and timer events.
#pragma once

#include <cstdint>
#include <memory>

namespace torvix::platform {

enum class MouseButton : uint8_t { None, Left, Middle, Right };

struct MouseEvent {
  // Leave: the pointer left the window (not while a button holds it).
  enum class Kind : uint8_t { Down, Move, Up, Wheel, Leave };
  Kind kind;
  int x;  // client coordinates of the editor window
  int y;
  MouseButton button;  // the button pressed or released; None for moves and the wheel
  bool shift;
  bool control = false;
  // A press of the left button that is the second of a double-click, as the
  // window system's own timing and distance tell it.
  bool doubleClick = false;
  int notches = 0;  // the wheel: notches turned, away from the user positive
};

enum class Key : uint8_t { None, Character, Backspace, Enter, Escape, Left, Right, Up, Down };

struct KeyEvent {
  Key key;
  char32_t character;  // for Key::Character: the character typed
  bool shift;
};

// 32-bit pixels 0x00RRGGBB, row-major, top row first.
struct Framebuffer {
  const uint32_t* pixels;
  int width;
  int height;
};

class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  virtual void onMouse(const MouseEvent& event) = 0;
  // A key pressed while the window has the keyboard; false when the editor
  // has no use for it.
  virtual bool onKey(const KeyEvent& event) = 0;
  virtual void onTimer() = 0;
};

// The scale the system gives the host's window (1 at 96 dpi): on Windows
// the DPI of that window as Windows reports it for its monitor; on Linux
// GDK_SCALE, then the X resource Xft.dpi / 96. 1 when nothing says.
double systemScale(void* parent);

class NativeWindow {
 public:
  virtual ~NativeWindow() = default;

  // A borderless child of the host's window (HWND on Windows, X11 Window id
  // on Linux), hidden, showing `frame` (which must outlive the window) and
  // ticking `events.onTimer` every timerMs while it exists. Null when the
  // window system refuses.
  static std::unique_ptr<NativeWindow> createChild(void* parent, const Framebuffer& frame, int timerMs,
                                                   WindowEvents& events);

  // The window itself as the window system names it (HWND, X11 Window
  // id): what a host that embeds the window by its name is given.
  virtual void* handle() const = 0;
  // False once the window is gone: the host destroyed its own window, and
  // ours with it, without closing the editor. Asks the window system.
  virtual bool exists() = 0;
  virtual void setVisible(bool visible) = 0;
  virtual void moveTo(int x, int y) = 0;
  // Shows another framebuffer (which must outlive the window) and takes its
  // size, all of it waiting to be painted.
  virtual void resize(const Framebuffer& frame) = 0;
  virtual int clientWidth() const = 0;
  virtual int clientHeight() const = 0;
  // Asks the window system for the keyboard (where it lets a child window
  // take it), remembering who had it; giveBackKeyboard hands it back. Only
  // in between does the window take keys, so that a host's own shortcuts
  // keep working over the editor.
  virtual void takeKeyboard() = 0;
  virtual void giveBackKeyboard() = 0;
  // Marks a rectangle of the framebuffer as waiting to be painted.
  virtual void invalidate(int x, int y, int width, int height) = 0;
  // Paints every waiting rectangle now.
  virtual void flush() = 0;
  // The descriptor that turns readable while window-system events wait (the
  // X11 connection's), for hosts whose run loop watches descriptors; -1
  // where the host's message loop delivers them (Windows).
  virtual int eventDescriptor() const = 0;
  // Services pending window-system events and the timer where the host
  // shares no run loop with the plug-in (X11); nothing to do on Windows,
  // where the host's message loop delivers them.
  virtual void idle() = 0;
};

}  // namespace torvix::platform
