#include "editor/EditorWindow.h"

#include <algorithm>

namespace torvix {
namespace {
// Never seen: the background picture covers the whole client area.
constexpr ui::Colour kSilver = 0xC0C0C0;
}  // namespace

EditorWindow::EditorWindow(void* parent, ParameterLink& link)
    : ui::Form("editor", layout::kClientWidth, layout::kClientHeight, kSilver, *textEngine),
      link_(link),
      timer_(layout::kTimerMs) {
  buildLayout();
  readout_->show("Torvix", "Brisvander");
  // Below every value, so that the first refresh draws every slider.
  std::fill_n(drawn_, kNamedParams, -1.0f);
  timer_.OnTimer = [this](ui::Timer&) { refresh(); };
  // The layout is composed before the window exists; from now on every
  // change is composed at once and waits to be painted.
  if (parent) native_ = platform::NativeWindow::createChild(parent, frame(), timer_.interval(), *this);
  OnAreaChanged = [this](const ui::Rect& area) {
    if (native_) native_->invalidate(area.left, area.top, area.width, area.height);
  };
}

// The platform window goes first: it still refers to the framebuffer.
EditorWindow::~EditorWindow() { native_.reset(); }

void EditorWindow::moveTo(int x, int y) {
  if (native_) native_->moveTo(x, y);
}

void EditorWindow::show() {
  if (native_) native_->setVisible(true);
}

void EditorWindow::hide() {
  if (native_) native_->setVisible(false);
}

void EditorWindow::paintPending() {
  if (native_) native_->flush();
}

void EditorWindow::idle() {
  if (native_) native_->idle();
}

void EditorWindow::refresh() {
  for (int32_t slot = 0; slot < kNamedParams; ++slot) {
    // Read once: a value that changes during the drawing differs at the next
    // pass and is drawn then.
    const float value = link_.value(slot);
    if (value != drawn_[slot]) sliders_[slot]->draw(value);
    drawn_[slot] = value;
  }
}

const Slider* EditorWindow::slider(int32_t slot) const {
  return slot >= 0 && slot < kNamedParams ? sliders_[slot] : nullptr;
}

void EditorWindow::showValue(int32_t slot) { readout_->showParameter(slot, link_.value(slot)); }

}  // namespace torvix
