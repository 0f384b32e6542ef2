// The host's window on X11, on the host's own Xlib connection. Input goes
// through XTest, so it travels the server's real path: pointer position,
// window under the pointer, the implicit grab of a held button, Shift state.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>

#include <bit>
#include <optional>
#include <utility>

#include "host/ParentWindow.h"

namespace torvix::host {
namespace {

// Where the window sits on the screen; away from the corner, so that moves
// left of and above it still lie on the screen.
constexpr int kScreenX = 40;
constexpr int kScreenY = 40;

unsigned int xButton(Button button) {
  switch (button) {
    case Button::Left:
      return Button1;
    case Button::Middle:
      return Button2;
    case Button::Right:
      return Button3;
  }
  return Button1;
}

// The 8-bit channel that `mask` selects from a pixel.
uint32_t channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const unsigned long max = mask >> shift;
  return static_cast<uint32_t>(((pixel & mask) >> shift) * 255 / max);
}

class X11ParentWindow final : public ParentWindow {
 public:
  X11ParentWindow(Display* display, Window window, int width, int height)
      : display_(display), window_(window), width_(width), height_(height) {}

  ~X11ParentWindow() override {
    destroy();
    XCloseDisplay(display_);
  }

  X11ParentWindow(const X11ParentWindow&) = delete;
  X11ParentWindow& operator=(const X11ParentWindow&) = delete;

  void* handle() const override { return reinterpret_cast<void*>(static_cast<uintptr_t>(window_)); }

  void resize(int width, int height) override {
    if (!window_) return;
    width_ = width;
    height_ = height;
    XResizeWindow(display_, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display_, False);
  }

  void pumpEvents() override {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
    }
  }

  Screenshot capture() override {
    Screenshot shot;
    if (!window_) return shot;
    // Only what is on top shows: windows of other programs may have come
    // over ours since.
    XRaiseWindow(display_, window_);
    XSync(display_, False);
    XImage* image = XGetImage(display_, window_, 0, 0, static_cast<unsigned>(width_), static_cast<unsigned>(height_),
                              AllPlanes, ZPixmap);
    if (!image) return shot;
    shot.width = width_;
    shot.height = height_;
    shot.pixels.reserve(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        shot.pixels.push_back(channel(pixel, image->red_mask) << 16 | channel(pixel, image->green_mask) << 8 |
                              channel(pixel, image->blue_mask));
      }
    }
    XDestroyImage(image);
    return shot;
  }

  std::vector<uintptr_t> children() override {
    std::vector<uintptr_t> found;
    if (!window_) return found;
    Window root = 0, parent = 0;
    Window* list = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display_, window_, &root, &parent, &list, &count)) {
      found.assign(list, list + count);
      if (list) XFree(list);
    }
    return found;
  }

  void press(int x, int y, Button button, bool shift) override {
    pointTo(x, y);
    const KeyCode shiftKey = XKeysymToKeycode(display_, XK_Shift_L);
    if (shift) XTestFakeKeyEvent(display_, shiftKey, True, CurrentTime);
    XTestFakeButtonEvent(display_, xButton(button), True, CurrentTime);
    if (shift) XTestFakeKeyEvent(display_, shiftKey, False, CurrentTime);
    XSync(display_, False);
  }

  void move(int x, int y) override {
    pointTo(x, y);
    XSync(display_, False);
  }

  void release(int x, int y, Button button) override {
    pointTo(x, y);
    XTestFakeButtonEvent(display_, xButton(button), False, CurrentTime);
    XSync(display_, False);
  }

  void controlClick(int x, int y) override {
    pointTo(x, y);
    const KeyCode control = XKeysymToKeycode(display_, XK_Control_L);
    XTestFakeKeyEvent(display_, control, True, CurrentTime);
    XTestFakeButtonEvent(display_, Button1, True, CurrentTime);
    XTestFakeButtonEvent(display_, Button1, False, CurrentTime);
    XTestFakeKeyEvent(display_, control, False, CurrentTime);
    XSync(display_, False);
  }

  // The server's timestamps of two presses in a row lie well within any
  // double-click time.
  void doubleClick(int x, int y) override {
    pointTo(x, y);
    for (int i = 0; i < 2; ++i) {
      XTestFakeButtonEvent(display_, Button1, True, CurrentTime);
      XTestFakeButtonEvent(display_, Button1, False, CurrentTime);
    }
    XSync(display_, False);
  }

  void wheel(int x, int y, int notches, bool shift) override {
    pointTo(x, y);
    const KeyCode shiftKey = XKeysymToKeycode(display_, XK_Shift_L);
    if (shift) XTestFakeKeyEvent(display_, shiftKey, True, CurrentTime);
    // Buttons 4 and 5: the wheel away from and towards the user.
    const unsigned int button = notches > 0 ? 4 : 5;
    for (int i = 0; i < std::abs(notches); ++i) {
      XTestFakeButtonEvent(display_, button, True, CurrentTime);
      XTestFakeButtonEvent(display_, button, False, CurrentTime);
    }
    if (shift) XTestFakeKeyEvent(display_, shiftKey, False, CurrentTime);
    XSync(display_, False);
  }

  void type(const std::string& text) override {
    for (const char c : text) {
      const auto symbol = static_cast<KeySym>(static_cast<unsigned char>(c));
      const KeyCode code = XKeysymToKeycode(display_, symbol);
      if (code == 0) continue;
      // The key's second level where its first is another symbol.
      stroke(code, XkbKeycodeToKeysym(display_, code, 0, 0) != symbol);
    }
  }

  void key(Key which, bool shift) override {
    KeySym symbol = XK_Escape;
    switch (which) {
      case Key::Backspace:
        symbol = XK_BackSpace;
        break;
      case Key::Enter:
        symbol = XK_Return;
        break;
      case Key::Escape:
        symbol = XK_Escape;
        break;
      case Key::Left:
        symbol = XK_Left;
        break;
      case Key::Right:
        symbol = XK_Right;
        break;
      case Key::Up:
        symbol = XK_Up;
        break;
      case Key::Down:
        symbol = XK_Down;
        break;
    }
    stroke(XKeysymToKeycode(display_, symbol), shift);
  }

  void focus(uintptr_t child) override {
    XSetInputFocus(display_, static_cast<Window>(child), RevertToParent, CurrentTime);
    XSync(display_, False);
  }

  void destroy() override {
    if (!window_) return;
    XDestroyWindow(display_, window_);
    XSync(display_, False);
    window_ = 0;
  }

 private:
  void stroke(KeyCode code, bool shift) {
    const KeyCode shiftKey = XKeysymToKeycode(display_, XK_Shift_L);
    if (shift) XTestFakeKeyEvent(display_, shiftKey, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    if (shift) XTestFakeKeyEvent(display_, shiftKey, False, CurrentTime);
    XSync(display_, False);
  }

  // The server reports a motion even to the same place; a user's hand makes
  // one only when the pointer really moves.
  void pointTo(int x, int y) {
    if (pointer_ && pointer_->first == x && pointer_->second == y) return;
    pointer_ = {x, y};
    XTestFakeMotionEvent(display_, DefaultScreen(display_), kScreenX + x, kScreenY + y, CurrentTime);
  }

  Display* display_;
  Window window_;
  int width_;
  int height_;
  std::optional<std::pair<int, int>> pointer_;
};

}  // namespace

std::unique_ptr<ParentWindow> ParentWindow::create(int width, int height, std::string& error) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    error = "no X display (is DISPLAY set?)";
    return nullptr;
  }
  int event = 0, errorBase = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display, &event, &errorBase, &major, &minor)) {
    XCloseDisplay(display);
    error = "the X server has no XTest extension";
    return nullptr;
  }
  const int screen = DefaultScreen(display);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = kBackground;
  // The host places its window itself: no window manager moves it, so the
  // screen position of every pixel is known.
  attributes.override_redirect = True;
  attributes.event_mask = StructureNotifyMask;
  const Window window =
      XCreateWindow(display, RootWindow(display, screen), kScreenX, kScreenY, static_cast<unsigned>(width),
                    static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                    CWBackPixel | CWOverrideRedirect | CWEventMask, &attributes);
  XMapRaised(display, window);
  XEvent mapped;
  do XWindowEvent(display, window, StructureNotifyMask, &mapped);
  while (mapped.type != MapNotify);
  return std::make_unique<X11ParentWindow>(display, window, width, height);
}

}  // namespace torvix::host
