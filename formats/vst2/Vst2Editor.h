// The editor as a VST 2 host reaches it through the dispatcher: sizes, opens
// (counted: every open needs its close), idles and closes the window, and
// the keys a host forwards. Its size: the user's choice, else the scale of
// the host's window (Windows: its DPI; Linux: GDK_SCALE, then Xft.dpi).
#pragma once

#include <cstdint>
#include <memory>

#include "editor/EditorWindow.h"
#include "editor/HostLink.h"
#include "editor/ParameterLink.h"
#include "formats/vst2/AEffect.h"

namespace torvix {

class Vst2Editor {
 public:
  // link and host must outlive the editor.
  Vst2Editor(ParameterLink& link, HostLink& host) : link_(link), host_(host) {}

  // effEditGetRect: the window's size, open or not. [main-thread]
  vst2::ERect* rect();
  // effEditKeyDown: true when the open editor used the key. [main-thread]
  bool keyDown(vst2::int32 character, vst2::intptr virtualKey, float modifiers);
  // effEditOpen: parent is the host's native window; false when the window
  // system refuses it. [main-thread]
  bool open(void* parent);
  // effEditClose: the last close releases the window. [main-thread]
  void close();
  // effEditIdle. [main-thread]
  void idle();

 private:
  // The size the next window opens at, once asked.
  int openingSize(void* parent);

  ParameterLink& link_;
  HostLink& host_;
  std::unique_ptr<EditorWindow> window_;
  int size_ = 0;  // 0 until the host first asks
  int32_t openCount_ = 0;
  vst2::ERect rect_{};
};

}  // namespace torvix
