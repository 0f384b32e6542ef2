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

// `within`: the parent's box at 100 %, for a box given in its coordinates.
ui::Rect rect(const layout::Box& b, int percent, const layout::Box& within = {}) {
  const layout::Box s = layout::scaled(b, percent, within.left, within.top);
  return {s.left, s.top, s.width, s.height};
}

int validSize(int percent) { return layout::isOfferedSize(percent) ? percent : 100; }

ui::Bitmap load(const art::File& file) { return ui::decodeBmp(file.bytes()); }

ui::MaskedImage masked(const art::File& image, const art::File& mask) { return {load(image), load(mask)}; }

}  // namespace

EditorWindow::EditorWindow(void* parent, ParameterLink& link, int percent)
    : ui::Form("editor", widthAt(validSize(percent)), heightAt(validSize(percent)), kSilver, *textEngine),
      link_(link),
      percent_(validSize(percent)),
      timer_(layout::kRedrawPeriodMs) {
  startLayout();
  timer_.OnTimer = [this](ui::Timer&) { refresh(); };
  // The layout is composed before the window exists; from now on every
  // change is composed at once and waits to be painted.
  if (parent) native_ = platform::NativeWindow::createChild(parent, frame(), timer_.interval(), *this);
  OnAreaChanged = [this](const ui::Rect& area) {
    if (native_) native_->invalidate(area.left, area.top, area.width, area.height);
  };
}

void EditorWindow::startLayout() {
  buildLayout();
  readout_->show(product::kEditorBanner.first, product::kEditorBanner.second);
  // Below every value, so that the first refresh draws every slider.
  std::fill_n(drawn_, kNamedParams, -1.0f);
}

// In creation order: later controls lie above earlier ones.
void EditorWindow::buildLayout() {
  const int p = percent_;
  const art::ArtSet& art = art::artAt(p);
  add(std::make_unique<ui::Picture>("background", rect(layout::kBackgroundControl, p), false, load(art.background)));

  auto surface = std::make_unique<ui::Picture>("slider surface", rect(layout::kSliderSurface, p), false);
  surface->setVisible(false);
  sliderArt_.reset(
      new SliderArt{add(std::move(surface)), masked(art.bar, art.barMask), masked(art.knob, art.knobMask), p});

  const ui::Bitmap strip = load(art.strip);
  for (const layout::SliderRow& row : layout::kRows) {
    auto& panel = add(std::make_unique<ui::Panel>("slider row", rect(row.bounds, p)));
    const ui::Rect stripArea = rect({row.bounds.left, row.bounds.top, row.stripWidth, layout::kSliderHeight}, p);
    panel.add(std::make_unique<ui::Picture>("strip", ui::Rect{0, 0, stripArea.width, stripArea.height}, false, strip));
    for (int i = 0; i < row.sliderCount; ++i) {
      const layout::SliderPlace& place = row.sliders[i];
      const int left = layout::scaled(row.bounds.left + place.left, p) - layout::scaled(row.bounds.left, p);
      Slider& slider = panel.add(std::make_unique<Slider>(place.slot, left, *sliderArt_, link_));
      slider.OnShowValue = [this](int32_t slot) { showValue(slot); };
      slider.OnRelease = [this] { refresh(); };
      sliders_[place.slot] = &slider;
    }
  }

  auto& readoutPanel = add(std::make_unique<ui::Panel>("readout panel", rect(layout::kReadoutPanel, p)));
  readoutPanel.add(std::make_unique<ui::Picture>(
      "readout backdrop", rect(layout::kReadoutBackdrop, p, layout::kReadoutPanel), false, load(art.backdrop)));
  readout_ = &readoutPanel.add(
      std::make_unique<Readout>(rect(layout::kReadout, p, layout::kReadoutPanel), masked(art.plate, art.plateMask), p));
}

void EditorWindow::setSize(int percent) {
  percent = validSize(percent);
  if (percent == percent_) return;
  percent_ = percent;
  // The sliders go with the layout; each ends the edit it holds.
  restart(widthAt(percent), heightAt(percent));
  startLayout();
  refresh();
  if (native_) native_->resize(frame());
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
