// The editor as a VST 2 host reaches it through the dispatcher: sizes, opens
// (counted: every open needs its close), idles and closes the window.
#pragma once

#include <cstdint>
#include <memory>

#include "editor/EditorWindow.h"
#include "editor/ParameterLink.h"
#include "formats/vst2/AEffect.h"

namespace torvix {

class Vst2Editor {
 public:
  // link must outlive the editor.
  explicit Vst2Editor(ParameterLink& link) : link_(link) {}

  // effEditGetRect: the window's size, open or not. [main-thread]
  vst2::ERect* rect();
  // effEditOpen: parent is the host's native window; false when the window
  // system refuses it. [main-thread]
  bool open(void* parent);
  // effEditClose: the last close releases the window. [main-thread]
  void close();
  // effEditIdle. [main-thread]
  void idle();

 private:
  ParameterLink& link_;
  std::unique_ptr<EditorWindow> window_;
  int32_t openCount_ = 0;
  vst2::ERect rect_{};
};

}  // namespace torvix
