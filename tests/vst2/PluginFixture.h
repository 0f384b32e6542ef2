// Loads the built plug-in once per test program, through the project's own
// host, exactly as a host would.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "host/vst2/Module.h"
#include "host/vst2/Plugin.h"

namespace torvix::test {

inline std::string pluginPath() {
  const char* path = std::getenv("TORVIX_PLUGIN");
  return path ? path : "";
}

// TORVIX_CLAP, or torvix.clap beside the VST 2 library that TORVIX_PLUGIN
// names: the build puts both in one folder.
inline std::string clapPath() {
  if (const char* path = std::getenv("TORVIX_CLAP")) return path;
  const std::string vst2 = pluginPath();
  const size_t folder = vst2.find_last_of("/\\");
  return (folder == std::string::npos ? std::string() : vst2.substr(0, folder + 1)) + "torvix.clap";
}

class PluginTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    module = host::Module::load(pluginPath(), error);
    ASSERT_TRUE(module) << error;
  }
  static void TearDownTestSuite() { module.reset(); }

  void SetUp() override {
    ASSERT_TRUE(module);
    plugin = host::Plugin::create(*module);
    ASSERT_TRUE(plugin);
  }

  std::unique_ptr<host::Plugin> newInstance(host::HostSettings settings = {}) {
    return host::Plugin::create(*module, settings);
  }

  static inline std::unique_ptr<host::Module> module;
  std::unique_ptr<host::Plugin> plugin;
};

}  // namespace torvix::test
