/*
 * Loads the VST 2 library through the project's host and answers questions about its parameters
 * and programs. The constructor keeps one module and one instance of it; newInstance makes further
 * instances from the same module, so a test can change values without disturbing the kept one. A
 * failed load or start throws.
 */
#include "tests/lv2/Vst2Reference.h"

#include <cstdlib>
#include <stdexcept>

#include "formats/lv2/PortValue.h"
#include "model/ParameterModel.h"
#include "model/Parameters.h"

namespace torvix::test {

Vst2Reference::Vst2Reference() {
  const char* path = std::getenv("TORVIX_PLUGIN");
  path_ = path ? path : "";
  std::string error;
  module_ = host::Module::load(path_, error);
  if (!module_) throw std::runtime_error("cannot load the VST 2 build: " + error);
  // newInstance builds from module_, so this has to follow the load check.
  plugin_ = newInstance();
}

std::unique_ptr<host::Plugin> Vst2Reference::newInstance(float sampleRate) const {
  host::HostSettings settings;
  settings.sampleRate = sampleRate;
  auto instance = host::Plugin::create(*module_, settings);
  if (!instance) throw std::runtime_error("the VST 2 build refused to start");
  instance->open();
  instance->dispatch(vst2::effSetSampleRate, 0, 0, nullptr, sampleRate);
  instance->setActive(true);
  return instance;
}

std::vector<int> Vst2Reference::namedParameters() {
  std::vector<int> named;
  for (int i = 0; i < plugin_->effect().numParams; ++i)
    if (parameterIsUsed(i)) named.push_back(i);
  return named;
}

// Asks a fresh instance, so values set on the kept one cannot change the answer.
float Vst2Reference::startValue(int index) { return newInstance()->getParameter(index); }

int Vst2Reference::programNamed(const std::string& name) {
  for (int p = 0; p < plugin_->effect().numPrograms; ++p)
    if (plugin_->getProgramNameIndexed(p) == name) return p;
  return -1;
}

void stagesAsTheirPortGives(host::Plugin& plugin) {
  plugin.setParameter(ParamBands,
                      lv2::parameterValue(ParamBands, lv2::portValue(ParamBands, plugin.getParameter(ParamBands))));
}

}  // namespace torvix::test
