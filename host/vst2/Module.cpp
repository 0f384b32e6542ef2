/*
 * Opens a library, looks up the entry by name and keeps the handle for as long as the Module
 * lives.
 */
#include "host/vst2/Module.h"

#include <vector>

#include "host/Library.h"

namespace torvix::host {

std::unique_ptr<Module> Module::load(const std::string& path, std::string& error, const char* onlyEntry) {
  void* handle = openLibrary(path, error);
  if (!handle) return nullptr;
  const std::vector<const char*> names =
      onlyEntry ? std::vector<const char*>{onlyEntry} : std::vector<const char*>{"VSTPluginMain", "main"};
  // The first name found wins, and the new Module takes over the handle. The entry pointer is good
  // only while that Module exists.
  for (const char* name : names) {
    if (void* symbol = findSymbol(handle, name)) {
      return std::unique_ptr<Module>(new Module(handle, reinterpret_cast<PluginEntry>(symbol), name));
    }
  }
  // No Module owns the handle on this path, so it is closed here.
  closeLibrary(handle);
  error = path + (onlyEntry ? " does not export " + std::string(onlyEntry) : " exports neither VSTPluginMain nor main");
  return nullptr;
}

Module::Module(void* handle, PluginEntry found, std::string foundName)
    : handle_(handle), entry_(found), entryName_(std::move(foundName)) {}

Module::~Module() { closeLibrary(handle_); }

}  // namespace torvix::host
