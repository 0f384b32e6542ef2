// Loads a VST 2 plug-in library and finds its entry point, as a host does.
#pragma once

#include <memory>
#include <string>

#include "formats/vst2/AEffect.h"

namespace torvix::host {

using PluginEntry = vst2::AEffect*(VST_CALL*)(vst2::audioMasterCallback);

class Module {
 public:
  // Null, with a reason in error, when the file is no plug-in library.
  // Looks for VSTPluginMain, then main, as current hosts do; or only for
  // `onlyEntry` when given (old hosts know only main).
  static std::unique_ptr<Module> load(const std::string& path, std::string& error, const char* onlyEntry = nullptr);
  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  PluginEntry entry() const { return entry_; }
  // The name the entry was found under.
  const std::string& entryName() const { return entryName_; }

 private:
  Module(void* handle, PluginEntry entry, std::string entryName);
  void* handle_;
  PluginEntry entry_;
  std::string entryName_;
};

}  // namespace torvix::host
