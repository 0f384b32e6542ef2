#include "formats/vst2/Vst2Editor.h"

#include "formats/kit/ForwardedKey.h"

namespace torvix {

int Vst2Editor::openingSize(void* parent) {
  // The host's window is known only at the open; until then, the system's scale.
  return EditorWindow::openingSize(platform::systemScale(parent));
}

vst2::ERect* Vst2Editor::rect() {
  // The window's size whether it is open or not: hosts size their window
  // from this answer before the first open.
  if (window_) {
    size_ = window_->size();
  } else if (size_ == 0) {
    size_ = openingSize(nullptr);
  }
  rect_.top = 0;
  rect_.left = 0;
  rect_.bottom = static_cast<int16_t>(EditorWindow::heightAt(size_));
  rect_.right = static_cast<int16_t>(EditorWindow::widthAt(size_));
  return &rect_;
}

bool Vst2Editor::keyDown(vst2::int32 character, vst2::intptr virtualKey, float modifiers) {
  if (!window_) return false;
  // The modifier bits come as a float; one that is no small whole number
  // (NaN, infinite, negative) holds no key.
  const bool shift =
      modifiers >= 0.0f && modifiers < 65536.0f && (static_cast<vst2::int32>(modifiers) & vst2::kModifierShift) != 0;
  const platform::KeyEvent key = forwardedKey(character, static_cast<int32_t>(virtualKey), shift);
  return key.key != platform::Key::None && window_->key(key);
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
    const int reported = size_ == 0 ? openingSize(nullptr) : size_;
    // Now the host's window is known, and with it its monitor's scale.
    const int size = openingSize(parent);
    window_ = EditorWindow::openIn(parent, link_, &host_, size);
    // A host window we cannot live in: tell the host the editor did not open.
    if (!window_) return false;
    size_ = size;
    if (size != reported && !host_.requestSize(window_->width(), window_->height())) {
      // A host that sized its window by the earlier answer and will not
      // change it: the editor takes the size it reported.
      window_->setSize(reported);
      size_ = reported;
    }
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
