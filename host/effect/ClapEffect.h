// The CLAP build as a tool drives it: its programs are the factory presets
// the preset-discovery factory lists, parameter changes travel as events
// (flushed while inactive, with the next block once started).
#pragma once

#include <vector>

#include "host/clap/ClapInstance.h"
#include "host/clap/ClapModule.h"
#include "host/clap/ClapPresetIndex.h"
#include "host/effect/Effect.h"

namespace torvix::host {

class ClapEffect final : public Effect {
 public:
  static std::unique_ptr<Effect> load(const std::string& path, float sampleRate, std::string& error);

  int32_t programCount() override { return static_cast<int32_t>(presets_.presets.size()); }
  int32_t parameterCount() override { return static_cast<int32_t>(instance_->paramCount()); }
  std::string programName(int32_t program) override;
  std::string parameterName(int32_t index) override;
  void start(int32_t blockSize) override;
  void selectProgram(int32_t program) override;
  void setParameter(int32_t index, float value) override;
  void setSong(const SongTransport& song) override { instance_->setSong(song); }
  void processReplacing(float** inputs, float** outputs, int32_t frames) override;

 private:
  ClapEffect(std::unique_ptr<ClapModule> module, std::unique_ptr<ClapInstance> instance, ClapPresetIndex presets,
             float sampleRate);

  // Declared in this order: the instance goes before its module.
  std::unique_ptr<ClapModule> module_;
  std::unique_ptr<ClapInstance> instance_;
  ClapPresetIndex presets_;
  float sampleRate_;
  InputEvents pending_;
};

}  // namespace torvix::host
