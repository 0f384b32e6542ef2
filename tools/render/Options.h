// The command line of torvix-render.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/SongTransport.h"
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
  // Any of them gives the plug-in a playing transport from that position.
  std::optional<double> songStart;       // seconds
  std::optional<double> songStartBeats;  // quarter notes
  std::optional<double> tempo;           // quarter notes per minute
};

// The transport the options ask for at `rate`: none without any of the song
// options; the tempo is 120 unless given, and a start given one way is the
// same moment the other way.
std::optional<host::SongTransport> songOf(const Options& options, double rate);

// Throws UsageError.
Options parseOptions(const std::vector<std::string>& arguments);

const char* usageText();

}  // namespace torvix::render
