// The sliders: drawn from the window's copy of the values, dragged with the
// mouse (absolute, or fine with Shift), followed by the 25 ms timer.
#include <algorithm>
#include <string>

#include "core/ParameterTable.h"
#include "core/uPlugin.h"
#include "editor/LayoutTable.h"
#include "editor/uEditor.h"
#include "engine/numeric.h"

namespace torvix {
namespace {

using platform::MouseButton;

// The track runs from X = 10 to X = 90 of a slider image: 1/80 per pixel.
constexpr int kTrackStart = 10;
constexpr int kTrackPixels = 80;
constexpr int kKnobOffset = 5;
constexpr int kKnobTop = 2;
// A fine drag moves the value by 1/1000 per pixel.
constexpr double kFinePixels = 1000.0;
// What remains in the bar's masked corners; the finished picture's
// bottom-left pixel, so the strip shows through there.
constexpr ui::Colour kSliderGround = 0x808080;
// Parameters the refresh looks at: every host parameter, with or without a slider.
constexpr int kRefreshed = ParamReserved24 + 1;

std::string upper(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace

int TPluginEditorWindow::SliderIndex(std::string_view name) {
  const std::string wanted = upper(name);
  for (int i = 0; i < kNamedParams; ++i)
    if (upper(kParameterTable[i].sliderName) == wanted) return i;
  return -1;
}

ui::Picture* TPluginEditorWindow::SliderImage(int index) const {
  return index >= 0 && index < kNamedParams ? sliders_[index] : nullptr;
}

float TPluginEditorWindow::limit(float x) { return x < 0.0f ? 0.0f : x > 1.0f ? 1.0f : x; }

void TPluginEditorWindow::Clearscreen(ui::Picture& image, ui::Colour colour) {
  ui::Canvas& canvas = image.canvas();
  // Filling covers what an outline in the same colour would.
  canvas.brushColour = colour;
  canvas.fillRect({0, 0, image.bounds().width, image.bounds().height});
}

void TPluginEditorWindow::FormCreate() {
  PrintLabels("Torvix", "Brisvander");
  std::fill_n(DrawnValues, kRefreshed, -1.0f);
}

void TPluginEditorWindow::SetcontrolSelect(ui::Control& Sender, MouseButton Button, bool Shift,
                                           int X, int) {
  if (Dragging) return;
  const int index = SliderIndex(Sender.name());
  if (index >= 0) SetHSlider(index, X, Button, Shift);
}

void TPluginEditorWindow::MoveControl(ui::Control& Sender, bool, int X, int) {
  const int index = SliderIndex(Sender.name());
  if (index >= 0) MoveHSlider(index, X);
}

void TPluginEditorWindow::MouseUp(ui::Control&, MouseButton, bool, int, int) {
  Dragging = false;
  DragMode = DragNone;
  SetAll();
}

void TPluginEditorWindow::SetHSlider(int index, int X, MouseButton Button, bool Shift) {
  const int x = std::clamp(X - kTrackStart, 0, kTrackPixels);
  DragMode = DragNone;
  if (Button == MouseButton::Left) DragMode = Shift ? DragFine : DragAbsolute;
  if (DragMode == DragAbsolute) {
    Dragging = true;
    const float value = limit(static_cast<float>(x / static_cast<double>(kTrackPixels)));
    ParamValues[index].store(value, std::memory_order_relaxed);
    if (Plugin) Plugin->setParameterAutomated(index, value);
    SetControl(index);
    SetLabel(index);
  } else if (DragMode == DragFine) {
    Dragging = true;
    PressValue = ParamValues[index].load(std::memory_order_relaxed);
  }
}

void TPluginEditorWindow::MoveHSlider(int index, int X) {
  if (!Dragging) {
    SetLabel(index);
    return;
  }
  const int x = X - kTrackStart;
  float value;
  if (DragMode == DragAbsolute) {
    value = limit(static_cast<float>(std::clamp(x, 0, kTrackPixels) / static_cast<double>(kTrackPixels)));
  } else if (DragMode == DragFine) {
    // Always from the value at the press, never accumulated.
    value = limit(static_cast<float>(x / kFinePixels + PressValue));
  } else {
    return;
  }
  ParamValues[index].store(value, std::memory_order_relaxed);
  if (Plugin) Plugin->setParameterAutomated(index, value);
  SetControl(index);
  SetLabel(index);
}

void TPluginEditorWindow::DrawHSlider(ui::Picture& image, int index) {
  const double v = ParamValues[index].load(std::memory_order_relaxed);
  const int left = roundIndex(static_cast<float>(kTrackPixels * v + kKnobOffset));
  Clearscreen(*BackSlider, kSliderGround);
  ui::Canvas& back = BackSlider->canvas();
  HBar.Draw(back, 0, 0, 0);
  ISliderPos.Draw(back, left, kKnobTop, 0);
  // One copy, so the slider changes in one step.
  const ui::Rect whole{0, 0, layout::kSliderWidth, layout::kSliderHeight};
  image.canvas().copyRect(whole, back, whole);
}

void TPluginEditorWindow::SetControl(int index) {
  if (ui::Picture* image = SliderImage(index)) DrawHSlider(*image, index);
}

void TPluginEditorWindow::SetAll() {
  for (int i = 0; i < kRefreshed; ++i) {
    // Read once: the bridge may write the entry meanwhile, and a value that
    // changed during the drawing differs at the next pass and is drawn then.
    const float value = ParamValues[i].load(std::memory_order_relaxed);
    if (value != DrawnValues[i]) SetControl(i);
    DrawnValues[i] = value;
  }
}

void TPluginEditorWindow::Timer2Timer(ui::Timer&) { SetAll(); }

}  // namespace torvix
