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
        // While the left button is held the pressed window gets all input,
        // also outside its bounds.
        SetCapture(hwnd_);
        mouse(MouseEvent::Kind::Down, MouseButton::Left, wParam, lParam);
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
        mouse(MouseEvent::Kind::Move, MouseButton::None, wParam, lParam);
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

  void mouse(MouseEvent::Kind kind, MouseButton button, WPARAM wParam, LPARAM lParam) {
    // Signed: under capture the pointer may be left of or above the window.
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    events_.onMouse({kind, x, y, button, (wParam & MK_SHIFT) != 0});
  }

  Framebuffer frame_;
  WindowEvents& events_;
  BITMAPINFO bitmapInfo_{};
  HWND hwnd_ = nullptr;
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

std::unique_ptr<NativeWindow> NativeWindow::createChild(void* parent, const Framebuffer& frame, int timerMs,
                                                        WindowEvents& events) {
  auto window = std::make_unique<Win32Window>(frame, events);
  if (!window->create(static_cast<HWND>(parent), timerMs)) return nullptr;
  return window;
}

}  // namespace torvix::platform
