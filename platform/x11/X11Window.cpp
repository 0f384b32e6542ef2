// The editor window on X11: a child of the host's window on a connection of
// our own. XCB hands errors back as events instead of through a process-wide
// handler, so a host that destroys its window under us costs a few error
// events we drop, never a crash, a hang or a changed handler of the host's.
// Linux hosts share no run loop with their plug-ins: events and the timer are
// serviced from idle, which the host reaches through effEditIdle, a timer or
// its run loop watching the connection's descriptor.
// The window carries XEmbed's _XEMBED_INFO from its first moment, unmapped:
// embedding hosts check both before they map it; it says it is mapped
// whenever it is shown.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/NativeWindow.h"

namespace torvix::platform {
namespace {

using Clock = std::chrono::steady_clock;

// Mouse buttons 4 to 7 are the wheel; the editor has no use for them.
MouseButton buttonOf(xcb_button_t detail) {
  switch (detail) {
    case 1:
      return MouseButton::Left;
    case 2:
      return MouseButton::Middle;
    case 3:
      return MouseButton::Right;
    default:
      return MouseButton::None;
  }
}

bool shiftHeld(uint16_t state) { return (state & XCB_MOD_MASK_SHIFT) != 0; }

// A 24-bit true-colour visual whose pixels are our framebuffer's 0x00RRGGBB
// words as they lie in memory, so rows go to the server without conversion.
const xcb_visualtype_t* directVisual(const xcb_setup_t* setup, const xcb_screen_t* screen) {
  const bool littleEndianHost = [] {
    const uint16_t probe = 1;
    return *reinterpret_cast<const uint8_t*>(&probe) == 1;
  }();
  if ((setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != littleEndianHost) return nullptr;
  bool thirtyTwoBits = false;
  for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem; xcb_format_next(&format))
    if (format.data->depth == 24) thirtyTwoBits = format.data->bits_per_pixel == 32;
  if (!thirtyTwoBits || screen->root_depth != 24) return nullptr;
  for (auto depth = xcb_screen_allowed_depths_iterator(screen); depth.rem; xcb_depth_next(&depth)) {
    if (depth.data->depth != 24) continue;
    for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem; xcb_visualtype_next(&visual)) {
      const xcb_visualtype_t* v = visual.data;
      if (v->visual_id == screen->root_visual && v->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v->red_mask == 0xFF0000 &&
          v->green_mask == 0xFF00 && v->blue_mask == 0xFF)
        return v;
    }
  }
  return nullptr;
}

// The rows waiting to be painted; whole rows, so that every strip we send is
// one contiguous run of the framebuffer.
struct DirtyRows {
  int top = 0;
  int bottom = 0;  // exclusive; empty when top == bottom
  void add(int from, int to) {
    if (from >= to) return;
    if (top == bottom) {
      top = from;
      bottom = to;
    } else {
      top = std::min(top, from);
      bottom = std::max(bottom, to);
    }
  }
  bool empty() const { return top == bottom; }
};

// XEmbed's property: protocol version 0 and the flags, of which XEMBED_MAPPED
// (bit 0) says whether the embedder should show the window.
void setXembedInfo(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t atom, bool mapped) {
  if (atom == XCB_ATOM_NONE) return;
  const uint32_t info[2] = {0, mapped ? 1u : 0u};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom, atom, 32, 2, info);
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

class X11Window final : public NativeWindow {
 public:
  X11Window(xcb_connection_t* connection, xcb_window_t window, xcb_gcontext_t gc, xcb_atom_t xembedInfo,
            const Framebuffer& frame, int timerMs, WindowEvents& events)
      : connection_(connection),
        window_(window),
        gc_(gc),
        xembedInfo_(xembedInfo),
        frame_(frame),
        timer_(std::chrono::milliseconds(timerMs)),
        nextTick_(Clock::now() + timer_),
        events_(events) {
    fitRequests();
  }

  ~X11Window() override {
    if (alive()) {
      xcb_free_gc(connection_, gc_);
      xcb_destroy_window(connection_, window_);
      // One round trip: when effEditClose returns, the window is gone from
      // the host's window too, not only on its way out.
      std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }
    // Whatever a dead window left behind goes with the connection.
    xcb_disconnect(connection_);
  }

  X11Window(const X11Window&) = delete;
  X11Window& operator=(const X11Window&) = delete;

  void* handle() const override { return reinterpret_cast<void*>(static_cast<uintptr_t>(window_)); }

  bool exists() override {
    if (!alive()) return false;
    // A round trip: the server answers an error for a window it destroyed,
    // whether or not its destroy notification has been read yet.
    xcb_generic_error_t* error = nullptr;
    std::free(xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window_), &error));
    if (error) {
      std::free(error);
      destroyed_ = true;
    }
    return alive();
  }

  void setVisible(bool visible) override {
    if (!alive()) return;
    setXembedInfo(connection_, window_, xembedInfo_, visible);
    if (visible) {
      xcb_map_window(connection_, window_);
      dirty_.add(0, frame_.height);
    } else {
      xcb_unmap_window(connection_, window_);
    }
    xcb_flush(connection_);
  }

  void moveTo(int x, int y) override {
    if (!alive()) return;
    const uint32_t position[] = {static_cast<uint32_t>(x), static_cast<uint32_t>(y)};
    xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position);
    xcb_flush(connection_);
  }

  void resize(const Framebuffer& frame) override {
    frame_ = frame;
    fitRequests();
    dirty_ = {};
    dirty_.add(0, frame_.height);
    if (!alive()) return;
    const uint32_t size[] = {static_cast<uint32_t>(frame_.width), static_cast<uint32_t>(frame_.height)};
    xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    flush();
  }

  int clientWidth() const override { return frame_.width; }
  int clientHeight() const override { return frame_.height; }

  void invalidate(int /*x*/, int y, int /*width*/, int height) override {
    dirty_.add(std::max(y, 0), std::min(y + height, frame_.height));
  }

  void flush() override {
    if (!alive() || dirty_.empty()) return;
    for (int top = dirty_.top; top < dirty_.bottom; top += rowsPerRequest_) {
      const int rows = std::min(rowsPerRequest_, dirty_.bottom - top);
      const size_t first = size_t(top) * size_t(frame_.width);
      xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, static_cast<uint16_t>(frame_.width),
                    static_cast<uint16_t>(rows), 0, static_cast<int16_t>(top), 0, 24,
                    static_cast<uint32_t>(size_t(rows) * size_t(frame_.width) * 4),
                    reinterpret_cast<const uint8_t*>(frame_.pixels + first));
    }
    dirty_ = {};
    xcb_flush(connection_);
  }

  int eventDescriptor() const override { return xcb_get_file_descriptor(connection_); }

  void idle() override {
    if (!alive()) return;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
      handle(*event);
      std::free(event);
      if (!alive()) return;
    }
    const Clock::time_point now = Clock::now();
    if (now >= nextTick_) {
      // A host that idles late gets one tick, not a burst of missed ones.
      nextTick_ += timer_;
      if (nextTick_ <= now) nextTick_ = now + timer_;
      events_.onTimer();
    }
  }

 private:
  // False once the window is gone under us (the host destroyed its parent)
  // or the connection broke: from then on nothing more is sent.
  bool alive() const { return !destroyed_ && xcb_connection_has_error(connection_) == 0; }

  // As many rows per PutImage request as the server takes.
  void fitRequests() {
    // Bytes of one PutImage request beyond its pixels.
    constexpr uint32_t kPutImageHeader = 24;
    const uint64_t maxBytes = uint64_t{xcb_get_maximum_request_length(connection_)} * 4;
    const uint64_t rowBytes = uint64_t(frame_.width) * 4;
    rowsPerRequest_ =
        static_cast<int>(std::clamp<uint64_t>((maxBytes - kPutImageHeader) / rowBytes, 1, uint64_t(frame_.height)));
  }

  void handle(const xcb_generic_event_t& event) {
    switch (event.response_type & 0x7F) {
      case 0:  // an error for a request on a window that no longer exists
        break;
      case XCB_EXPOSE: {
        const auto& expose = reinterpret_cast<const xcb_expose_event_t&>(event);
        invalidate(expose.x, expose.y, expose.width, expose.height);
        break;
      }
      case XCB_BUTTON_PRESS:
      case XCB_BUTTON_RELEASE: {
        const auto& button = reinterpret_cast<const xcb_button_press_event_t&>(event);
        const MouseButton which = buttonOf(button.detail);
        if (which == MouseButton::None) break;
        const auto kind =
            (event.response_type & 0x7F) == XCB_BUTTON_PRESS ? MouseEvent::Kind::Down : MouseEvent::Kind::Up;
        events_.onMouse({kind, button.event_x, button.event_y, which, shiftHeld(button.state)});
        break;
      }
      case XCB_MOTION_NOTIFY: {
        const auto& motion = reinterpret_cast<const xcb_motion_notify_event_t&>(event);
        events_.onMouse(
            {MouseEvent::Kind::Move, motion.event_x, motion.event_y, MouseButton::None, shiftHeld(motion.state)});
        break;
      }
      case XCB_DESTROY_NOTIFY:
        if (reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window == window_) destroyed_ = true;
        break;
      default:
        break;
    }
  }

  xcb_connection_t* connection_;
  xcb_window_t window_;
  xcb_gcontext_t gc_;
  xcb_atom_t xembedInfo_;
  Framebuffer frame_;
  int rowsPerRequest_ = 1;
  DirtyRows dirty_;
  bool destroyed_ = false;
  Clock::duration timer_;
  Clock::time_point nextTick_;
  WindowEvents& events_;
};

}  // namespace

std::unique_ptr<NativeWindow> NativeWindow::createChild(void* parent, const Framebuffer& frame, int timerMs,
                                                        WindowEvents& events) {
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(connection) != 0) {
    xcb_disconnect(connection);
    return nullptr;
  }
  const xcb_setup_t* setup = xcb_get_setup(connection);
  auto screens = xcb_setup_roots_iterator(setup);
  for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
  const xcb_screen_t* screen = screens.rem ? screens.data : nullptr;
  const xcb_visualtype_t* visual = screen ? directVisual(setup, screen) : nullptr;
  if (!visual) {
    xcb_disconnect(connection);
    return nullptr;
  }

  // The host's window may have another depth or visual than ours: name our
  // own border, colormap and background (none, so exposures never flash)
  // rather than copying the parent's.
  const xcb_window_t window = xcb_generate_id(connection);
  const uint32_t mask = XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK | XCB_CW_COLORMAP;
  const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 0,
                             XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                 XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                             screen->default_colormap};
  const auto parentWindow = static_cast<xcb_window_t>(reinterpret_cast<uintptr_t>(parent));
  xcb_void_cookie_t created = xcb_create_window_checked(
      connection, 24, window, parentWindow, 0, 0, static_cast<uint16_t>(frame.width),
      static_cast<uint16_t>(frame.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, visual->visual_id, mask, values);
  if (xcb_generic_error_t* error = xcb_request_check(connection, created)) {
    std::free(error);  // no such parent window
    xcb_disconnect(connection);
    return nullptr;
  }
  const xcb_atom_t xembedInfo = internAtom(connection, "_XEMBED_INFO");
  setXembedInfo(connection, window, xembedInfo, false);
  const xcb_gcontext_t gc = xcb_generate_id(connection);
  const uint32_t noExposures[] = {0};
  xcb_create_gc(connection, gc, window, XCB_GC_GRAPHICS_EXPOSURES, noExposures);
  xcb_flush(connection);
  return std::make_unique<X11Window>(connection, window, gc, xembedInfo, frame, timerMs, events);
}

}  // namespace torvix::platform
