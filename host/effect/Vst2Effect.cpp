/*
 * Loads a VST 2 plug-in for the tools and turns it on and off around its use.
 */
#include "host/effect/Vst2Effect.h"

namespace torvix::host {

std::unique_ptr<Effect> Vst2Effect::load(const std::string& path, float sampleRate, std::string& error) {
  auto module = Module::load(path, error);
  if (!module) return nullptr;
  // The rate is set before the entry runs, because the plug-in may already ask the host for it
  // while it is being created.
  HostSettings settings;
  settings.sampleRate = sampleRate;
  auto plugin = Plugin::create(*module, settings);
  if (!plugin) {
    error = "the plug-in " + path + " refused to start";
    return nullptr;
  }
  const vst2::AEffect& effect = plugin->effect();
  // Checked before open, so a plug-in of the wrong shape is turned away without being opened.
  if (effect.numInputs != 2 || effect.numOutputs != 2 || !(effect.flags & vst2::effFlagsCanReplacing)) {
    error = "the plug-in " + path + " is no stereo effect with a replacing routine";
    return nullptr;
  }
  plugin->open();
  return std::unique_ptr<Effect>(new Vst2Effect(std::move(module), std::move(plugin), sampleRate));
}

Vst2Effect::~Vst2Effect() {
  // Turned off again before the host closes it.
  if (started_) plugin_->setActive(false);
}

// Rate and block size go first, while the plug-in is still off, so it knows both when it is
// switched on.
void Vst2Effect::start(int32_t blockSize) {
  plugin_->dispatch(vst2::effSetSampleRate, 0, 0, nullptr, sampleRate_);
  plugin_->dispatch(vst2::effSetBlockSize, 0, blockSize);
  plugin_->setActive(true);
  started_ = true;
}

}  // namespace torvix::host
