// The readout line: the name and the value of the parameter under the
// pointer, each in its own unit, on the plate.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/SweepSync.h"
#include "ui/MaskedImage.h"
#include "ui/Picture.h"

namespace torvix {

class Readout : public ui::Picture {
 public:
  // percent: the editor's size, which the text follows.
  Readout(const ui::Rect& bounds, ui::MaskedImage plate, int percent);

  // "label :: value", on a fresh plate whatever was shown before.
  void show(std::string_view label, std::string_view value);
  // The readout as a text field: "label :: typed" and a caret after it.
  void showField(int32_t slot, std::string_view typed);
  // The slot's value as the readout writes it in sweep mode `sync`, the
  // text a field starts with.
  std::string valueText(int32_t slot, float value, SweepSync sync) const;
  char separator() const { return separator_; }
  // The slot's readout label and the text of value in its unit, with the
  // user's decimal separator, as it reads in sweep mode `sync`; nothing for a
  // slot without a row in the model.
  void showParameter(int32_t slot, float value, SweepSync sync = SweepSync::Free);

 private:
  // Draws the line and answers where it ends.
  int draw(std::string_view label, std::string_view value);

  ui::MaskedImage plate_;
  const int percent_;
  // Read once, when the window is made.
  const char separator_;
};

}  // namespace torvix
