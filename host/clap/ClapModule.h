// Loads a CLAP module as a host does: finds clap_entry, checks its version,
// runs its init with the module's path and its deinit when the module goes.
#pragma once

#include <memory>
#include <string>

#include "formats/clap/abi/Entry.h"

namespace torvix::host {

class ClapModule {
 public:
  // Null, with a reason in error, when the file is no loadable CLAP module
  // or its init refuses.
  static std::unique_ptr<ClapModule> load(const std::string& path, std::string& error);
  // deinit, then the library is closed.
  ~ClapModule();
  ClapModule(const ClapModule&) = delete;
  ClapModule& operator=(const ClapModule&) = delete;

  const clap_plugin_entry_t& entry() const { return *entry_; }
  const std::string& path() const { return path_; }
  // [thread-safe] Null for a factory the module does not have.
  const void* factory(const char* id) const { return entry_->get_factory(id); }
  const clap_plugin_factory_t* pluginFactory() const;
  // The first plug-in's descriptor; null when the factory has none.
  const clap_plugin_descriptor_t* firstDescriptor() const;

 private:
  ClapModule(void* handle, const clap_plugin_entry_t* entry, std::string path);
  void* handle_;
  const clap_plugin_entry_t* entry_;
  std::string path_;
};

}  // namespace torvix::host
