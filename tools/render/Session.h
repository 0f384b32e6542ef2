// One instance of the plug-in, loaded and set up as a host sets it up.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/effect/Effect.h"
#include "tools/render/Options.h"

namespace torvix::render {

// torvix.so in the folder of the running executable.
std::string defaultPluginPath();

class Session {
 public:
  // Loads the library (a VST 2 library, a .clap module or a .vst3 bundle), creates an
  // instance for a host running at `sampleRate` and opens it. Throws
  // RenderError when the library is no plug-in, refuses to start or is no
  // stereo effect with a replacing routine.
  Session(const std::string& pluginPath, int sampleRate);
  // Turns the instance off again before the host closes it.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Tells the rate and the block size and turns the instance on.
  void start(int32_t blockSize);
  // The program first, when given, then the overrides in order. Throws
  // UsageError for a program or index the plug-in does not have.
  void apply(const std::optional<long>& program, const std::vector<ParameterOverride>& overrides);
  // The transport the host plays from the next block on.
  void setSong(const host::SongTransport& song) { effect_->setSong(song); }
  void processReplacing(float** inputs, float** outputs, int32_t frames);
  // KIND<TAB>INDEX<TAB>NAME lines: every program, then every parameter.
  void list(std::ostream& out);

 private:
  std::unique_ptr<host::Effect> effect_;
};

}  // namespace torvix::render
