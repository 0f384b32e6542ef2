/*
 * Composes one line of text, label then separator then value, onto the picture's canvas. Each of
 * the show methods ends in draw, which repaints the whole picture, sets the font and answers the x
 * where the text stops; showField uses that x to place its caret. Percentage and decimal separator
 * are fixed at construction.
 */
#include "editor/Readout.h"

#include <algorithm>
#include <string>
#include <utility>

#include "model/EditorLayout.h"
#include "model/ParameterModel.h"
#include "model/UserDecimalSeparator.h"

namespace torvix {
namespace {

constexpr const char* kSeparator = " :: ";
constexpr int kTextLeft = 8;
constexpr int kTextTop = 3;
constexpr int kFontPoints = 10;
// The text field's caret, as high as the letters.
constexpr int kCaretTop = 5;
constexpr int kCaretHeight = 13;

}  // namespace

Readout::Readout(const ui::Rect& bounds, ui::MaskedImage plate, int percent)
    : ui::Picture("readout", bounds, true),
      plate_(std::move(plate)),
      percent_(percent),
      separator_(userDecimalSeparator()) {}

void Readout::show(std::string_view label, std::string_view value) { draw(label, value); }

void Readout::showField(int32_t slot, std::string_view typed) {
  const ParameterRow* row = parameterRow(slot);
  // Leaves before drawing, so the previous line stays on the plate.
  if (!row) return;
  const int end = draw(row->readoutLabel, typed);
  ui::Canvas& c = canvas();
  c.brushColour = 0x000000;
  const int line = std::max(1, layout::scaled(1, percent_));
  c.fillRect({end + line, layout::scaled(kCaretTop, percent_), line, layout::scaled(kCaretHeight, percent_)});
}

std::string Readout::valueText(int32_t slot, float value, SweepSync sync) const {
  char text[32];
  parameterValueText(slot, value, text, sizeof text, separator_, sync);
  return text;
}

int Readout::draw(std::string_view label, std::string_view value) {
  ui::Canvas& c = canvas();
  // The see-through colour first, where the plate's corners let a text that
  // ran into them show through; then the plate, which wipes out the
  // previous text, whatever its length.
  c.brushColour = c.bitmap().pixel(0, bounds().height - 1);
  c.fillRect({0, 0, bounds().width, bounds().height});
  plate_.draw(c, 0, 0);
  c.font.colour = 0x000000;
  c.font.size = kFontPoints;
  c.font.name = "Arial";
  c.font.bold = false;
  c.font.percent = percent_;
  std::string line(label);
  line += kSeparator;
  line += value;
  const int left = layout::scaled(kTextLeft, percent_);
  // Adding the margin turns the text's advance into a canvas x.
  return left + c.textOut(left, layout::scaled(kTextTop, percent_), line);
}

void Readout::showParameter(int32_t slot, float value, SweepSync sync) {
  const ParameterRow* row = parameterRow(slot);
  if (!row) return;
  show(row->readoutLabel, valueText(slot, value, sync));
}

}  // namespace torvix
