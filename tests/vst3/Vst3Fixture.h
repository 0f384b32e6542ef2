// Loads the built VST 3 bundle once per test program through the project's
// own VST 3 host, and the VST 2 build beside it for comparisons.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/vst3/ParameterChanges.h"
#include "host/vst3/Vst3Instance.h"
#include "host/vst3/Vst3Module.h"
#include "tests/vst2/PluginFixture.h"

namespace torvix::test {

// TORVIX_VST3, or the bundle Torvix.vst3 beside the VST 2 library that
// TORVIX_PLUGIN names: the build puts both in one folder.
inline std::string vst3Path() {
  if (const char* path = std::getenv("TORVIX_VST3")) return path;
  const std::string vst2 = pluginPath();
  const size_t folder = vst2.find_last_of("/\\");
  return (folder == std::string::npos ? std::string() : vst2.substr(0, folder + 1)) + "Torvix.vst3";
}

class Vst3Test : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    vst3Module = host::Vst3Module::load(vst3Path(), error);
    ASSERT_TRUE(vst3Module) << error;
  }
  static void TearDownTestSuite() { vst3Module.reset(); }

  void SetUp() override { ASSERT_TRUE(vst3Module); }

  // Component and controller created, initialised and connected; inactive.
  static std::unique_ptr<host::Vst3Instance> newVst3() {
    std::string error;
    auto instance = host::Vst3Instance::create(*vst3Module, error);
    EXPECT_TRUE(instance) << error;
    return instance;
  }

  // Buses on, set up, active and processing, as a host runs it.
  static std::unique_ptr<host::Vst3Instance> runningVst3(double rate = 44100.0, int32_t maxBlock = 4096) {
    auto instance = newVst3();
    if (!instance) return nullptr;
    EXPECT_TRUE(instance->start(rate, maxBlock));
    return instance;
  }

  static host::ComPtr<host::ParameterChanges> changes() { return host::makeHostObject<host::ParameterChanges>(); }

  // The program-change and bypass parameters, found by their flags.
  static vst3::ParameterInfo programParameter(const host::Vst3Instance& instance) {
    const auto info = instance.parameterWithFlags(vst3::kParamIsProgramChange);
    EXPECT_TRUE(info);
    return info.value_or(vst3::ParameterInfo{});
  }
  static vst3::ParameterInfo bypassParameter(const host::Vst3Instance& instance) {
    const auto info = instance.parameterWithFlags(vst3::kParamIsBypass);
    EXPECT_TRUE(info);
    return info.value_or(vst3::ParameterInfo{});
  }

  // As a host selects a program: on the controller at once, to the
  // processor at `offset` of the next block (or in a flush when `flush`).
  static void selectProgram(host::Vst3Instance& instance, host::ParameterChanges& into, int32_t program,
                            int32_t offset = 0) {
    const vst3::ParameterInfo selector = programParameter(instance);
    const double value = static_cast<double>(program) / selector.stepCount;
    instance.setValue(selector.id, value);
    into.add(selector.id, offset, value);
  }
  static void flushProgram(host::Vst3Instance& instance, int32_t program) {
    auto pending = changes();
    selectProgram(instance, *pending, program);
    EXPECT_EQ(instance.flush(*pending), vst3::kResultOk);
  }

  // Every one of the 22 parameters on the controller and the processor.
  static std::vector<double> controllerValues(const host::Vst3Instance& instance) {
    std::vector<double> values;
    for (vst3::ParamID id = 0; id < 22; ++id) values.push_back(instance.value(id));
    return values;
  }

  static inline std::unique_ptr<host::Vst3Module> vst3Module;
};

// And the VST 2 build, for what must come out the same.
class Vst3BesideVst2Test : public Vst3Test {
 protected:
  static void SetUpTestSuite() {
    Vst3Test::SetUpTestSuite();
    std::string error;
    vst2Module = host::Module::load(pluginPath(), error);
    ASSERT_TRUE(vst2Module) << error;
  }
  static void TearDownTestSuite() {
    vst2Module.reset();
    Vst3Test::TearDownTestSuite();
  }
  void SetUp() override {
    Vst3Test::SetUp();
    ASSERT_TRUE(vst2Module);
  }

  static std::unique_ptr<host::Plugin> newVst2() {
    auto plugin = host::Plugin::create(*vst2Module);
    EXPECT_TRUE(plugin);
    if (plugin) {
      plugin->open();
      plugin->setActive(true);
    }
    return plugin;
  }

  static inline std::unique_ptr<host::Module> vst2Module;
};

// The VST 3 build behind one processReplacing, for the signal helpers: each
// block takes `pending` (then emptied) and records a failed process.
struct Vst3Processor {
  host::Vst3Instance& instance;
  host::ParameterChanges* pending = nullptr;
  vst3::tresult status = vst3::kResultOk;
  void processReplacing(const float* const* in, float* const* out, int32_t frames) {
    const vst3::tresult s = instance.process(const_cast<float* const*>(in), const_cast<float**>(out), frames,
                                             pending && !pending->empty() ? pending : nullptr);
    if (pending) pending->clear();
    if (s != vst3::kResultOk) status = s;
  }
};

}  // namespace torvix::test
