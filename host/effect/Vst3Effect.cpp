/*
 * Runs a VST 3 plug-in behind the index-based Effect interface. The constructor sorts the
 * plug-in's parameters into an index list and a program selector. Program and parameter changes
 * share one path, change, which fills pending_ for a flush or for the next block.
 */
#include "host/effect/Vst3Effect.h"

#include "host/vst3/Text16.h"

namespace torvix::host {

std::unique_ptr<Effect> Vst3Effect::load(const std::string& path, float sampleRate, std::string& error) {
  auto module = Vst3Module::load(path, error);
  if (!module) return nullptr;
  auto instance = Vst3Instance::create(*module, error);
  if (!instance) {
    // The reason from create is still read on the right-hand side before error is overwritten.
    error = "the plug-in " + path + " refused to start: " + error;
    return nullptr;
  }
  vst3::BusInfo in{}, out{};
  // Only the first audio bus in each direction is looked at, and both must have two channels.
  if (instance->component()->getBusInfo(vst3::kAudio, vst3::kInput, 0, &in) != vst3::kResultOk ||
      instance->component()->getBusInfo(vst3::kAudio, vst3::kOutput, 0, &out) != vst3::kResultOk ||
      in.channelCount != 2 || out.channelCount != 2) {
    error = "the plug-in " + path + " is no stereo effect";
    return nullptr;
  }
  return std::unique_ptr<Effect>(new Vst3Effect(std::move(module), std::move(instance), sampleRate));
}

Vst3Effect::Vst3Effect(std::unique_ptr<Vst3Module> module, std::unique_ptr<Vst3Instance> instance, float sampleRate)
    : module_(std::move(module)), instance_(std::move(instance)), sampleRate_(sampleRate) {
  for (vst3::int32 i = 0; i < instance_->parameterCount(); ++i) {
    const auto info = instance_->parameterInfo(i);
    if (!info) continue;
    // Tested first, so a program selector is kept even when it is also hidden or read-only.
    // Skipped parameters leave no gaps: the tools' index is a place in parameters_, not the
    // plug-in's own index.
    if (info->flags & vst3::kParamIsProgramChange)
      programParameter_ = info;
    else if (!(info->flags & (vst3::kParamIsBypass | vst3::kParamIsReadOnly | vst3::kParamIsHidden)))
      parameters_.push_back(*info);
  }
  programs_ = instance_->programs();
}

std::string Vst3Effect::parameterName(int32_t index) {
  return toUtf8(parameters_.at(static_cast<size_t>(index)).title, vst3::kString128Units);
}

void Vst3Effect::start(int32_t blockSize) { instance_->start(sampleRate_, blockSize); }

// Takes a normalized value. The controller gets it at once, the processor at offset 0 of the next
// block or by a flush.
void Vst3Effect::change(vst3::ParamID id, double value) {
  instance_->setValue(id, value);
  pending_->add(id, 0, value);
  if (instance_->processing()) return;  // with the next block
  instance_->flush(*pending_);
  pending_->clear();
}

void Vst3Effect::selectProgram(int32_t program) {
  if (!programParameter_ || programParameter_->stepCount < 1) return;
  // Steps spread evenly over 0..1: with a stepCount of 127, program 64 becomes 64 / 127, about
  // 0.504. The check above keeps the divisor from being zero.
  change(programParameter_->id, static_cast<double>(program) / programParameter_->stepCount);
}

void Vst3Effect::setParameter(int32_t index, float value) {
  change(parameters_.at(static_cast<size_t>(index)).id, value);
}

void Vst3Effect::processReplacing(float** inputs, float** outputs, int32_t frames) {
  instance_->process(inputs, outputs, frames, pending_->empty() ? nullptr : pending_.get());
  pending_->clear();
}

}  // namespace torvix::host
