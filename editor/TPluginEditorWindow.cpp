#include "editor/LayoutTable.h"
#include "editor/uEditor.h"

namespace torvix {
namespace {
// Never seen: the background picture covers the whole client area.
constexpr ui::Colour kSilver = 0xC0C0C0;
}  // namespace

TPluginEditorWindow::TPluginEditorWindow(void* parent, SharedFloat (&values)[kSlotCount])
    : ui::Form("PluginEditorWindow", layout::kClientWidth, layout::kClientHeight, kSilver,
               *textEngine),
      ParamValues(values),
      Timer2(layout::kTimerMs),
      HBar(layout::kSliderWidth, layout::kSliderHeight),
      ISliderPos(9, 9),
      Iprintout(layout::kReadout.width, layout::kReadout.height) {
  buildLayout();
  FormCreate();
  // The layout is composed before the window exists; from now on every
  // change is composed at once and waits to be painted.
  if (parent) native_ = platform::NativeWindow::createChild(parent, frame(), Timer2.interval(), *this);
  OnAreaChanged = [this](const ui::Rect& area) {
    if (native_) native_->invalidate(area.left, area.top, area.width, area.height);
  };
}

// The platform window goes first: it still refers to the framebuffer.
TPluginEditorWindow::~TPluginEditorWindow() { native_.reset(); }

bool TPluginEditorWindow::hasNativeWindow() const { return native_ != nullptr; }

bool TPluginEditorWindow::lostNativeWindow() const { return native_ && !native_->exists(); }

int TPluginEditorWindow::ClientWidth() const { return bounds().width; }
int TPluginEditorWindow::ClientHeight() const { return bounds().height; }

void TPluginEditorWindow::MoveTo(int x, int y) {
  if (native_) native_->moveTo(x, y);
}

void TPluginEditorWindow::Show() {
  if (native_) native_->setVisible(true);
}

void TPluginEditorWindow::Hide() {
  if (native_) native_->setVisible(false);
}

void TPluginEditorWindow::PaintPending() {
  if (native_) native_->flush();
}

void TPluginEditorWindow::Idle() {
  if (native_) native_->idle();
}

void TPluginEditorWindow::onMouse(const platform::MouseEvent& event) { dispatchMouse(event); }

void TPluginEditorWindow::onTimer() { Timer2.tick(); }

}  // namespace torvix
