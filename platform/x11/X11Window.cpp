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
#include <optional>
#include <string>
#include <vector>

#include "platform/NativeWindow.h"

namespace torvix::platform {
namespace {

using Clock = std::chrono::steady_clock;

// Mouse buttons 4 and 5 are the wheel turned away from and towards the
// user; 6 and 7, the wheel tilted, the editor has no use for.
constexpr xcb_button_t kWheelAway = 4;
constexpr xcb_button_t kWheelTowards = 5;
// Two presses of the left button this close in time and place are a
// double-click, the common desktop default.
constexpr xcb_timestamp_t kDoubleClickMs = 400;

// What the window always listens to; keys only while it holds the keyboard
// or has the focus (keys selected at any other time would take a host's
// shortcuts from under the pointer).
constexpr uint32_t kEventMask = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_LEAVE_WINDOW |
                                XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE;
constexpr int kDoubleClickPixels = 4;

// Key symbols of the core protocol (X11's keysymdef) the editor reads.
constexpr uint32_t kKeyBackspace = 0xFF08;
constexpr uint32_t kKeyReturn = 0xFF0D;
constexpr uint32_t kKeyEscape = 0xFF1B;
constexpr uint32_t kKeyLeft = 0xFF51;
constexpr uint32_t kKeyUp = 0xFF52;
constexpr uint32_t kKeyRight = 0xFF53;
constexpr uint32_t kKeyDown = 0xFF54;
constexpr uint32_t kKeypadEnter = 0xFF8D;
constexpr uint32_t kKeypadSeparator = 0xFFAC;  // the keypad's ',' or '.' by layout
constexpr uint32_t kKeypadSubtract = 0xFFAD;
constexpr uint32_t kKeypadDecimal = 0xFFAE;
constexpr uint32_t kKeypad0 = 0xFFB0;
constexpr uint32_t kKeypad9 = 0xFFB9;

KeyEvent keyOf(uint32_t symbol, bool shift) {
  switch (symbol) {
    case kKeyBackspace:
      return {Key::Backspace, 0, shift};
    case kKeyReturn:
    case kKeypadEnter:
      return {Key::Enter, 0, shift};
    case kKeyEscape:
      return {Key::Escape, 0, shift};
    case kKeyLeft:
      return {Key::Left, 0, shift};
    case kKeyRight:
      return {Key::Right, 0, shift};
    case kKeyUp:
      return {Key::Up, 0, shift};
    case kKeyDown:
      return {Key::Down, 0, shift};
    case kKeypadSeparator:
      return {Key::Character, U',', shift};
    case kKeypadDecimal:
      return {Key::Character, U'.', shift};
    case kKeypadSubtract:
      return {Key::Character, U'-', shift};
    default:
      break;
  }
  if (symbol >= kKeypad0 && symbol <= kKeypad9) return {Key::Character, U'0' + (symbol - kKeypad0), shift};
  // Latin-1 key symbols are their characters.
  if ((symbol >= 0x20 && symbol <= 0x7E) || (symbol >= 0xA0 && symbol <= 0xFF))
    return {Key::Character, static_cast<char32_t>(symbol), shift};
  return {Key::None, 0, shift};
}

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
bool controlHeld(uint16_t state) { return (state & XCB_MOD_MASK_CONTROL) != 0; }

// The key symbols of every key code, read once from the server: what each
// key gives without and with Shift.
class KeyMap {
 public:
  void load(xcb_connection_t* connection) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    first_ = setup->min_keycode;
    const auto count = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    xcb_get_keyboard_mapping_reply_t* reply =
        xcb_get_keyboard_mapping_reply(connection, xcb_get_keyboard_mapping(connection, first_, count), nullptr);
    if (!reply) return;
    perCode_ = reply->keysyms_per_keycode;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply);
    symbols_.assign(symbols, symbols + xcb_get_keyboard_mapping_keysyms_length(reply));
    std::free(reply);
  }

  uint32_t symbol(xcb_keycode_t code, bool shift) const {
    if (perCode_ == 0 || code < first_) return 0;
    const size_t at = size_t(code - first_) * perCode_;
    if (at + perCode_ > symbols_.size()) return 0;
    const uint32_t plain = symbols_[at];
    const uint32_t shifted = perCode_ > 1 && symbols_[at + 1] != 0 ? symbols_[at + 1] : plain;
    // A letter with only its lower case listed has Shift give the capital.
    if (shift && shifted == plain && plain >= 'a' && plain <= 'z') return plain - 'a' + 'A';
    return shift ? shifted : plain;
  }

 private:
  xcb_keycode_t first_ = 0;
  uint8_t perCode_ = 0;
  std::vector<xcb_keysym_t> symbols_;
};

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

  void takeKeyboard() override {
    if (!alive() || holdsKeyboard_) return;
    xcb_get_input_focus_reply_t* focus =
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
    focusBefore_ = focus ? focus->focus : XCB_NONE;
    std::free(focus);
    holdsKeyboard_ = true;
    selectKeys();
    // Refused by the server while the window is not viewable: then the host
    // forwards keys or there are none.
    xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, window_, XCB_CURRENT_TIME);
    xcb_flush(connection_);
  }

  void giveBackKeyboard() override {
    if (!holdsKeyboard_) return;
    holdsKeyboard_ = false;
    if (!alive()) return;
    selectKeys();
    // PointerRoot and None are no windows; anything else may be gone by now,
    // which costs an error event we drop.
    xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT,
                        focusBefore_ == XCB_NONE ? xcb_window_t{XCB_INPUT_FOCUS_POINTER_ROOT} : focusBefore_,
                        XCB_CURRENT_TIME);
    xcb_flush(connection_);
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

  // Keys while the window holds the keyboard it took or the focus a host
  // gave it.
  void selectKeys() {
    const bool wanted = holdsKeyboard_ || focused_;
    if (wanted == keysSelected_ || !alive()) return;
    keysSelected_ = wanted;
    const uint32_t mask[] = {wanted ? kEventMask | XCB_EVENT_MASK_KEY_PRESS : kEventMask};
    xcb_change_window_attributes(connection_, window_, XCB_CW_EVENT_MASK, mask);
  }

  // The window itself became the focus, or stopped being it: not the
  // pointer's window under a focused ancestor, and not a grab's passing
  // change.
  void focusChanged(const xcb_focus_in_event_t& focus, bool in) {
    if (focus.event != window_ || focus.mode == XCB_NOTIFY_MODE_GRAB || focus.mode == XCB_NOTIFY_MODE_UNGRAB ||
        focus.detail == XCB_NOTIFY_DETAIL_POINTER || focus.detail == XCB_NOTIFY_DETAIL_POINTER_ROOT ||
        focus.detail == XCB_NOTIFY_DETAIL_NONE)
      return;
    focused_ = in;
    selectKeys();
    xcb_flush(connection_);
  }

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
        const bool press = (event.response_type & 0x7F) == XCB_BUTTON_PRESS;
        MouseEvent out{press ? MouseEvent::Kind::Down : MouseEvent::Kind::Up,
                       button.event_x,
                       button.event_y,
                       buttonOf(button.detail),
                       shiftHeld(button.state),
                       controlHeld(button.state)};
        if (button.detail == kWheelAway || button.detail == kWheelTowards) {
          // Each notch comes as a press and a release: the press counts.
          if (!press) break;
          out.kind = MouseEvent::Kind::Wheel;
          out.notches = button.detail == kWheelAway ? 1 : -1;
        } else if (out.button == MouseButton::None) {
          break;
        } else if (press && out.button == MouseButton::Left) {
          out.doubleClick = lastLeftPress_ && button.time - lastLeftPress_->time <= kDoubleClickMs &&
                            std::abs(button.event_x - lastLeftPress_->x) <= kDoubleClickPixels &&
                            std::abs(button.event_y - lastLeftPress_->y) <= kDoubleClickPixels;
          // A third press starts the next pair.
          if (out.doubleClick) {
            lastLeftPress_.reset();
          } else {
            lastLeftPress_ = Press{button.time, button.event_x, button.event_y};
          }
        }
        events_.onMouse(out);
        break;
      }
      case XCB_MOTION_NOTIFY: {
        const auto& motion = reinterpret_cast<const xcb_motion_notify_event_t&>(event);
        events_.onMouse({MouseEvent::Kind::Move, motion.event_x, motion.event_y, MouseButton::None,
                         shiftHeld(motion.state), controlHeld(motion.state)});
        break;
      }
      case XCB_LEAVE_NOTIFY: {
        const auto& leave = reinterpret_cast<const xcb_leave_notify_event_t&>(event);
        // Not into a window of our own; not while a held button keeps the
        // pointer, but when its release lets the pointer go outside.
        constexpr uint16_t kButtons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;
        const bool left = leave.mode == XCB_NOTIFY_MODE_UNGRAB ||
                          (leave.mode == XCB_NOTIFY_MODE_NORMAL && (leave.state & kButtons) == 0);
        if (leave.detail != XCB_NOTIFY_DETAIL_INFERIOR && left)
          events_.onMouse({MouseEvent::Kind::Leave, leave.event_x, leave.event_y, MouseButton::None, false});
        break;
      }
      case XCB_KEY_PRESS: {
        const auto& key = reinterpret_cast<const xcb_key_press_event_t&>(event);
        // Read at the first key: most editors never see one.
        if (!keysLoaded_) {
          keys_.load(connection_);
          keysLoaded_ = true;
        }
        const bool shift = shiftHeld(key.state);
        const KeyEvent out = keyOf(keys_.symbol(key.detail, shift), shift);
        if (out.key != Key::None) events_.onKey(out);
        break;
      }
      case XCB_FOCUS_IN:
      case XCB_FOCUS_OUT:
        focusChanged(reinterpret_cast<const xcb_focus_in_event_t&>(event),
                     (event.response_type & 0x7F) == XCB_FOCUS_IN);
        break;
      case XCB_DESTROY_NOTIFY:
        if (reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window == window_) destroyed_ = true;
        break;
      default:
        break;
    }
  }

  struct Press {
    xcb_timestamp_t time;
    int x, y;
  };

  xcb_connection_t* connection_;
  std::optional<Press> lastLeftPress_;
  KeyMap keys_;
  bool keysLoaded_ = false;
  // Who had the keyboard before the editor took it.
  xcb_window_t focusBefore_ = XCB_NONE;
  bool holdsKeyboard_ = false;
  bool focused_ = false;
  bool keysSelected_ = false;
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

// Xft.dpi from the resources on the root window, as xrdb stored them; 0
// when it is not there.
double resourceDpi(xcb_connection_t* connection, const xcb_screen_t& screen) {
  constexpr const char kName[] = "RESOURCE_MANAGER";
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName), nullptr);
  if (!atom) return 0;
  const xcb_atom_t resources = atom->atom;
  std::free(atom);
  if (resources == XCB_NONE) return 0;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, screen.root, resources, XCB_ATOM_STRING, 0, 1 << 16), nullptr);
  if (!reply) return 0;
  const std::string text(static_cast<const char*>(xcb_get_property_value(reply)),
                         static_cast<size_t>(xcb_get_property_value_length(reply)));
  std::free(reply);
  constexpr const char kKey[] = "Xft.dpi:";
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line.compare(0, sizeof kKey - 1, kKey) != 0) continue;
    const char* value = line.c_str() + sizeof kKey - 1;
    char* stop = nullptr;
    const double dpi = std::strtod(value, &stop);
    return stop != value && dpi > 0 && dpi < 10000 ? dpi : 0;
  }
  return 0;
}

}  // namespace

double systemScale(void*) {
  if (const char* gdk = std::getenv("GDK_SCALE")) {
    char* stop = nullptr;
    const long scale = std::strtol(gdk, &stop, 10);
    if (stop != gdk && *stop == '\0' && scale >= 1 && scale <= 16) return static_cast<double>(scale);
  }
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
  double dpi = 0;
  if (xcb_connection_has_error(connection) == 0) {
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
    if (screens.rem) dpi = resourceDpi(connection, *screens.data);
  }
  xcb_disconnect(connection);
  return dpi > 0 ? dpi / 96.0 : 1.0;
}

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
  const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 0, kEventMask, screen->default_colormap};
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
