// A HostLink that records what the editor asks of its format: programs
// picked, sizes asked for. It answers size requests as told.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "editor/HostLink.h"
#include "model/Presets.h"

namespace torvix::testing {

class RecordingHost : public HostLink {
 public:
  int32_t currentProgram() const override { return program; }
  std::string programName(int32_t index) const override { return kPresets[static_cast<size_t>(index)].name; }
  void selectProgram(int32_t index) override {
    picked.push_back(index);
    program = index;
  }
  bool requestSize(int width, int height) override {
    sizes.emplace_back(width, height);
    return grantSizes;
  }

  int32_t program = 2;
  bool grantSizes = true;
  std::vector<int32_t> picked;
  std::vector<std::pair<int, int>> sizes;
};

}  // namespace torvix::testing
