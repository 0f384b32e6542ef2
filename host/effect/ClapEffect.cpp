/*
 * Runs a CLAP plug-in behind the index-based Effect interface. Loading checks the ports and lists
 * the presets, which then serve as programs. Parameter changes collect in pending_, which either a
 * flush or the next process call hands over and empties.
 */
#include "host/effect/ClapEffect.h"

#include "formats/clap/abi/PresetDiscovery.h"
#include "formats/clap/abi/ext/AudioPorts.h"

namespace torvix::host {
namespace {

// Looks at port 0 in each direction only, so further ports do not rule a plug-in out. Without the
// audio-ports extension the answer is no.
bool isStereoEffect(const ClapInstance& instance) {
  const auto* ports = instance.extension<clap_plugin_audio_ports_t>(CLAP_EXT_AUDIO_PORTS);
  if (!ports) return false;
  for (bool input : {true, false}) {
    clap_audio_port_info_t info{};
    if (ports->count(instance.plugin(), input) < 1 || !ports->get(instance.plugin(), 0, input, &info) ||
        info.channel_count != 2)
      return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<Effect> ClapEffect::load(const std::string& path, float sampleRate, std::string& error) {
  auto module = ClapModule::load(path, error);
  if (!module) return nullptr;
  auto instance = ClapInstance::create(*module);
  if (!instance || !instance->init()) {
    error = "the plug-in " + path + " refused to start";
    return nullptr;
  }
  if (!isStereoEffect(*instance)) {
    error = "the plug-in " + path + " is no stereo effect";
    return nullptr;
  }
  std::optional<ClapPresetIndex> presets = indexPresets(*module, error);
  // Presets are optional: when indexing fails the effect still loads, with no programs, and the
  // error text is cleared because the load succeeded.
  if (!presets) presets.emplace();
  error.clear();
  return std::unique_ptr<Effect>(
      new ClapEffect(std::move(module), std::move(instance), std::move(*presets), sampleRate));
}

ClapEffect::ClapEffect(std::unique_ptr<ClapModule> module, std::unique_ptr<ClapInstance> instance,
                       ClapPresetIndex presets, float sampleRate)
    : module_(std::move(module)),
      instance_(std::move(instance)),
      presets_(std::move(presets)),
      sampleRate_(sampleRate) {}

// An index out of range throws, through at().
std::string ClapEffect::programName(int32_t program) { return presets_.presets.at(static_cast<size_t>(program)).name; }

std::string ClapEffect::parameterName(int32_t index) {
  const auto info = instance_->paramInfo(static_cast<uint32_t>(index));
  return info ? info->name : "";
}

void ClapEffect::start(int32_t blockSize) {
  const auto frames = static_cast<uint32_t>(blockSize);
  if (instance_->activate(sampleRate_, 1, frames)) instance_->startProcessing();
}

void ClapEffect::selectProgram(int32_t program) {
  // The location is the plug-in itself, so there is no path to give and the load key alone picks
  // the preset.
  const ClapPresetEntry& preset = presets_.presets.at(static_cast<size_t>(program));
  instance_->loadPreset(CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, preset.loadKey.c_str());
}

// For a range of -24 to 24, a value of 0.75 becomes -24 + 0.75 * 48 = 12. An unknown index is
// ignored.
void ClapEffect::setParameter(int32_t index, float value) {
  const auto info = instance_->paramInfo(static_cast<uint32_t>(index));
  if (!info) return;
  // The tools' 0..1 spread over the parameter's range, as VST 2 spreads it.
  pending_.addParamValue(0, info->id, info->min_value + value * (info->max_value - info->min_value));
  if (instance_->active()) return;  // with the next block
  OutputEvents ignored;
  instance_->flush(pending_, ignored);
  pending_.clear();
}

void ClapEffect::processReplacing(float** inputs, float** outputs, int32_t frames) {
  instance_->process(inputs, outputs, static_cast<uint32_t>(frames), &pending_);
  // Emptied after each block, or the same changes would be sent again with the next one.
  pending_.clear();
}

}  // namespace torvix::host
