// The gui extension, both sides.
#pragma once

#include "formats/clap/abi/Plugin.h"

extern "C" {

// Extension ids and window API names are strings that cross between separately built binaries, so
// they have to be compared by content and never by address.
inline constexpr const char CLAP_EXT_GUI[] = "clap.gui";

inline constexpr const char CLAP_WINDOW_API_WIN32[] = "win32";
inline constexpr const char CLAP_WINDOW_API_COCOA[] = "cocoa";
inline constexpr const char CLAP_WINDOW_API_X11[] = "x11";
inline constexpr const char CLAP_WINDOW_API_WAYLAND[] = "wayland";

// Plain C types stand in for the platform handles, so that no windowing header is needed here. X11
// ids are integers rather than pointers, hence unsigned long.
typedef void* clap_hwnd;
typedef void* clap_nsview;
typedef unsigned long clap_xwnd;

// api says which union member is meaningful; ptr views the same storage as a plain pointer for
// code that only passes the handle on.
typedef struct clap_window {
  const char* api;
  union {
    clap_nsview cocoa;
    clap_xwnd x11;
    clap_hwnd win32;
    void* ptr;
  };
} clap_window_t;

// Three one-byte bools and one byte of padding come before the ratio, which puts
// aspect_ratio_width at offset 4 under every ABI checked below.
typedef struct clap_gui_resize_hints {
  bool can_resize_horizontally;
  bool can_resize_vertically;
  bool preserve_aspect_ratio;
  uint32_t aspect_ratio_width;
  uint32_t aspect_ratio_height;
} clap_gui_resize_hints_t;

// Every member [main-thread]; sizes in the API's pixels.
typedef struct clap_plugin_gui {
  bool(CLAP_ABI* is_api_supported)(const clap_plugin_t* plugin, const char* api, bool is_floating);
  bool(CLAP_ABI* get_preferred_api)(const clap_plugin_t* plugin, const char** api, bool* is_floating);
  bool(CLAP_ABI* create)(const clap_plugin_t* plugin, const char* api, bool is_floating);
  void(CLAP_ABI* destroy)(const clap_plugin_t* plugin);
  bool(CLAP_ABI* set_scale)(const clap_plugin_t* plugin, double scale);
  bool(CLAP_ABI* get_size)(const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);
  bool(CLAP_ABI* can_resize)(const clap_plugin_t* plugin);
  bool(CLAP_ABI* get_resize_hints)(const clap_plugin_t* plugin, clap_gui_resize_hints_t* hints);
  // Width and height go both ways: the caller's proposal comes in and the size to use goes out
  // through the same pointers.
  bool(CLAP_ABI* adjust_size)(const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);
  bool(CLAP_ABI* set_size)(const clap_plugin_t* plugin, uint32_t width, uint32_t height);
  bool(CLAP_ABI* set_parent)(const clap_plugin_t* plugin, const clap_window_t* window);
  bool(CLAP_ABI* set_transient)(const clap_plugin_t* plugin, const clap_window_t* window);
  void(CLAP_ABI* suggest_title)(const clap_plugin_t* plugin, const char* title);
  bool(CLAP_ABI* show)(const clap_plugin_t* plugin);
  bool(CLAP_ABI* hide)(const clap_plugin_t* plugin);
} clap_plugin_gui_t;

// Every member [thread-safe].
typedef struct clap_host_gui {
  void(CLAP_ABI* resize_hints_changed)(const clap_host_t* host);
  bool(CLAP_ABI* request_resize)(const clap_host_t* host, uint32_t width, uint32_t height);
  bool(CLAP_ABI* request_show)(const clap_host_t* host);
  bool(CLAP_ABI* request_hide)(const clap_host_t* host);
  void(CLAP_ABI* closed)(const clap_host_t* host, bool was_destroyed);
} clap_host_gui_t;

}  // extern "C"

CLAP_CHECK_SIZE(clap_window_t, 16, 8, 8);
// The union starts right after the api pointer: at 8 with 8-byte pointers, at 4 with 4-byte ones.
// Where unsigned long has only 4 bytes, the pointers still keep the union 8 wide.
CLAP_CHECK_OFFSET(clap_window_t, x11, 8, 4, 4);
CLAP_CHECK_SIZE(clap_gui_resize_hints_t, 12, 12, 12);
CLAP_CHECK_OFFSET(clap_gui_resize_hints_t, aspect_ratio_width, 4, 4, 4);
// Fifteen function pointers, 15 x 8 = 120 or 15 x 4 = 60. The check catches a missing or extra
// member but not two swapped ones, so the order above must be kept by hand.
CLAP_CHECK_SIZE(clap_plugin_gui_t, 120, 60, 60);
CLAP_CHECK_SIZE(clap_host_gui_t, 40, 20, 20);
