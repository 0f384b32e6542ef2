#include "editor/EditorWindow.h"

#include <algorithm>
#include <memory>

#include "editor/art/Artwork.h"
#include "model/ProductIdentity.h"
#include "model/SweepSync.h"
#include "ui/BmpFile.h"
#include "ui/Panel.h"

namespace torvix {
namespace {
// Never seen: the background picture covers the whole client area.
constexpr ui::Colour kSilver = 0xC0C0C0;

ui::Rect rect(const layout::Box& b) { return {b.left, b.top, b.width, b.height}; }

ui::Bitmap load(const art::File& file) { return ui::decodeBmp(file.bytes()); }

ui::MaskedImage masked(const art::File& image, const art::File& mask) { return {load(image), load(mask)}; }

}  // namespace

EditorWindow::EditorWindow(void* parent, ParameterLink& link)
    : ui::Form("editor", layout::kClientWidth, layout::kClientHeight, kSilver, *textEngine),
      link_(link),
      timer_(layout::kRedrawPeriodMs) {
  buildLayout();
  readout_->show(product::kEditorBanner.first, product::kEditorBanner.second);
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

// In creation order: later controls lie above earlier ones.
void EditorWindow::buildLayout() {
  add(std::make_unique<ui::Picture>("background", rect(layout::kBackgroundControl), false, load(art::background)));

  auto surface = std::make_unique<ui::Picture>("slider surface", rect(layout::kSliderSurface), false);
  surface->setVisible(false);
  sliderArt_.reset(
      new SliderArt{add(std::move(surface)), masked(art::bar, art::barMask), masked(art::knob, art::knobMask)});

  const ui::Bitmap strip = load(art::strip);
  for (const layout::SliderRow& row : layout::kRows) {
    auto& panel = add(std::make_unique<ui::Panel>("slider row", rect(row.bounds)));
    panel.add(
        std::make_unique<ui::Picture>("strip", ui::Rect{0, 0, row.stripWidth, layout::kSliderHeight}, false, strip));
    for (int i = 0; i < row.sliderCount; ++i) {
      const layout::SliderPlace& place = row.sliders[i];
      Slider& slider = panel.add(std::make_unique<Slider>(place.slot, place.left, *sliderArt_, link_));
      slider.OnShowValue = [this](int32_t slot) { showValue(slot); };
      slider.OnRelease = [this] { refresh(); };
      sliders_[place.slot] = &slider;
    }
  }

  auto& readoutPanel = add(std::make_unique<ui::Panel>("readout panel", rect(layout::kReadoutPanel)));
  readoutPanel.add(
      std::make_unique<ui::Picture>("readout backdrop", rect(layout::kReadoutBackdrop), false, load(art::backdrop)));
  readout_ = &readoutPanel.add(std::make_unique<Readout>(rect(layout::kReadout), masked(art::plate, art::plateMask)));
}

// The platform window goes first: it still refers to the framebuffer.
EditorWindow::~EditorWindow() { native_.reset(); }

std::unique_ptr<EditorWindow> EditorWindow::openIn(void* parent, ParameterLink& link, Shown shown) {
  auto window = std::make_unique<EditorWindow>(parent, link);
  if (parent && !window->hasNativeWindow()) return nullptr;
  window->moveTo(0, 0);
  window->paintPending();
  if (shown == Shown::Now) window->reveal();
  return window;
}

void EditorWindow::moveTo(int x, int y) {
  if (native_) native_->moveTo(x, y);
}

void EditorWindow::show() {
  if (native_) native_->setVisible(true);
}

void EditorWindow::hide() {
  if (native_) native_->setVisible(false);
}

void EditorWindow::reveal() {
  show();
  refresh();
}

void EditorWindow::paintPending() {
  if (native_) native_->flush();
}

void EditorWindow::service() {
  if (!native_) return;
  native_->idle();
  native_->flush();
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

void EditorWindow::showValue(int32_t slot) {
  readout_->showParameter(slot, link_.value(slot), sweepSyncOf(link_.value(ParamSweepSync)));
}

}  // namespace torvix
