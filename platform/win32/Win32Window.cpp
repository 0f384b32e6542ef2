// The editor window on Windows: a borderless WS_CHILD of the host's window.
// Paint, mouse and timer messages come through the host's message loop on the
// thread that opened the editor; nothing here runs a loop of its own.
#include <windows.h>

#include <memory>

#include "base/HostEntry.h"
#include "platform/NativeWindow.h"

namespace torvix::platform {
namespace {

constexpr UINT_PTR kTimerId = 1;
constexpr wchar_t kClassName[] = L"TorvixEditorWindow";

HINSTANCE thisModule() {
  static const int anchor = 0;
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&anchor), &module);
  return module;
}

LRESULT routeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Registered on the first window and unregistered when the library unloads:
// a class must not outlive the code of its window procedure.
class WindowClass {
 public:
  WindowClass() : module_(thisModule()) {
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    // The system's own double-click timing and distance.
    cls.style = CS_DBLCLKS;
    cls.lpfnWndProc = hostEntryStdcall<&routeMessage>;
    cls.hInstance = module_;
    cls.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    cls.lpszClassName = kClassName;
    registered_ = RegisterClassExW(&cls) != 0;
  }
  ~WindowClass() {
    if (registered_) UnregisterClassW(kClassName, module_);
  }
  WindowClass(const WindowClass&) = delete;
  WindowClass& operator=(const WindowClass&) = delete;

  bool registered() const { return registered_; }
  HINSTANCE module() const { return module_; }

 private:
  HINSTANCE module_;
  bool registered_ = false;
};

const WindowClass& windowClass() {
  static const WindowClass cls;
  return cls;
}

class Win32Window final : public NativeWindow {
 public:
  Win32Window(const Framebuffer& frame, WindowEvents& events) : frame_(frame), events_(events) {
    bitmapInfo_.bmiHeader.biSize = sizeof bitmapInfo_.bmiHeader;
    bitmapInfo_.bmiHeader.biPlanes = 1;
    bitmapInfo_.bmiHeader.biBitCount = 32;
    bitmapInfo_.bmiHeader.biCompression = BI_RGB;
    describeFrame();
  }

  ~Win32Window() override {
    // A host that destroyed its window first took ours with it (WM_NCDESTROY).
    if (hwnd_) DestroyWindow(hwnd_);
  }

  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  bool create(HWND parent, int timerMs) {
    const WindowClass& cls = windowClass();
    if (!cls.registered() || !IsWindow(parent)) return false;
    CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, frame_.width, frame_.height, parent, nullptr,
                    cls.module(), this);
    if (!hwnd_) return false;
    SetTimer(hwnd_, kTimerId, static_cast<UINT>(timerMs), nullptr);
    return true;
  }

  void* handle() const override { return hwnd_; }

  // WM_NCDESTROY forgets the handle when the host's window takes ours down.
  bool exists() override { return hwnd_ && IsWindow(hwnd_); }

  void setVisible(bool visible) override {
    if (hwnd_) ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
  }

  void moveTo(int x, int y) override {
    if (hwnd_) SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  void resize(const Framebuffer& frame) override {
    frame_ = frame;
    describeFrame();
    if (!hwnd_) return;
    SetWindowPos(hwnd_, nullptr, 0, 0, frame_.width, frame_.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(hwnd_, nullptr, FALSE);
  }

  void takeKeyboard() override {
    if (!hwnd_ || GetFocus() == hwnd_) return;
    focusBefore_ = SetFocus(hwnd_);
  }

  void giveBackKeyboard() override {
    const HWND before = focusBefore_;
    focusBefore_ = nullptr;
    if (hwnd_ && GetFocus() == hwnd_ && before && IsWindow(before)) SetFocus(before);
  }

  int clientWidth() const override { return frame_.width; }
  int clientHeight() const override { return frame_.height; }

  void invalidate(int x, int y, int width, int height) override {
    if (!hwnd_) return;
    const RECT area{x, y, x + width, y + height};
    InvalidateRect(hwnd_, &area, FALSE);
  }

  void flush() override {
    if (hwnd_) UpdateWindow(hwnd_);
  }

  int eventDescriptor() const override { return -1; }
  void idle() override {}

  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd_, &paint);
        // GDI clips to the invalid region: only the waiting area is copied.
        SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(frame_.width), static_cast<DWORD>(frame_.height), 0, 0, 0,
                          static_cast<UINT>(frame_.height), frame_.pixels, &bitmapInfo_, DIB_RGB_COLORS);
        EndPaint(hwnd_, &paint);
        return 0;
      }
      case WM_ERASEBKGND:
        return 1;  // the framebuffer covers every pixel
      case WM_TIMER:
        if (wParam == kTimerId) events_.onTimer();
        return 0;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        // While the left button is held the pressed window gets all input,
        // also outside its bounds.
        SetCapture(hwnd_);
        mouse(MouseEvent::Kind::Down, MouseButton::Left, wParam, lParam, message == WM_LBUTTONDBLCLK);
        return 0;
      case WM_LBUTTONUP:
        mouse(MouseEvent::Kind::Up, MouseButton::Left, wParam, lParam);
        if (GetCapture() == hwnd_) ReleaseCapture();
        return 0;
      case WM_MBUTTONDOWN:
        mouse(MouseEvent::Kind::Down, MouseButton::Middle, wParam, lParam);
        return 0;
      case WM_MBUTTONUP:
        mouse(MouseEvent::Kind::Up, MouseButton::Middle, wParam, lParam);
        return 0;
      case WM_RBUTTONDOWN:
        mouse(MouseEvent::Kind::Down, MouseButton::Right, wParam, lParam);
        return 0;
      case WM_RBUTTONUP:
        mouse(MouseEvent::Kind::Up, MouseButton::Right, wParam, lParam);
        return 0;
      case WM_MOUSEMOVE:
        if (!trackingLeave_) {
          TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
          trackingLeave_ = TrackMouseEvent(&track) != FALSE;
        }
        mouse(MouseEvent::Kind::Move, MouseButton::None, wParam, lParam);
        return 0;
      case WM_MOUSELEAVE:
        trackingLeave_ = false;
        events_.onMouse({MouseEvent::Kind::Leave, -1, -1, MouseButton::None, false});
        return 0;
      case WM_MOUSEWHEEL: {
        // Fine wheels send parts of a notch: whole notches count, the rest
        // waits for the next message.
        wheelRest_ += GET_WHEEL_DELTA_WPARAM(wParam);
        const int notches = wheelRest_ / WHEEL_DELTA;
        wheelRest_ -= notches * WHEEL_DELTA;
        if (notches == 0) return 0;
        POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ScreenToClient(hwnd_, &at);
        const WPARAM keys = GET_KEYSTATE_WPARAM(wParam);
        MouseEvent event{MouseEvent::Kind::Wheel, at.x, at.y, MouseButton::None, (keys & MK_SHIFT) != 0,
                         (keys & MK_CONTROL) != 0};
        event.notches = notches;
        events_.onMouse(event);
        return 0;
      }
      case WM_GETDLGCODE:
        // A host's dialog keeps no key from the editor: arrows, Enter, Escape.
        return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS;
      case WM_KEYDOWN: {
        const Key key = keyOf(wParam);
        if (key == Key::None) return DefWindowProcW(hwnd_, message, wParam, lParam);
        events_.onKey({key, 0, GetKeyState(VK_SHIFT) < 0});
        return 0;
      }
      case WM_CHAR:
        // Backspace, Enter and Escape come as WM_KEYDOWN as well.
        if (wParam >= 0x20) events_.onKey({Key::Character, static_cast<char32_t>(wParam), GetKeyState(VK_SHIFT) < 0});
        return 0;
      case WM_NCDESTROY: {
        const HWND hwnd = hwnd_;
        KillTimer(hwnd, kTimerId);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        hwnd_ = nullptr;
        return DefWindowProcW(hwnd, message, wParam, lParam);
      }
      default:
        return DefWindowProcW(hwnd_, message, wParam, lParam);
    }
  }

  void attach(HWND hwnd) { hwnd_ = hwnd; }

 private:
  void describeFrame() {
    bitmapInfo_.bmiHeader.biWidth = frame_.width;
    bitmapInfo_.bmiHeader.biHeight = -frame_.height;  // top row first
  }

  static Key keyOf(WPARAM virtualKey) {
    switch (virtualKey) {
      case VK_BACK:
        return Key::Backspace;
      case VK_RETURN:
        return Key::Enter;
      case VK_ESCAPE:
        return Key::Escape;
      case VK_LEFT:
        return Key::Left;
      case VK_RIGHT:
        return Key::Right;
      case VK_UP:
        return Key::Up;
      case VK_DOWN:
        return Key::Down;
      default:
        return Key::None;
    }
  }

  void mouse(MouseEvent::Kind kind, MouseButton button, WPARAM wParam, LPARAM lParam, bool doubleClick = false) {
    // Signed: under capture the pointer may be left of or above the window.
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    MouseEvent event{kind, x, y, button, (wParam & MK_SHIFT) != 0, (wParam & MK_CONTROL) != 0};
    event.doubleClick = doubleClick;
    events_.onMouse(event);
  }

  Framebuffer frame_;
  WindowEvents& events_;
  BITMAPINFO bitmapInfo_{};
  HWND hwnd_ = nullptr;
  HWND focusBefore_ = nullptr;
  int wheelRest_ = 0;
  bool trackingLeave_ = false;
};

// The window procedure: the host's message loop calls in here, its timer
// messages included, an entry like any other.
LRESULT routeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* window = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    window->attach(hwnd);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
  }
  if (auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
    return window->handle(message, wParam, lParam);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

double systemScale(void* parent) {
  const HWND window = static_cast<HWND>(parent);
  if (!window || !IsWindow(window)) return 1.0;
  // Per monitor, from Windows 10 on; older systems have one DPI for all.
  using DpiForWindow = UINT(WINAPI*)(HWND);
  const HMODULE user = GetModuleHandleW(L"user32.dll");
  const auto dpiForWindow =
      user ? reinterpret_cast<DpiForWindow>(reinterpret_cast<void*>(GetProcAddress(user, "GetDpiForWindow"))) : nullptr;
  UINT dpi = dpiForWindow ? dpiForWindow(window) : 0;
  if (dpi == 0) {
    HDC dc = GetDC(window);
    if (dc) {
      dpi = static_cast<UINT>(GetDeviceCaps(dc, LOGPIXELSX));
      ReleaseDC(window, dc);
    }
  }
  return dpi > 0 ? dpi / 96.0 : 1.0;
}

std::unique_ptr<NativeWindow> NativeWindow::createChild(void* parent, const Framebuffer& frame, int timerMs,
                                                        WindowEvents& events) {
  auto window = std::make_unique<Win32Window>(frame, events);
  if (!window->create(static_cast<HWND>(parent), timerMs)) return nullptr;
  return window;
}

}  // namespace torvix::platform
