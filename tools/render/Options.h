// The command line of torvix-render.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/render/Errors.h"

namespace torvix::render {

struct ParameterOverride {
  long index;
  float value;
};

struct Options {
  enum class Action { Render, List, WriteDefaultInput, Help };
  Action action = Action::Render;
  std::optional<std::string> input;  // none: the built-in signal
  std::string output;
  std::optional<long> program;               // none: the program a new instance starts with
  std::vector<ParameterOverride> overrides;  // in the order given
  long block = 512;
  std::optional<std::string> plugin;  // none: the plug-in beside the executable
};

// Throws UsageError.
Options parseOptions(const std::vector<std::string>& arguments);

const char* usageText();

}  // namespace torvix::render
