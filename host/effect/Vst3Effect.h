// The VST 3 build as a tool drives it: its parameters are the controller's
// own (not the program selector, not bypass), its programs the root unit's
// program list, selected through the program-change parameter. Changes go
// to the controller at once and to the processor as parameter changes at
// the start of the next block (flushed while not started).
#pragma once

#include <vector>

#include "host/effect/Effect.h"
#include "host/vst3/ParameterChanges.h"
#include "host/vst3/Vst3Instance.h"
#include "host/vst3/Vst3Module.h"

namespace torvix::host {

class Vst3Effect final : public Effect {
 public:
  static std::unique_ptr<Effect> load(const std::string& path, float sampleRate, std::string& error);

  int32_t programCount() override { return static_cast<int32_t>(programs_.names.size()); }
  int32_t parameterCount() override { return static_cast<int32_t>(parameters_.size()); }
  std::string programName(int32_t program) override { return programs_.names.at(static_cast<size_t>(program)); }
  std::string parameterName(int32_t index) override;
  void start(int32_t blockSize) override;
  void selectProgram(int32_t program) override;
  void setParameter(int32_t index, float value) override;
  void setSong(const SongTransport& song) override { instance_->setSong(song); }
  void processReplacing(float** inputs, float** outputs, int32_t frames) override;

 private:
  Vst3Effect(std::unique_ptr<Vst3Module> module, std::unique_ptr<Vst3Instance> instance, float sampleRate);
  void change(vst3::ParamID id, double value);

  // Declared in this order: the instance goes before its module.
  std::unique_ptr<Vst3Module> module_;
  std::unique_ptr<Vst3Instance> instance_;
  float sampleRate_;
  std::vector<vst3::ParameterInfo> parameters_;
  std::optional<vst3::ParameterInfo> programParameter_;
  Vst3Program programs_;
  ComPtr<ParameterChanges> pending_ = makeHostObject<ParameterChanges>();
};

}  // namespace torvix::host
