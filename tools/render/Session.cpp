#include "tools/render/Session.h"

#include <unistd.h>

#include <climits>

#include "tools/render/Errors.h"

namespace torvix::render {

std::string defaultPluginPath() {
  char buffer[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return "torvix.so";
  const std::string executable(buffer, static_cast<size_t>(length));
  return executable.substr(0, executable.find_last_of('/') + 1) + "torvix.so";
}

Session::Session(const std::string& pluginPath, int sampleRate)
    : path_(pluginPath), sampleRate_(sampleRate) {
  std::string error;
  module_ = host::Module::load(path_, error);
  if (!module_) throw RenderError("cannot load the plug-in: " + error);
  host::HostSettings settings;
  settings.sampleRate = static_cast<float>(sampleRate);
  plugin_ = host::Plugin::create(*module_, settings);
  if (!plugin_) throw RenderError("the plug-in " + path_ + " refused to start");
  const vst2::AEffect& effect = plugin_->effect();
  if (effect.numInputs != 2 || effect.numOutputs != 2 || !(effect.flags & vst2::effFlagsCanReplacing)) {
    throw RenderError("the plug-in " + path_ + " is no stereo effect with a replacing routine");
  }
  plugin_->open();
}

Session::~Session() {
  if (started_) plugin_->setActive(false);
}

void Session::start(int32_t blockSize) {
  plugin_->dispatch(vst2::effSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate_));
  plugin_->dispatch(vst2::effSetBlockSize, 0, blockSize);
  plugin_->setActive(true);
  started_ = true;
}

void Session::apply(const std::optional<long>& program, const std::vector<ParameterOverride>& overrides) {
  const vst2::AEffect& effect = plugin_->effect();
  if (program && (*program < 0 || *program >= effect.numPrograms)) {
    throw UsageError("program " + std::to_string(*program) + " is outside 0.." +
                     std::to_string(effect.numPrograms - 1));
  }
  for (const ParameterOverride& change : overrides) {
    if (change.index < 0 || change.index >= effect.numParams) {
      throw UsageError("parameter index " + std::to_string(change.index) + " is outside 0.." +
                       std::to_string(effect.numParams - 1));
    }
  }
  if (program) plugin_->setProgram(static_cast<vst2::int32>(*program));
  for (const ParameterOverride& change : overrides) {
    plugin_->setParameter(static_cast<vst2::int32>(change.index), change.value);
  }
}

void Session::processReplacing(float** inputs, float** outputs, int32_t frames) {
  plugin_->processReplacing(inputs, outputs, frames);
}

void Session::list(std::ostream& out) {
  const vst2::AEffect& effect = plugin_->effect();
  for (vst2::int32 i = 0; i < effect.numPrograms; ++i) {
    out << "program\t" << i << '\t' << plugin_->getProgramNameIndexed(i) << '\n';
  }
  for (vst2::int32 i = 0; i < effect.numParams; ++i) {
    out << "parameter\t" << i << '\t' << plugin_->getParameterName(i) << '\n';
  }
}

}  // namespace torvix::render
