/*
 * Puts one loaded effect behind the calls the renderer needs. The constructor either leaves
 * effect_ set or throws, so the other methods use it without a test. Requests are checked here
 * against the counts the effect reports.
 */
#include "tools/render/Session.h"

#include <unistd.h>

#include <climits>

#include "tools/render/Errors.h"

namespace torvix::render {

std::string defaultPluginPath() {
  char buffer[PATH_MAX];
  // readlink writes no terminator, so the string below is built from the returned length.
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return "torvix.so";
  const std::string executable(buffer, static_cast<size_t>(length));
  // Keeps the slash: "/opt/bin/torvix-render" becomes "/opt/bin/" plus "torvix.so".
  return executable.substr(0, executable.find_last_of('/') + 1) + "torvix.so";
}

Session::Session(const std::string& pluginPath, int sampleRate) {
  std::string error;
  effect_ = host::Effect::load(pluginPath, static_cast<float>(sampleRate), error);
  if (!effect_) throw RenderError("cannot load the plug-in: " + error);
}

Session::~Session() = default;

void Session::start(int32_t blockSize) { effect_->start(blockSize); }

void Session::apply(const std::optional<long>& program, const std::vector<ParameterOverride>& overrides) {
  // Everything is checked before anything is applied, so a bad index in the last override leaves
  // the instance unchanged. With 8 programs, 7 is the highest number accepted.
  const int32_t programs = effect_->programCount();
  const int32_t parameters = effect_->parameterCount();
  if (program && (*program < 0 || *program >= programs)) {
    throw UsageError("program " + std::to_string(*program) + " is outside 0.." + std::to_string(programs - 1));
  }
  for (const ParameterOverride& change : overrides) {
    if (change.index < 0 || change.index >= parameters) {
      throw UsageError("parameter index " + std::to_string(change.index) + " is outside 0.." +
                       std::to_string(parameters - 1));
    }
  }
  if (program) effect_->selectProgram(static_cast<int32_t>(*program));
  // A parameter given twice ends with its last value.
  for (const ParameterOverride& change : overrides) {
    effect_->setParameter(static_cast<int32_t>(change.index), change.value);
  }
}

void Session::processReplacing(float** inputs, float** outputs, int32_t frames) {
  effect_->processReplacing(inputs, outputs, frames);
}

void Session::list(std::ostream& out) {
  for (int32_t i = 0; i < effect_->programCount(); ++i) {
    out << "program\t" << i << '\t' << effect_->programName(i) << '\n';
  }
  for (int32_t i = 0; i < effect_->parameterCount(); ++i) {
    out << "parameter\t" << i << '\t' << effect_->parameterName(i) << '\n';
  }
}

}  // namespace torvix::render
