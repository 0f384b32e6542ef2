// A ParameterLink that holds the values itself and records every edit the
// editor makes, in order: the editor tested without any plug-in.
#pragma once

#include <vector>

#include "editor/ParameterLink.h"
#include "model/Parameters.h"

namespace torvix::testing {

class RecordingLink : public ParameterLink {
 public:
  enum class Kind { Begin, Change, End };
  struct Edit {
    Kind kind;
    int32_t slot;
    float value;  // for Change
    bool operator==(const Edit&) const = default;
  };

  float value(int32_t slot) const override { return values[slot]; }
  void beginEdit(int32_t slot) override { edits.push_back({Kind::Begin, slot, 0.0f}); }
  void changeEdit(int32_t slot, float v) override {
    values[slot] = v;
    edits.push_back({Kind::Change, slot, v});
  }
  void endEdit(int32_t slot) override { edits.push_back({Kind::End, slot, 0.0f}); }

  // The values the changes carried, in order.
  std::vector<float> changes() const {
    std::vector<float> out;
    for (const Edit& e : edits)
      if (e.kind == Kind::Change) out.push_back(e.value);
    return out;
  }

  float values[kSlotCount]{};
  std::vector<Edit> edits;
};

}  // namespace torvix::testing
