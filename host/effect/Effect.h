// A plug-in as the tools drive it, whichever format its file is: programs
// and parameters by index, a rate and a block size, replacing audio.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/SongTransport.h"

namespace torvix::host {

class Effect {
 public:
  // A ".clap" file through the CLAP host, a ".vst3" bundle or file through
  // the VST 3 host, any other through the VST 2 host, for a host running at sampleRate. Null, with a reason in error,
  // when the file is no plug-in, refuses to start or is no stereo effect.
  static std::unique_ptr<Effect> load(const std::string& path, float sampleRate, std::string& error);
  virtual ~Effect() = default;

  virtual int32_t programCount() = 0;
  virtual int32_t parameterCount() = 0;
  virtual std::string programName(int32_t program) = 0;
  virtual std::string parameterName(int32_t index) = 0;

  // Turns the instance on for blocks of at most blockSize frames.
  virtual void start(int32_t blockSize) = 0;
  // Indices in range only.
  virtual void selectProgram(int32_t program) = 0;
  virtual void setParameter(int32_t index, float value) = 0;
  // The transport the host plays from the next block on; without a call, it
  // has none.
  virtual void setSong(const SongTransport& song) = 0;
  // After start.
  virtual void processReplacing(float** inputs, float** outputs, int32_t frames) = 0;
};

// Whether the tools load path as a CLAP module.
bool isClapPath(const std::string& path);
// Whether the tools load path as a VST 3 module: a ".vst3" bundle folder
// (with or without a trailing separator) or library.
bool isVst3Path(const std::string& path);

}  // namespace torvix::host
