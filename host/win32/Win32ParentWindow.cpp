// The host's window on Windows. Input is sent as the mouse messages the
// system would deliver: to the window holding the capture, otherwise to the
// visible child under the pointer, in that window's client coordinates.
#include <windows.h>

#include <optional>
#include <utility>

#include "host/ParentWindow.h"

namespace torvix::host {
namespace {

constexpr wchar_t kClassName[] = L"TorvixHostWindow";

LRESULT CALLBACK hostWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The static runs the registration once per process and keeps its result, so later windows share
// the class and a failure is also final.
bool registerClass() {
  static const bool registered = [] {
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = hostWindowProc;
    cls.hInstance = GetModuleHandleW(nullptr);
    // kBackground holds red in its high byte and blue in its low one, while a COLORREF is the
    // other way round. For example, 0x102030 is split into 0x10, 0x20 and 0x30 and becomes the
    // COLORREF 0x302010.
    cls.hbrBackground =
        CreateSolidBrush(RGB((ParentWindow::kBackground >> 16) & 0xFF, (ParentWindow::kBackground >> 8) & 0xFF,
                             ParentWindow::kBackground & 0xFF));
    cls.lpszClassName = kClassName;
    return RegisterClassExW(&cls) != 0;
  }();
  return registered;
}

UINT downMessage(Button button) {
  switch (button) {
    case Button::Left:
      return WM_LBUTTONDOWN;
    case Button::Middle:
      return WM_MBUTTONDOWN;
    case Button::Right:
      return WM_RBUTTONDOWN;
  }
  return WM_LBUTTONDOWN;
}

// The bit that mouse messages carry in wParam while the button is down; held_ is built from these.
WPARAM buttonFlag(Button button) {
  switch (button) {
    case Button::Left:
      return MK_LBUTTON;
    case Button::Middle:
      return MK_MBUTTON;
    case Button::Right:
      return MK_RBUTTON;
  }
  return MK_LBUTTON;
}

// Owns the window and plays the user's part towards the views inside it. Input goes out through
// SendMessageW, so the receiving window has handled it when a method returns. After destroy the
// handle is null and input and capture do nothing.
class Win32ParentWindow final : public ParentWindow {
 public:
  Win32ParentWindow(HWND hwnd, int width, int height) : hwnd_(hwnd), width_(width), height_(height) {}
  ~Win32ParentWindow() override { destroy(); }

  Win32ParentWindow(const Win32ParentWindow&) = delete;
  Win32ParentWindow& operator=(const Win32ParentWindow&) = delete;

  void* handle() const override { return hwnd_; }

  void resize(int width, int height) override {
    if (!hwnd_) return;
    width_ = width;
    height_ = height;
    SetWindowPos(hwnd_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  // The null window filter takes messages for every window of this thread, the plug-in's included.
  // It returns as soon as the queue is empty and does not wait.
  void pumpEvents() override {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }

  Screenshot capture() override {
    Screenshot shot;
    if (!hwnd_) return shot;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC windowDc = GetDC(hwnd_);
    HDC memoryDc = CreateCompatibleDC(windowDc);
    HBITMAP bitmap = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap) {
      HGDIOBJ previous = SelectObject(memoryDc, bitmap);
      BitBlt(memoryDc, 0, 0, width_, height_, windowDc, 0, 0, SRCCOPY);
      // GDI may batch its drawing, so the copy has to be flushed before the bitmap's memory is
      // read directly.
      GdiFlush();
      const auto* pixels = static_cast<const uint32_t*>(bits);
      const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
      shot.width = width_;
      shot.height = height_;
      shot.pixels.reserve(count);
      // The top byte of a 32-bit BI_RGB pixel has no defined meaning and is masked off, leaving
      // 0xRRGGBB.
      for (size_t i = 0; i < count; ++i) shot.pixels.push_back(pixels[i] & 0xFFFFFF);
      // A bitmap cannot be deleted while it is selected into a device context, so the previous one
      // goes back first.
      SelectObject(memoryDc, previous);
      DeleteObject(bitmap);
    }
    DeleteDC(memoryDc);
    ReleaseDC(hwnd_, windowDc);
    return shot;
  }

  // Lists direct children only, from the top of the Z order down.
  std::vector<uintptr_t> children() override {
    std::vector<uintptr_t> found;
    if (!hwnd_) return found;
    for (HWND child = GetWindow(hwnd_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      found.push_back(reinterpret_cast<uintptr_t>(child));
    return found;
  }

  void press(int x, int y, Button button, bool shift) override {
    pointTo(x, y);
    // Added after the move and before the down message: the move shows only buttons held earlier,
    // while the down message includes its own button.
    held_ |= buttonFlag(button);
    send(downMessage(button), x, y, shift);
  }

  void move(int x, int y) override { pointTo(x, y); }

  void release(int x, int y, Button button) override {
    pointTo(x, y);
    // Cleared after the move, which therefore still counts as a drag, and before the up message,
    // which no longer lists the released button.
    held_ &= ~buttonFlag(button);
    // The up messages follow their down messages by one.
    send(downMessage(button) + 1, x, y, false);
  }

  void controlClick(int x, int y) override {
    pointTo(x, y);
    // The flags are passed directly, so held_ stays as it was. The up message keeps Control but no
    // longer the left button.
    send(WM_LBUTTONDOWN, x, y, false, MK_LBUTTON | MK_CONTROL);
    send(WM_LBUTTONUP, x, y, false, MK_CONTROL);
  }

  // The second press as the system turns it into one of a double-click.
  void doubleClick(int x, int y) override {
    pointTo(x, y);
    send(WM_LBUTTONDOWN, x, y, false, MK_LBUTTON);
    send(WM_LBUTTONUP, x, y, false, 0);
    send(WM_LBUTTONDBLCLK, x, y, false, MK_LBUTTON);
    send(WM_LBUTTONUP, x, y, false, 0);
  }

  // Windows sends the wheel to the window with the keyboard; a child window
  // with the pointer over it gets it here, as hosts that forward it do.
  void wheel(int x, int y, int notches, bool shift) override {
    pointTo(x, y);
    if (!hwnd_) return;
    POINT point{x, y};
    HWND target = ChildWindowFromPointEx(hwnd_, point, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED);
    if (!target) return;
    // Unlike the other mouse messages, WM_MOUSEWHEEL carries screen coordinates, so the point is
    // converted after the target was found with client ones.
    ClientToScreen(hwnd_, &point);
    const WPARAM keys = shift ? MK_SHIFT : 0;
    // The distance is a signed 16-bit value in the high word: one notch back is -120, stored as
    // 0xFF88. Up to 273 notches either way fit.
    const auto delta = static_cast<WORD>(static_cast<short>(notches * WHEEL_DELTA));
    SendMessageW(
        target, WM_MOUSEWHEEL, MAKEWPARAM(keys, delta),
        MAKELPARAM(static_cast<WORD>(static_cast<short>(point.x)), static_cast<WORD>(static_cast<short>(point.y))));
  }

  // Sends one WM_CHAR per byte and asks for the focus each time, since handling a character may
  // move it.
  void type(const std::string& text) override {
    for (const char c : text)
      if (HWND focus = GetFocus()) SendMessageW(focus, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 1);
  }

  // Sends only the key down message, straight to the focused window. It bypasses TranslateMessage,
  // so no WM_CHAR follows.
  void key(Key which, bool shift) override {
    HWND focus = GetFocus();
    if (!focus) return;
    WPARAM code = VK_ESCAPE;
    switch (which) {
      case Key::Backspace:
        code = VK_BACK;
        break;
      case Key::Enter:
        code = VK_RETURN;
        break;
      case Key::Escape:
        code = VK_ESCAPE;
        break;
      case Key::Left:
        code = VK_LEFT;
        break;
      case Key::Right:
        code = VK_RIGHT;
        break;
      case Key::Up:
        code = VK_UP;
        break;
      case Key::Down:
        code = VK_DOWN;
        break;
    }
    // The window reads Shift from the keyboard's state.
    BYTE state[256] = {};
    GetKeyboardState(state);
    const BYTE before = state[VK_SHIFT];
    // The high bit of an entry means that the key is down.
    state[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(state);
    SendMessageW(focus, WM_KEYDOWN, code, 1);
    // SendMessageW returns after the key was handled, so the earlier Shift state can be put back
    // at once and does not affect later input.
    state[VK_SHIFT] = before;
    SetKeyboardState(state);
  }

  void focus(uintptr_t child) override { SetFocus(reinterpret_cast<HWND>(child)); }

  // May be called more than once; the destructor calls it again. DestroyWindow also destroys the
  // child windows still inside.
  void destroy() override {
    if (!hwnd_) return;
    DestroyWindow(hwnd_);
    hwnd_ = nullptr;
  }

 private:
  // The system reports a move only when the pointer really moves.
  void pointTo(int x, int y) {
    if (pointer_ && pointer_->first == x && pointer_->second == y) return;
    pointer_ = {x, y};
    send(WM_MOUSEMOVE, x, y, false);
  }

  void send(UINT message, int x, int y, bool shift) { send(message, x, y, shift, held_); }

  void send(UINT message, int x, int y, bool shift, WPARAM held) {
    if (!hwnd_) return;
    POINT point{x, y};
    // A window with the capture gets the input even when the pointer has left it, which keeps
    // drags going. Otherwise the search covers direct children and yields the host window itself
    // where there is none; a point outside finds nothing and is dropped.
    HWND target = GetCapture();
    if (!target) target = ChildWindowFromPointEx(hwnd_, point, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED);
    if (!target) return;
    // Moves the point into the target's client area: for a child at (10, 20), the host's (15, 50)
    // becomes (5, 30).
    MapWindowPoints(hwnd_, target, &point, 1);
    const WPARAM keys = held | (shift ? MK_SHIFT : 0);
    // A captured drag can give negative coordinates. Going through short keeps the sign in 16
    // bits, so -3 travels as 0xFFFD and is read back as -3.
    const auto lParam = static_cast<LPARAM>(
        MAKELPARAM(static_cast<WORD>(static_cast<short>(point.x)), static_cast<WORD>(static_cast<short>(point.y))));
    SendMessageW(target, message, keys, lParam);
  }

  HWND hwnd_;
  int width_;
  int height_;
  WPARAM held_ = 0;
  // The last position in the host's client area; empty at first, so the first pointTo always sends
  // a move.
  std::optional<std::pair<int, int>> pointer_;
};

}  // namespace

std::unique_ptr<ParentWindow> ParentWindow::create(int width, int height, std::string& error) {
  if (!registerClass()) {
    error = "cannot register the host's window class";
    return nullptr;
  }
  // A frameless popup: its client area is the whole window, at a known place.
  // Never activated, so that no window manager takes it over (Wine then
  // waits seconds for the manager at every hide).
  HWND hwnd = CreateWindowExW(WS_EX_NOACTIVATE, kClassName, L"Torvix host", WS_POPUP, 40, 40, width, height, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!hwnd) {
    error = "cannot create the host's window (error " + std::to_string(GetLastError()) + ")";
    return nullptr;
  }
  // Shown without activation, and UpdateWindow paints it at once instead of waiting for the first
  // pumpEvents.
  ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  UpdateWindow(hwnd);
  return std::make_unique<Win32ParentWindow>(hwnd, width, height);
}

}  // namespace torvix::host
