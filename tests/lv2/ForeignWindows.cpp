/*
 * Finds windows of other programs by walking the X server's window tree, reads their pixels, and
 * feeds them pointer and keyboard input. Everything goes through the one connection in display_,
 * opened by the constructor and closed by the destructor. Pointer and key input is faked with
 * XTest and reaches the server as if from real devices, so keys land wherever the focus is and the
 * public keyboard calls set it first; forwardKey instead sends events straight to a window. Input
 * calls end in XSync, so the server has handled the requests on return, though the other program
 * may not have reacted yet.
 */
#include "tests/lv2/ForeignWindows.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <bit>

namespace torvix::test {
namespace {

// Moves the masked bits down and stretches them to 0..255. With a 5-bit mask 0xF800 and pixel
// 0x8000, the shift is 11 and the result 16 * 255 / 31 = 131; an 8-bit channel comes out
// unchanged. An empty mask returns early, as it would otherwise divide by zero.
uint32_t channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  return static_cast<uint32_t>(((pixel & mask) >> shift) * 255 / (mask >> shift));
}

// The other program's windows come and go as it pleases: a request on one
// that just went is an error to shrug off, not a reason to end the test.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

// A null name makes Xlib take the display from the DISPLAY variable. The error handler is one for
// the whole process, so it also serves any other Xlib connection here and stays set after this
// object is gone.
ForeignWindows::ForeignWindows() : display_(XOpenDisplay(nullptr)) { XSetErrorHandler(ignoreErrors); }

ForeignWindows::~ForeignWindows() {
  if (display_) XCloseDisplay(display_);
}

// The deepest match: toolkits wrap an embedded window in containers of the
// same size.
std::optional<Window> ForeignWindows::search(Window under, int width, int height) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display_, under, &root, &parent, &children, &count)) return std::nullopt;
  std::optional<Window> found;
  for (unsigned int i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes;
    // Skipping an unviewable child skips its whole subtree, which loses nothing: no window is
    // viewable while an ancestor is unmapped.
    if (!XGetWindowAttributes(display_, children[i], &attributes) || attributes.map_state != IsViewable) continue;
    // The subtree is searched before the child itself is compared, which is what makes the
    // innermost match win. The loop ends through its condition, not a return, so the list is still
    // freed below.
    found = search(children[i], width, height);
    if (!found && attributes.width == width && attributes.height == height) found = children[i];
  }
  if (children) XFree(children);
  return found;
}

std::optional<Window> ForeignWindows::findViewable(int width, int height) {
  if (!display_) return std::nullopt;
  // Waits until the server has handled the requests made so far, so the tree reflects them.
  XSync(display_, False);
  return search(DefaultRootWindow(display_), width, height);
}

std::optional<Window> ForeignWindows::findTitled(const std::string& title) {
  if (!display_) return std::nullopt;
  XSync(display_, False);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  // Only direct children of the root are looked at, unlike in search().
  if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return std::nullopt;
  std::optional<Window> found;
  for (unsigned int i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes;
    char* name = nullptr;
    // The order matters: the name is fetched only for viewable windows, and tested for null before
    // it is compared.
    if (XGetWindowAttributes(display_, children[i], &attributes) && attributes.map_state == IsViewable &&
        XFetchName(display_, children[i], &name) && name && title == name)
      found = children[i];
    if (name) XFree(name);
  }
  if (children) XFree(children);
  return found;
}

host::Screenshot ForeignWindows::capture(Window window, int width, int height) {
  host::Screenshot shot;
  if (!display_) return shot;
  // The server refuses an area that is not wholly inside the window and on the screen; the ignored
  // error then leaves a null image and the caller gets an empty Screenshot.
  XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                            AllPlanes, ZPixmap);
  if (!image) return shot;
  shot.width = width;
  shot.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      // Packed as 0xRRGGBB, row by row, so the pixel at (x, y) is pixels[y * width + x].
      shot.pixels.push_back(channel(pixel, image->red_mask) << 16 | channel(pixel, image->green_mask) << 8 |
                            channel(pixel, image->blue_mask));
    }
  }
  XDestroyImage(image);
  return shot;
}

void ForeignWindows::pointTo(Window window, int x, int y) {
  int rootX = 0, rootY = 0;
  Window child = 0;
  // XTest wants root coordinates: for a window at (100, 50), the point (10, 20) becomes (110, 70).
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &rootX, &rootY, &child);
  XTestFakeMotionEvent(display_, DefaultScreen(display_), rootX, rootY, CurrentTime);
}

// Leaves the button down until release(), so press, move and release together make a drag.
void ForeignWindows::press(Window window, int x, int y) {
  pointTo(window, x, y);
  XTestFakeButtonEvent(display_, Button1, True, CurrentTime);
  XSync(display_, False);
}

void ForeignWindows::move(Window window, int x, int y) {
  pointTo(window, x, y);
  XSync(display_, False);
}

void ForeignWindows::release(Window window, int x, int y) {
  pointTo(window, x, y);
  XTestFakeButtonEvent(display_, Button1, False, CurrentTime);
  XSync(display_, False);
}

void ForeignWindows::rightClick(Window window, int x, int y) {
  pointTo(window, x, y);
  XTestFakeButtonEvent(display_, Button3, True, CurrentTime);
  XTestFakeButtonEvent(display_, Button3, False, CurrentTime);
  XSync(display_, False);
}

void ForeignWindows::focus(Window window) {
  // Should the window go away, the focus falls back to PointerRoot.
  XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
  XSync(display_, False);
}

// Printable ASCII characters are their own key symbols.
void ForeignWindows::key(char character, unsigned long modifier) {
  const auto symbol = static_cast<KeySym>(static_cast<unsigned char>(character));
  const KeyCode code = XKeysymToKeycode(display_, symbol);
  // Shift is needed when the key gives another symbol without it: 'A' shares its key with 'a', so
  // the symbols differ and Shift is held.
  const bool shift = XkbKeycodeToKeysym(display_, code, 0, 0) != symbol;
  const KeyCode modifierKey = modifier ? XKeysymToKeycode(display_, modifier) : 0;
  const KeyCode shiftKey = XKeysymToKeycode(display_, XK_Shift_L);
  // Keys go up in the reverse order of going down, with the modifier outermost, so that none stays
  // held for the next key.
  if (modifierKey) XTestFakeKeyEvent(display_, modifierKey, True, CurrentTime);
  if (shift) XTestFakeKeyEvent(display_, shiftKey, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  if (shift) XTestFakeKeyEvent(display_, shiftKey, False, CurrentTime);
  if (modifierKey) XTestFakeKeyEvent(display_, modifierKey, False, CurrentTime);
  XSync(display_, False);
}

void ForeignWindows::chord(Window window, unsigned long modifier, char character) {
  focus(window);
  key(character, modifier);
}

void ForeignWindows::enter(Window window) { symbolKey(window, XK_Return); }

// No Shift is worked out here, unlike in key(), which suits keys such as Return and the arrows.
void ForeignWindows::symbolKey(Window window, unsigned long symbol) {
  focus(window);
  const KeyCode code = XKeysymToKeycode(display_, static_cast<KeySym>(symbol));
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  XSync(display_, False);
}

void ForeignWindows::type(Window window, const std::string& text) {
  focus(window);
  for (const char character : text) key(character, 0);
}

void ForeignWindows::forwardKey(Window window, unsigned long symbol, bool shift) {
  if (!display_) return;
  XKeyEvent event{};
  event.display = display_;
  event.window = window;
  event.root = DefaultRootWindow(display_);
  event.time = CurrentTime;
  event.same_screen = True;
  event.state = shift ? ShiftMask : 0;
  event.keycode = XKeysymToKeycode(display_, static_cast<KeySym>(symbol));
  for (const int type : {KeyPress, KeyRelease}) {
    event.type = type;
    XEvent sent{};
    sent.xkey = event;
    // With an empty event mask the server delivers to the client that created the window, whatever
    // events were selected; the focus plays no part.
    XSendEvent(display_, window, False, NoEventMask, &sent);
  }
  XSync(display_, False);
}

Window ForeignWindows::inputFocus() {
  if (!display_) return None;
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  return focus;
}

std::optional<std::pair<int, int>> ForeignWindows::sizeOf(Window window) {
  XWindowAttributes attributes;
  if (!display_ || !XGetWindowAttributes(display_, window, &attributes)) return std::nullopt;
  return std::make_pair(attributes.width, attributes.height);
}

}  // namespace torvix::test
