// The VST 2 build as a tool drives it.
#pragma once

#include "host/effect/Effect.h"
#include "host/vst2/Module.h"
#include "host/vst2/Plugin.h"

namespace torvix::host {

// Passes indices and values straight to the plug-in, with no queue: a parameter or program change
// reaches it during the call itself. Program and parameter counts are read from the plug-in's own
// structure each time.
class Vst2Effect final : public Effect {
 public:
  static std::unique_ptr<Effect> load(const std::string& path, float sampleRate, std::string& error);
  ~Vst2Effect() override;

  int32_t programCount() override { return plugin_->effect().numPrograms; }
  int32_t parameterCount() override { return plugin_->effect().numParams; }
  std::string programName(int32_t program) override { return plugin_->getProgramNameIndexed(program); }
  std::string parameterName(int32_t index) override { return plugin_->getParameterName(index); }
  void start(int32_t blockSize) override;
  void selectProgram(int32_t program) override { plugin_->setProgram(program); }
  void setParameter(int32_t index, float value) override { plugin_->setParameter(index, value); }
  void setSong(const SongTransport& song) override { plugin_->setSong(song); }
  void processReplacing(float** inputs, float** outputs, int32_t frames) override {
    plugin_->processReplacing(inputs, outputs, frames);
  }

 private:
  Vst2Effect(std::unique_ptr<Module> module, std::unique_ptr<Plugin> plugin, float sampleRate)
      : module_(std::move(module)), plugin_(std::move(plugin)), sampleRate_(sampleRate) {}

  // Members are destroyed in reverse order, so the plugin, whose destructor still calls into the
  // library, goes before the module that unloads it.
  std::unique_ptr<Module> module_;
  std::unique_ptr<Plugin> plugin_;
  float sampleRate_;
  // Set by start, so that the destructor turns off only a plug-in that was turned on.
  bool started_ = false;
};

}  // namespace torvix::host
