#include "editor/EditorWindow.h"

#include <algorithm>
#include <memory>

#include "editor/art/Artwork.h"
#include "model/Presets.h"
#include "model/ProductIdentity.h"
#include "model/SweepSync.h"
#include "model/ValueFromText.h"
#include "platform/UserSettings.h"
#include "ui/BmpFile.h"
#include "ui/Panel.h"

namespace torvix {
namespace {
// Never seen: the background picture covers the whole client area.
constexpr ui::Colour kSilver = 0xC0C0C0;
// The wheel and the arrow keys: steps of 1/100 of the range, with Shift 1/1000.
constexpr double kStep = 0.01;
constexpr double kFineStep = 0.001;

// `within`: the parent's box at 100 %, for a box given in its coordinates.
ui::Rect rect(const layout::Box& b, int percent, const layout::Box& within = {}) {
  const layout::Box s = layout::scaled(b, percent, within.left, within.top);
  return {s.left, s.top, s.width, s.height};
}

int validSize(int percent) { return layout::isOfferedSize(percent) ? percent : 100; }

ui::Bitmap load(const art::File& file) { return ui::decodeBmp(file.bytes()); }

ui::MaskedImage masked(const art::File& image, const art::File& mask) { return {load(image), load(mask)}; }

}  // namespace

EditorWindow::EditorWindow(void* parent, ParameterLink& link, int percent, HostLink* host)
    : ui::Form("editor", widthAt(validSize(percent)), heightAt(validSize(percent)), kSilver, *textEngine),
      link_(link),
      host_(host),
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

int EditorWindow::openingSize(double hostScale) {
  const int chosen = platform::readChosenSize(platform::userSettingsPath());
  return layout::isOfferedSize(chosen) ? chosen : layout::sizeForScale(hostScale);
}

void EditorWindow::setSize(int percent) {
  percent = validSize(percent);
  if (percent == percent_) return;
  percent_ = percent;
  // The field and the menu close with the layout they lie on.
  entry_.reset();
  menu_ = nullptr;
  // The sliders go with the layout; each ends the edit it holds.
  restart(widthAt(percent), heightAt(percent));
  startLayout();
  refresh();
  if (native_) native_->resize(frame());
  updateKeyboard();
}

// The platform window goes first: it still refers to the framebuffer.
EditorWindow::~EditorWindow() { native_.reset(); }

std::unique_ptr<EditorWindow> EditorWindow::openIn(void* parent, ParameterLink& link, HostLink* host, int percent,
                                                   Shown shown) {
  auto window = std::make_unique<EditorWindow>(parent, link, percent, host);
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
  // The field keeps its text while the pointer moves over other sliders.
  if (!entry_) readout_->showParameter(slot, link_.value(slot), sweepSync());
}

SweepSync EditorWindow::sweepSync() const { return sweepSyncOf(link_.value(ParamSweepSync)); }

void EditorWindow::onMouse(const platform::MouseEvent& event) {
  if (event.kind == platform::MouseEvent::Kind::Leave) pointerX_ = pointerY_ = -1;
  handleMouse(event);
  applyPendingSize();
  updateKeyboard();
}

void EditorWindow::updateKeyboard() {
  const bool wanted = entry_ || menu_;
  if (wanted == holdsKeyboard_ || !native_) return;
  holdsKeyboard_ = wanted;
  if (wanted) {
    native_->takeKeyboard();
  } else {
    native_->giveBackKeyboard();
  }
}

void EditorWindow::handleMouse(const platform::MouseEvent& event) {
  using Kind = platform::MouseEvent::Kind;
  using platform::MouseButton;
  if (event.kind == Kind::Move || event.kind == Kind::Down || event.kind == Kind::Wheel) {
    pointerX_ = event.x;
    pointerY_ = event.y;
  }
  if (menu_) {
    const ui::Rect at = menu_->formRect();
    const int item = menu_->itemAt(event.x - at.left, event.y - at.top);
    if (event.kind == Kind::Move) menu_->highlight(item);
    if (event.kind != Kind::Down) return;
    // A click on an item picks it; any other click only closes the menu.
    const std::optional<EditorMenu::Item> picked =
        item >= 0 ? std::optional<EditorMenu::Item>(menu_->item(item)) : std::nullopt;
    closeMenu();
    if (picked) pick(*picked);
    return;
  }
  if (entry_ && event.kind == Kind::Down) {
    // A click anywhere cancels the field; a right-click on a slider opens
    // the next one at once.
    closeField(false);
    if (event.button != MouseButton::Right || !sliderAt(event.x, event.y)) return;
  }
  Slider* slider = sliderAt(event.x, event.y);
  switch (event.kind) {
    case Kind::Wheel:
      if (slider && event.notches != 0)
        for (int notch = 0; notch < std::abs(event.notches); ++notch)
          nudge(slider->slot(), event.notches > 0 ? 1 : -1, event.shift);
      return;
    case Kind::Down:
      if (slider && event.button == MouseButton::Left && (event.control || event.doubleClick)) {
        resetToFactory(slider->slot());
        return;
      }
      if (event.button == MouseButton::Right) {
        if (slider) {
          openField(slider->slot());
        } else {
          openMenu(event.x, event.y);
        }
        return;
      }
      break;
    default:
      break;
  }
  dispatchMouse(event);
}

bool EditorWindow::onKey(const platform::KeyEvent& event) {
  const bool used = handleKey(event);
  updateKeyboard();
  return used;
}

bool EditorWindow::handleKey(const platform::KeyEvent& event) {
  using platform::Key;
  if (menu_) {
    if (event.key == Key::Escape) closeMenu();
    return true;
  }
  if (entry_) {
    switch (entry_->key(event)) {
      case ValueEntry::Outcome::Typing:
        readout_->showField(entry_->slot(), entry_->text());
        break;
      case ValueEntry::Outcome::Apply:
        closeField(true);
        break;
      case ValueEntry::Outcome::Cancel:
        closeField(false);
        break;
    }
    return true;
  }
  const int steps = event.key == Key::Right || event.key == Key::Up    ? 1
                    : event.key == Key::Left || event.key == Key::Down ? -1
                                                                       : 0;
  Slider* slider = sliderAt(pointerX_, pointerY_);
  if (steps == 0 || !slider) return false;
  nudge(slider->slot(), steps, event.shift);
  return true;
}

Slider* EditorWindow::sliderAt(int x, int y) {
  const ui::Control* hit = controlAt(x, y);
  for (Slider* slider : sliders_)
    if (slider == hit) return slider;
  return nullptr;
}

void EditorWindow::setByGesture(int32_t slot, float value) {
  link_.beginEdit(slot);
  link_.changeEdit(slot, value);
  link_.endEdit(slot);
  const float now = link_.value(slot);
  sliders_[slot]->draw(now);
  drawn_[slot] = now;
  if (!entry_) readout_->showParameter(slot, now, sweepSync());
}

void EditorWindow::nudge(int32_t slot, int steps, bool fine) {
  const double moved = link_.value(slot) + steps * (fine ? kFineStep : kStep);
  setByGesture(slot, static_cast<float>(std::clamp(moved, 0.0, 1.0)));
}

void EditorWindow::resetToFactory(int32_t slot) {
  if (!host_) return;
  const int32_t program = host_->currentProgram();
  if (program < 0 || program >= kProgramCount) return;
  setByGesture(slot, kPresets[static_cast<size_t>(program)].values[slot]);
}

void EditorWindow::openField(int32_t slot) {
  entry_.emplace(slot, readout_->valueText(slot, link_.value(slot), sweepSync()));
  readout_->showField(slot, entry_->text());
}

void EditorWindow::closeField(bool apply) {
  const ValueEntry entry = *entry_;
  entry_.reset();
  float value = 0.0f;
  // The text the hosts' own fields read, in the user's separator or either usual one.
  if (apply && parameterValueFromText(entry.slot(), entry.text(), readout_->separator(), value, sweepSync())) {
    setByGesture(entry.slot(), value);
  } else {
    // Unreadable or cancelled: the value stays, and its text shows again.
    readout_->showParameter(entry.slot(), link_.value(entry.slot()), sweepSync());
  }
}

void EditorWindow::openMenu(int x, int y) {
  std::vector<EditorMenu::Item> items;
  if (host_) {
    const int32_t current = host_->currentProgram();
    for (int32_t program = 0; program < kProgramCount; ++program)
      items.push_back({EditorMenu::Item::Kind::Program, program, host_->programName(program), program == current});
  }
  for (const int size : layout::kSizes)
    items.push_back({EditorMenu::Item::Kind::Size, size, std::to_string(size) + " %", size == percent_});
  const SweepSync current = sweepSync();
  for (int32_t mode = 0; mode < kSweepSyncModes; ++mode)
    items.push_back(
        {EditorMenu::Item::Kind::SweepSync, mode, kSweepSyncTexts[mode], static_cast<SweepSync>(mode) == current});
  menu_ = &add(std::make_unique<EditorMenu>(std::move(items), x, y, width(), height(), percent_));
  menu_->paintItems();
  const ui::Rect at = menu_->formRect();
  menu_->highlight(menu_->itemAt(x - at.left, y - at.top));
}

void EditorWindow::closeMenu() {
  remove(*menu_);
  menu_ = nullptr;
}

void EditorWindow::pick(const EditorMenu::Item& item) {
  if (item.kind == EditorMenu::Item::Kind::Program) {
    host_->selectProgram(item.value);
    refresh();
    return;
  }
  if (item.kind == EditorMenu::Item::Kind::SweepSync) {
    // No slider shows the mode: the picture stays as it is, the host hears
    // one gesture, and none for the mode already in use.
    if (item.current) return;
    link_.beginEdit(ParamSweepSync);
    link_.changeEdit(ParamSweepSync, sweepSyncValue(static_cast<SweepSync>(item.value)));
    link_.endEdit(ParamSweepSync);
    return;
  }
  if (item.value == percent_) return;
  if (host_ && !host_->requestSize(widthAt(item.value), heightAt(item.value))) return;
  pendingSize_ = item.value;
  // Remembered for every editor the user opens from now on, in any host.
  platform::writeChosenSize(platform::userSettingsPath(), item.value);
}

void EditorWindow::applyPendingSize() {
  if (pendingSize_ == 0) return;
  const int size = pendingSize_;
  pendingSize_ = 0;
  setSize(size);
}

}  // namespace torvix
