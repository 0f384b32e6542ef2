// Builds the window's components from the layout tables, in creation order:
// later components lie above earlier ones.
#include <memory>

#include "editor/LayoutTable.h"
#include "editor/art/Artwork.h"
#include "editor/uEditor.h"
#include "editor/ui/BmpFile.h"

namespace torvix {
namespace {

using platform::MouseButton;

ui::Bitmap load(const art::File& file) { return ui::decodeBmp(file.bytes()); }

void addImage(ui::ImageList& list, const art::File& image, const art::File& mask) {
  list.add(load(image), load(mask));
}

}  // namespace

// Makes one slider picture and routes its mouse events to handlers shared by the whole window. The
// lambdas capture only this, so s is what tells which slider was hit. left counts from the panel's
// edge: hd2fI2 at 221 in Panel4, itself at 20, starts at x = 241 of the window.
ui::Picture& TPluginEditorWindow::placeSlider(ui::Control& panel, const char* name, int left) {
  auto& image = panel.add(std::make_unique<ui::Picture>(
      name, ui::Rect{left, 0, layout::kSliderWidth, layout::kSliderHeight}, true));
  image.OnMouseDown = [this](ui::Control& s, MouseButton b, bool shift, int x, int y) {
    SetcontrolSelect(s, b, shift, x, y);
  };
  image.OnMouseMove = [this](ui::Control& s, bool shift, int x, int y) { MoveControl(s, shift, x, y); };
  image.OnMouseUp = [this](ui::Control& s, MouseButton b, bool shift, int x, int y) {
    MouseUp(s, b, shift, x, y);
  };
  return image;
}

// Runs in the constructor ahead of FormCreate and of the native window, so the pointers, handlers
// and image lists set here are ready for both.
void TPluginEditorWindow::buildLayout() {
  Image1 = &add(std::make_unique<ui::Picture>("Image1", layout::kBackgroundControl, false,
                                              load(art::background)));

  auto back = std::make_unique<ui::Picture>("BackSlider", layout::kBackSlider, false);
  back->setVisible(false);
  BackSlider = &add(std::move(back));
  // Wired like the sliders; being hidden it never receives the mouse.
  BackSlider->OnMouseDown = [this](ui::Control& s, MouseButton b, bool shift, int x, int y) {
    SetcontrolSelect(s, b, shift, x, y);
  };
  BackSlider->OnMouseMove = [this](ui::Control& s, bool shift, int x, int y) {
    MoveControl(s, shift, x, y);
  };
  BackSlider->OnMouseUp = [this](ui::Control& s, MouseButton b, bool shift, int x, int y) {
    MouseUp(s, b, shift, x, y);
  };

  // Decoded once and given to each row's strip picture, even Panel8's, whose control is only 100
  // pixels wide.
  const ui::Bitmap strip = load(art::strip);
  for (const layout::SliderRow& row : layout::kRows) {
    auto& panel = add(std::make_unique<ui::Panel>(row.panel, row.bounds));
    panel.add(std::make_unique<ui::Picture>(
        row.strip, ui::Rect{0, 0, row.stripWidth, layout::kSliderHeight}, false, strip));
    // sliderCount ends the loop, not the array's length: Panel8 has one slider and two null-named
    // fillers that must not reach SliderIndex.
    for (int i = 0; i < row.sliderCount; ++i) {
      const layout::SliderPlace& place = row.sliders[i];
      // Stored under the index its name maps to, not its place in the table, so a name changed
      // there must also be known to SliderIndex.
      sliders_[SliderIndex(place.name)] = &placeSlider(panel, place.name, place.left);
    }
  }

  Panel9 = &add(std::make_unique<ui::Panel>("Panel9", layout::kReadoutPanel));
  Image10 = &Panel9->add(std::make_unique<ui::Picture>("Image10", layout::kReadoutBackdrop, false,
                                                       load(art::backdrop)));
  // At 2, 10 inside a panel at 20, 310, so its corner is at 22, 320 of the window.
  printout = &Panel9->add(std::make_unique<ui::Picture>("printout", layout::kReadout, true));

  Timer2.OnTimer = [this](ui::Timer& sender) { Timer2Timer(sender); };
  // The lists got their sizes in the constructor: 100 by 13 for the bar, 9 by 9 for the knob, 200
  // by 23 for the plate.
  addImage(HBar, art::bar, art::barMask);
  addImage(ISliderPos, art::knob, art::knobMask);
  addImage(Iprintout, art::plate, art::plateMask);
}

}  // namespace torvix
