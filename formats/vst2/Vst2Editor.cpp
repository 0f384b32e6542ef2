#include "formats/vst2/Vst2Editor.h"

namespace torvix {

vst2::ERect* Vst2Editor::rect() {
  // The window's fixed size whether it is open or not: hosts size their
  // window from this answer before the first open.
  rect_.top = 0;
  rect_.left = 0;
  rect_.bottom = EditorWindow::heightAt(100);
  rect_.right = EditorWindow::widthAt(100);
  return &rect_;
}

bool Vst2Editor::open(void* parent) {
  if (window_ && window_->lostNativeWindow()) {
    // The host destroyed the window the editor lived in and never closed
    // it: the opens counted for that window are over, and the editor starts
    // again in the new parent.
    window_.reset();
    openCount_ = 0;
  }
  if (window_) {
    // Opened again without a close in between: the same window, shown.
    window_->paintPending();
    window_->reveal();
  } else {
    window_ = EditorWindow::openIn(parent, link_);
    // A host window we cannot live in: tell the host the editor did not open.
    if (!window_) return false;
  }
  ++openCount_;
  return true;
}

void Vst2Editor::close() {
  if (window_) window_->hide();
  if (openCount_ > 0) --openCount_;
  if (openCount_ == 0) window_.reset();
}

void Vst2Editor::idle() {
  if (window_) window_->service();
}

}  // namespace torvix
