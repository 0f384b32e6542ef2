// Builds the window's controls from the layout tables, in creation order:
// later controls lie above earlier ones.
#include <memory>

#include "editor/EditorLayout.h"
#include "editor/EditorWindow.h"
#include "editor/art/Artwork.h"
#include "ui/BmpFile.h"
#include "ui/Panel.h"

namespace torvix {
namespace {

ui::Bitmap load(const art::File& file) { return ui::decodeBmp(file.bytes()); }

ui::MaskedImage masked(const art::File& image, const art::File& mask) { return {load(image), load(mask)}; }

}  // namespace

void EditorWindow::buildLayout() {
  add(std::make_unique<ui::Picture>("background", layout::kBackgroundControl, false, load(art::background)));

  // Hidden before it is added: sliders compose on its canvas and copy the result from there, so it
  // never has to appear itself.
  auto surface = std::make_unique<ui::Picture>("slider surface", layout::kSliderSurface, false);
  surface->setVisible(false);
  // Must exist before the rows are built, because each Slider keeps a reference to *sliderArt_.
  // The form owns the surface; SliderArt only refers to it.
  sliderArt_.reset(new SliderArt{add(std::move(surface)), masked(art::bar, art::barMask),
                                 masked(art::knob, art::knobMask)});

  const ui::Bitmap strip = load(art::strip);
  for (const layout::SliderRow& row : layout::kRows) {
    auto& panel = add(std::make_unique<ui::Panel>("slider row", row.bounds));
    panel.add(std::make_unique<ui::Picture>("strip", ui::Rect{0, 0, row.stripWidth, layout::kSliderHeight}, false,
                                            strip));
    for (int i = 0; i < row.sliderCount; ++i) {
      const layout::SliderPlace& place = row.sliders[i];
      Slider& slider = panel.add(std::make_unique<Slider>(place.slot, place.left, *sliderArt_, link_));
      // readout_ is still null here. It is set at the end of the layout, before the native window
      // that delivers mouse events is made.
      slider.OnShowValue = [this](int32_t slot) { showValue(slot); };
      slider.OnRelease = [this] { refresh(); };
      // refresh() walks this array by slot and draws through each pointer, so the table has to
      // place every slot from 0 to kNamedParams - 1.
      sliders_[place.slot] = &slider;
    }
  }

  auto& readoutPanel = add(std::make_unique<ui::Panel>("readout panel", layout::kReadoutPanel));
  readoutPanel.add(std::make_unique<ui::Picture>("readout backdrop", layout::kReadoutBackdrop, false,
                                                 load(art::backdrop)));
  // The panel owns the readout; readout_ is only a shortcut for showValue and the accessors.
  readout_ = &readoutPanel.add(std::make_unique<Readout>(layout::kReadout, masked(art::plate, art::plateMask)));
}

}  // namespace torvix
