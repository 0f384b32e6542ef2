#include "editor/Readout.h"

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

}  // namespace

Readout::Readout(const ui::Rect& bounds, ui::MaskedImage plate, int percent)
    : ui::Picture("readout", bounds, true),
      plate_(std::move(plate)),
      percent_(percent),
      separator_(userDecimalSeparator()) {}

void Readout::show(std::string_view label, std::string_view value) {
  ui::Canvas& c = canvas();
  // The plate first: it wipes out the previous text, whatever its length.
  plate_.draw(c, 0, 0);
  c.font.colour = 0x000000;
  c.font.size = kFontPoints;
  c.font.name = "Arial";
  c.font.bold = false;
  c.font.percent = percent_;
  std::string line(label);
  line += kSeparator;
  line += value;
  c.textOut(layout::scaled(kTextLeft, percent_), layout::scaled(kTextTop, percent_), line);
}

void Readout::showParameter(int32_t slot, float value, SweepSync sync) {
  const ParameterRow* row = parameterRow(slot);
  if (!row) return;
  char text[32];
  parameterValueText(slot, value, text, sizeof text, separator_, sync);
  show(row->readoutLabel, text);
}

}  // namespace torvix
