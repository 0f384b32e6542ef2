// The VST 2 build, loaded through the project's host: what every LV2 answer
// is compared with.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/vst2/Module.h"
#include "host/vst2/Plugin.h"

namespace torvix::test {

class Vst2Reference {
 public:
  // Loads the library TORVIX_PLUGIN names and makes a new instance.
  Vst2Reference();

  const std::string& path() const { return path_; }
  host::Module& module() { return *module_; }
  // A new instance, opened and turned on as a host does.
  std::unique_ptr<host::Plugin> newInstance(float sampleRate = 44100.0f) const;
  // One instance kept for questions that change nothing.
  host::Plugin& plugin() { return *plugin_; }

  // The parameters that drive something, each a row of the model and a port
  // of the LV2 build; the VST 2 build also names its unused slots.
  std::vector<int> namedParameters();
  // Parameter i of a new instance.
  float startValue(int index);
  // The program of that name; -1 when there is none.
  int programNamed(const std::string& name);

 private:
  std::string path_;
  std::unique_ptr<host::Module> module_;
  std::unique_ptr<host::Plugin> plugin_;
};

// Sets the stage count to the value its whole-number LV2 port stands for,
// the middle of the values that show the same count: where the LV2 editor
// draws the slider for a port the host reports.
void stagesAsTheirPortGives(host::Plugin& plugin);

}  // namespace torvix::test
