// Loads the built CLAP plug-in once per test program through the project's
// own CLAP host, and the VST 2 build beside it for comparisons.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "formats/clap/abi/PresetDiscovery.h"
#include "host/clap/ClapInstance.h"
#include "host/clap/ClapModule.h"
#include "tests/vst2/PluginFixture.h"

namespace torvix::test {

class ClapTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    clapModule = host::ClapModule::load(clapPath(), error);
    ASSERT_TRUE(clapModule) << error;
  }
  static void TearDownTestSuite() { clapModule.reset(); }

  void SetUp() override { ASSERT_TRUE(clapModule); }

  // Created and initialised, not active.
  static std::unique_ptr<host::ClapInstance> newClap(host::ClapHostSettings settings = {}) {
    auto instance = host::ClapInstance::create(*clapModule, settings);
    EXPECT_TRUE(instance);
    if (instance) {
      EXPECT_TRUE(instance->init());
    }
    return instance;
  }

  // Initialised, active and processing, as a host runs it.
  static std::unique_ptr<host::ClapInstance> runningClap(double rate = 44100.0, uint32_t maxFrames = 4096) {
    auto instance = newClap();
    if (!instance) return nullptr;
    EXPECT_TRUE(instance->activate(rate, 1, maxFrames));
    EXPECT_TRUE(instance->startProcessing());
    return instance;
  }

  static inline std::unique_ptr<host::ClapModule> clapModule;
};

// And the VST 2 build, for what must come out the same.
class ClapBesideVst2Test : public ClapTest {
 protected:
  static void SetUpTestSuite() {
    ClapTest::SetUpTestSuite();
    std::string error;
    vst2Module = host::Module::load(pluginPath(), error);
    ASSERT_TRUE(vst2Module) << error;
  }
  static void TearDownTestSuite() {
    vst2Module.reset();
    ClapTest::TearDownTestSuite();
  }
  void SetUp() override {
    ClapTest::SetUp();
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

}  // namespace torvix::test
