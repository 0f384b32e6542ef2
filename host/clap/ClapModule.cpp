/*
 * Brings a CLAP library into the process and ties its lifetime to one object. load opens the
 * library, finds and checks clap_entry, and runs its init before a ClapModule is made, so the
 * destructor can call deinit without checks. Factories and descriptors come from that entry and
 * must not be used once the ClapModule is gone.
 */
#include "host/clap/ClapModule.h"

#include "host/Library.h"

namespace torvix::host {

std::unique_ptr<ClapModule> ClapModule::load(const std::string& path, std::string& error) {
  void* handle = openLibrary(path, error);
  if (!handle) return nullptr;
  const auto* entry = static_cast<const clap_plugin_entry_t*>(findSymbol(handle, "clap_entry"));
  if (!entry) {
    error = path + " does not export clap_entry";
  } else if (!clap_version_is_compatible(entry->clap_version)) {
    error = path + " is built for CLAP " + std::to_string(entry->clap_version.major) + "." +
            std::to_string(entry->clap_version.minor);
  } else if (!entry->init || !entry->deinit || !entry->get_factory) {
    error = path + " has an incomplete clap_entry";
  } else if (!entry->init(path.c_str())) {
    error = path + ": clap_entry.init refused";
  } else {
    return std::unique_ptr<ClapModule>(new ClapModule(handle, entry, path));
  }
  // Failures after opening end here, without deinit: init either never ran or refused.
  closeLibrary(handle);
  return nullptr;
}

ClapModule::ClapModule(void* handle, const clap_plugin_entry_t* entry, std::string path)
    : handle_(handle), entry_(entry), path_(std::move(path)) {}

ClapModule::~ClapModule() {
  // deinit is code inside the library, so it has to run before the library is closed.
  entry_->deinit();
  closeLibrary(handle_);
}

const clap_plugin_factory_t* ClapModule::pluginFactory() const {
  return static_cast<const clap_plugin_factory_t*>(factory(CLAP_PLUGIN_FACTORY_ID));
}

const clap_plugin_descriptor_t* ClapModule::firstDescriptor() const {
  const clap_plugin_factory_t* plugins = pluginFactory();
  if (!plugins || plugins->get_plugin_count(plugins) == 0) return nullptr;
  return plugins->get_plugin_descriptor(plugins, 0);
}

}  // namespace torvix::host
